#ifndef MKFIXEDTEXTCOMMAND_H
#define MKFIXEDTEXTCOMMAND_H

#include <QPointer>
#include <QString>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class QGraphicsScene;

// A change of a text item's fixed text (a text, a 2D code, a barcode),
// pushed after the editor made it.
class MkFixedTextCommand : public QUndoCommand
{
public:
    MkFixedTextCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const QString &oldText,
                       const QString &newText, QUndoCommand *parent = nullptr);
    ~MkFixedTextCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString &text);

    QPointer<MkAbstractGraphicsItem> item;
    QPointer<QGraphicsScene> scene;
    QString oldText;
    QString newText;
    bool applied = false;
};

#endif // MKFIXEDTEXTCOMMAND_H
