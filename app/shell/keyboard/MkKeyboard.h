#ifndef MKKEYBOARD_H
#define MKKEYBOARD_H

#include <QDialog>

namespace Ui {
class MkKeyboard;
}

// A numeric keypad for the touch panel: digits and a decimal point go into
// the display line, "OK" hands the text over through InputText and closes.
// The text is not checked as a number.
class MkKeyboard : public QDialog
{
    Q_OBJECT

public:
    explicit MkKeyboard(QWidget *parent = nullptr);
    ~MkKeyboard() override;

    QString text() const;

signals:
    void InputText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonGroup_idClicked(int id);
    void on_Charat1_clicked();
    void on_Charat2_clicked();
    void on_Clear_clicked();
    void on_Back_clicked();
    void on_OK_clicked();

private:
    Ui::MkKeyboard *ui;
};

#endif // MKKEYBOARD_H
