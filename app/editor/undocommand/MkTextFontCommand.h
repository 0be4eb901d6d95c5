#ifndef MKTEXTFONTCOMMAND_H
#define MKTEXTFONTCOMMAND_H

#include "MkFontParam.h"

#include <QPointer>
#include <QUndoCommand>

class MkGraphicsTextItem;
class QGraphicsScene;

// A change of a text's font. Pushed before the change: every redo, the
// first included, sets the new font.
class MkTextFontCommand : public QUndoCommand
{
public:
    MkTextFontCommand(MkGraphicsTextItem *item, QGraphicsScene *scene, MkFontParam oldParam,
                      MkFontParam newParam, QUndoCommand *parent = nullptr);
    ~MkTextFontCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const MkFontParam &param);

    QPointer<MkGraphicsTextItem> item;
    QPointer<QGraphicsScene> scene;
    MkFontParam oldParam;
    MkFontParam newParam;
};

#endif // MKTEXTFONTCOMMAND_H
