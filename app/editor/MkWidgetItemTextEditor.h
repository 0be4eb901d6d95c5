#ifndef MKWIDGETITEMTEXTEDITOR_H
#define MKWIDGETITEMTEXTEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>

class MkAbstractGraphicsTextItem;

namespace Ui {
class MkWidgetItemTextEditor;
}

// The fixed-or-variable text block of the text, 2D-code and barcode pages:
// switches a text item between its fixed and its variable text, edits the
// fixed text and opens the variable-text dialog. It writes straight into
// the item and records each change that changes something as one undo
// step (the dialog's as one); it hides itself without a text item.
class MkWidgetItemTextEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemTextEditor(QWidget *parent = nullptr);
    ~MkWidgetItemTextEditor() override;

    // Keeps the item when it is a text item (else none); leaves the block's
    // enabled state alone.
    bool setItem(MkAbstractGraphicsItem *item) override;
    MkAbstractGraphicsTextItem *textItem() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_rbText_clicked(bool checked);
    void on_rbVText_clicked(bool checked);
    void on_lineEdit_editingFinished();
    void on_lineEdit_textChanged(const QString &text);
    void on_btnSet_clicked();

private:
    void showVariant(bool variant);
    void switchText(bool variant);
    // The held text while it is in a scene: the barcode page keeps its
    // item after the document has dropped it.
    MkAbstractGraphicsTextItem *documentText() const;

    Ui::MkWidgetItemTextEditor *ui;
    QPointer<MkAbstractGraphicsTextItem> currentText;
};

#endif // MKWIDGETITEMTEXTEDITOR_H
