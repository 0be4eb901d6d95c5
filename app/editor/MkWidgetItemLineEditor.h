#ifndef MKWIDGETITEMLINEEDITOR_H
#define MKWIDGETITEMLINEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The line page of the property panel; the panel hands it the item when it
// shows the page.
class MkWidgetItemLineEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemLineEditor(QWidget *parent = nullptr);
    ~MkWidgetItemLineEditor() override;
};

#endif // MKWIDGETITEMLINEEDITOR_H
