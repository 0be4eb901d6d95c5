#ifndef MKBARCODECOMMAND_H
#define MKBARCODECOMMAND_H

#include "MkBarCodeParam.h"

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class MkGraphicsBarCodeItem;
class QGraphicsScene;

// A change of a barcode's settings (symbology, sizes, reversal, text line),
// pushed after the editor made it.
class MkBarCodeCommand : public QUndoCommand
{
public:
    MkBarCodeCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const MkBarCodeParam &oldParam,
                     const MkBarCodeParam &newParam, QUndoCommand *parent = nullptr);
    ~MkBarCodeCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const MkBarCodeParam &param);

    QPointer<MkGraphicsBarCodeItem> item;
    QPointer<QGraphicsScene> scene;
    MkBarCodeParam oldParam;
    MkBarCodeParam newParam;
    bool applied = false;
};

#endif // MKBARCODECOMMAND_H
