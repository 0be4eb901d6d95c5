#ifndef MKWIDGETITEM2DCODEEDITOR_H
#define MKWIDGETITEM2DCODEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The 2D-code page of the property panel. Its "Add Text" emits
// sigCloneText; the panel passes it on with the current 2D-code item.
class MkWidgetItem2DCodeEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItem2DCodeEditor(QWidget *parent = nullptr);
    ~MkWidgetItem2DCodeEditor() override;

signals:
    void sigCloneText();
};

#endif // MKWIDGETITEM2DCODEEDITOR_H
