#ifndef MKABSTRACTITEMPROPERTYEDITOR_H
#define MKABSTRACTITEMPROPERTYEDITOR_H

#include <QPointer>
#include <QWidget>

class MkAbstractGraphicsItem;
class QGraphicsScene;
class QUndoCommand;
class QUndoStack;

// Base of every item editor: a view of one document item. It keeps the item,
// the scene and the undo stack as guarded pointers (the document may delete
// the item at any time) and the accepted flag. An editor's setItem loads its
// form with the flag clear, sets it once it has taken an item of its own
// type, and records changes through record(), which pushes only while the
// flag is set, so that filling the form never records anything:
//     bool MkWidgetItemPolygonEditor::setItem(MkAbstractGraphicsItem *item)
//     {
//         setAccepted(false);
//         MkAbstractItemPropertyEditor::setItem(item);
//         ... fill the form from the item ...
//         setAccepted(polygon != nullptr);
//         return isAccepted();
//     }
//     ... on an edit: record(new MkPolygonCommand(item(), scene(), old, new));
class MkAbstractItemPropertyEditor : public QWidget
{
    Q_OBJECT

public:
    explicit MkAbstractItemPropertyEditor(QWidget *parent = nullptr);
    ~MkAbstractItemPropertyEditor() override;

    // The item being edited, null when none (or when it was deleted).
    virtual MkAbstractGraphicsItem *item() const;
    // Stores the item; null disables the editor and reports it as not taken,
    // any other item enables it and reports it as taken.
    virtual bool setItem(MkAbstractGraphicsItem *item);
    virtual void setScene(QGraphicsScene *scene);
    virtual void setUndoStack(QUndoStack *stack);

    QGraphicsScene *scene() const;
    QUndoStack *undoStack() const;
    bool isAccepted() const;

signals:
    // The editor changed its item (recorded or written straight into it).
    void sigItemEdited();

protected:
    void setAccepted(bool accepted);
    // Stores the item as setItem does, leaving the enabled state alone.
    void holdItem(MkAbstractGraphicsItem *item);
    // Pushes the command on the undo stack while accepted and an item and a
    // stack are set; otherwise deletes it. True when pushed (sigItemEdited
    // follows).
    bool record(QUndoCommand *command);
    // For an edit written straight into the item: emits sigItemEdited.
    void edited();

private:
    QPointer<MkAbstractGraphicsItem> currentItem;
    QPointer<QGraphicsScene> currentScene;
    QPointer<QUndoStack> currentStack;
    bool accepted = false;
};

#endif // MKABSTRACTITEMPROPERTYEDITOR_H
