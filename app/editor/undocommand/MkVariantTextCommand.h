#ifndef MKVARIANTTEXTCOMMAND_H
#define MKVARIANTTEXTCOMMAND_H

#include <QByteArray>
#include <QPointer>
#include <QUndoCommand>
#include <QVector>

class MkAbstractGraphicsItem;
class QGraphicsScene;

// What the variable-text dialog changed in one item's variable text, pushed
// after the dialog made it: the text before and after as records
// (MkVariantTextRecord), and for each source after, its row before (-1 for
// one added). Undo and redo give back the setup; counting sources go on
// from where they stand whenever a mark took a value since.
class MkVariantTextCommand : public QUndoCommand
{
public:
    MkVariantTextCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const QByteArray &before,
                         const QByteArray &after, const QVector<int> &origins, QUndoCommand *parent = nullptr);
    ~MkVariantTextCommand() override;

    void undo() override;
    void redo() override;

private:
    QPointer<MkAbstractGraphicsItem> item;
    QPointer<QGraphicsScene> scene;
    QByteArray before;
    QByteArray after;
    // For each source after, its row before; for each source before, its
    // row after (-1 for none).
    QVector<int> rowsBefore;
    QVector<int> rowsAfter;
    bool applied = false;
};

#endif // MKVARIANTTEXTCOMMAND_H
