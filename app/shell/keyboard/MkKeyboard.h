#ifndef MKKEYBOARD_H
#define MKKEYBOARD_H

#include <QDialog>

#include <functional>

namespace Ui {
class MkKeyboard;
}

// A numeric keypad for the touch panel: digits and a decimal point go into
// the display line, "OK" hands the text over through InputText and closes.
// The keypad itself does not check the text as a number; whoever opens it
// may give it a check (setCheck) that OK must pass, and a hint line (the
// allowed range).
class MkKeyboard : public QDialog
{
    Q_OBJECT

public:
    // Says why the text cannot be taken; an empty reason takes it.
    typedef std::function<QString(const QString &text)> Check;

    explicit MkKeyboard(QWidget *parent = nullptr);
    ~MkKeyboard() override;

    QString text() const;

    // The line under the display (the allowed range), empty for none. Its
    // room stays whether it shows a text or not.
    void setHint(const QString &hint);
    QString hint() const;
    // The "-" key, which puts a minus sign before the text or takes it away;
    // hidden unless negative numbers are allowed.
    void setNegativeAllowed(bool allowed);
    // The "." key; shown unless the number is whole.
    void setDecimalAllowed(bool allowed);
    // OK runs it first: a reason keeps the keypad open with the reason as its
    // hint, until Clear or a text it takes.
    void setCheck(const Check &check);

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
    void on_Sign_clicked();
    void on_OK_clicked();

private:
    void append(const QString &characters);
    void showHint(const QString &text, bool refused);
    void reserveHintRoom();

    static const int HintLines = 3;

    Ui::MkKeyboard *ui;
    Check check;
    QString givenHint;
    bool built = false;
};

#endif // MKKEYBOARD_H
