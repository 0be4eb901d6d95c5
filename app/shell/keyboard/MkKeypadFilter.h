#ifndef MKKEYPADFILTER_H
#define MKKEYPADFILTER_H

#include <QObject>
#include <QPoint>
#include <QPointer>

class MkKeyboard;
class QCoreApplication;
class QLineEdit;
class QRect;
class QSize;

// Brings the keypad to every numeric field of the program. A touch (the
// mouse release a touch ends in) on a field that takes numbers opens the
// keypad beside it; the keypad's OK puts the value in as typing it and
// leaving the field would, through the field's own validator: a value the
// validator does not accept whole (out of range, too many decimals) is
// refused on the keypad, which stays open and says what is allowed. The
// keypad never takes the focus: the field keeps it, so that a physical
// keyboard types into the field as before, and the keypad closes when the
// field loses it (or by its hide key). Numeric fields are line edits with
// an integer or decimal validator or a numeric input hint (setDigitsOnly,
// setNumbersOnly) and the number part of integer and decimal spin boxes; a
// read-only or disabled field opens nothing. Start-up installs it once:
//     MkKeypadFilter::install(qApp);
class MkKeypadFilter : public QObject
{
    Q_OBJECT

public:
    // Installs the one filter on the application (again: the same one).
    static MkKeypadFilter *install(QCoreApplication *application);

    static bool isNumericField(const QLineEdit *field);
    // The keypad for the field, beside it, ready to show; owned by the
    // field's window.
    static MkKeyboard *keypadFor(QLineEdit *field);
    // What OK does: the text into the field through its validator; false,
    // with the field unchanged, when the validator does not take it whole.
    static bool write(QLineEdit *field, const QString &text);
    // Where a window of that size goes beside the field, inside the area:
    // right of it, else left, else below or above, moved into the area.
    static QPoint placeBeside(const QSize &size, const QRect &field, const QRect &area);

    // The keypad open now, if any.
    MkKeyboard *keypad() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MkKeypadFilter(QObject *parent);
    // Shows the keypad for the field, the one open before closed.
    void open(QLineEdit *field);
    void close();

    QPointer<MkKeyboard> shown;
    QPointer<QLineEdit> target;
};

#endif // MKKEYPADFILTER_H
