#ifndef MKWIDGETITEMIMAGEEDITOR_H
#define MKWIDGETITEMIMAGEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>

class MkPixmap;
class MkUntouchedFields;
class QLineEdit;

namespace Ui {
class MkWidgetItemImageEditor;
}

// The image page of the property panel: an image's width, height and
// display format, each change one undo step; an empty page for a vector
// drawing.
class MkWidgetItemImageEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemImageEditor(QWidget *parent = nullptr);
    ~MkWidgetItemImageEditor() override;

    bool setItem(MkAbstractGraphicsItem *item) override;
    // "pixmap" shows the image fields, any other type the empty page.
    void showTypePage(const QString &type);
    QString shownTypePage() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();
    void on_comboBox_currentIndexChanged(int index);

private:
    void retranslate();
    // Sets the image's width or height from the field and records it.
    void resizeImage(QLineEdit *field, bool width);

    Ui::MkWidgetItemImageEditor *ui;
    MkUntouchedFields *untouched;
    QPointer<MkPixmap> imageItem;
    QString typePage;
};

#endif // MKWIDGETITEMIMAGEEDITOR_H
