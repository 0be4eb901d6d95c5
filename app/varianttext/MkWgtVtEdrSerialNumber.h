#ifndef MKWGTVTEDRSERIALNUMBER_H
#define MKWGTVTEDRSERIALNUMBER_H

#include "MkWgtVtEdrAbstract.h"

class MkSerialNumberSource;

namespace Ui {
class MkWgtVtEdrSerialNumber;
}

// The page of a serial number. Every field writes into the bound source as
// soon as it changes; binding only fills the form.
class MkWgtVtEdrSerialNumber : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtEdrSerialNumber(QWidget *parent = nullptr);
    ~MkWgtVtEdrSerialNumber() override;

    void setSource(MkAbstractDataSource *source) override;

private slots:
    void on_BeginEdit_textChanged(const QString &text);
    void on_CurrentEdit_textChanged(const QString &text);
    void on_EndEdit_textChanged(const QString &text);
    void on_IncrementEdit_textChanged(const QString &text);
    void on_RepatEdit_textChanged(const QString &text);
    void on_leadingzero_clicked();
    void on_loop_clicked();
    void on_BinaryComboBox_currentIndexChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    MkSerialNumberSource *serialSource() const;

    Ui::MkWgtVtEdrSerialNumber *ui;
};

#endif // MKWGTVTEDRSERIALNUMBER_H
