#ifndef MKWIDGETITEMLINEEDITOR_H
#define MKWIDGETITEMLINEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>

class MkGraphicsLineItem;
class MkUntouchedFields;
class QLineEdit;

namespace Ui {
class MkWidgetItemLineEditor;
}

// The line page of the property panel: a line's length and angle, each
// change one undo step. The panel hands it the item only
// when it shows the page, so it may still hold a line the document has
// since dropped; it never touches a line outside every scene.
class MkWidgetItemLineEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemLineEditor(QWidget *parent = nullptr);
    ~MkWidgetItemLineEditor() override;

    bool setItem(MkAbstractGraphicsItem *item) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();

private:
    // The held line while it is in a scene, else null.
    MkGraphicsLineItem *line() const;
    // The field's number; false for one that is not finite ("inf", "nan").
    bool read(QLineEdit *field, double &value) const;
    // Sets the line's property to value and records it.
    void change(MkGraphicsLineItem *current, const QString &property, double value);

    Ui::MkWidgetItemLineEditor *ui;
    MkUntouchedFields *untouched;
    QPointer<MkGraphicsLineItem> lineItem;
};

#endif // MKWIDGETITEMLINEEDITOR_H
