#ifndef MKITEMPROPERTYEDITORMANAGER_H
#define MKITEMPROPERTYEDITORMANAGER_H

#include <QList>
#include <QObject>
#include <QPointer>

class MkAbstractItemPropertyEditor;
class QGraphicsItem;

// Turns the scene's selection into one item or none for the registered
// editors: no item hands them null, one item hands them that item, two or
// more leave every editor with the item it had.
class MkItemPropertyEditorManager : public QObject
{
    Q_OBJECT

public:
    explicit MkItemPropertyEditorManager(QObject *parent = nullptr);
    ~MkItemPropertyEditorManager() override;

    void addEditor(MkAbstractItemPropertyEditor *editor);
    void setItems(const QList<QGraphicsItem *> &items);
    // Hands every editor, in the order added, the document item that is (or
    // contains) item, or null.
    void setEditorItem(QGraphicsItem *item);

private:
    QList<QGraphicsItem *> items;
    QList<QPointer<MkAbstractItemPropertyEditor>> editors;
};

#endif // MKITEMPROPERTYEDITORMANAGER_H
