#ifndef MKBARCODEWIDGET_H
#define MKBARCODEWIDGET_H

#include <QDialog>
#include <QPointer>

class MkGraphicsBarCodeItem;
class MkShapeManager;

namespace Ui {
class MkBarCodeWidget;
}

// Sets the text and options of the barcode item the barcode factory made
// last, with a preview of the code. Cancel takes that item out of the
// document and deletes it. Nothing in the editor opens it yet.
class MkBarCodeWidget : public QDialog
{
    Q_OBJECT

public:
    explicit MkBarCodeWidget(MkShapeManager *shapes, QWidget *parent = nullptr);
    ~MkBarCodeWidget() override;

    MkGraphicsBarCodeItem *item() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_TextEdit_textChanged(const QString &text);
    void on_TypeCombox_currentIndexChanged(int index);
    void on_Reverse_stateChanged(int state);
    void on_HideText_stateChanged(int state);
    void on_Confirm_clicked();
    void on_Cancel_clicked();

private:
    void fillTypes();
    void paintPreview();

    Ui::MkBarCodeWidget *ui;
    QPointer<MkShapeManager> shapes;
    QPointer<MkGraphicsBarCodeItem> barcode;
};

#endif // MKBARCODEWIDGET_H
