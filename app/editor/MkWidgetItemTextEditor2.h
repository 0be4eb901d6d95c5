#ifndef MKWIDGETITEMTEXTEDITOR2_H
#define MKWIDGETITEMTEXTEDITOR2_H

#include "MkAbstractItemPropertyEditor.h"

// The text page of the property panel (text items).
class MkWidgetItemTextEditor2 : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemTextEditor2(QWidget *parent = nullptr);
    ~MkWidgetItemTextEditor2() override;
};

#endif // MKWIDGETITEMTEXTEDITOR2_H
