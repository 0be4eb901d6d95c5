#ifndef MKINTVALIDATOR_H
#define MKINTVALIDATOR_H

#include <QIntValidator>

class QLineEdit;
class QWidget;

// Plain whole numbers only: no "+", group separator or exponent. A number
// that no further digit can bring into the range is refused, whatever its
// number of digits; one below the bottom that more digits may raise (as 1
// on the way to 15 for a bottom of 5) stays intermediate.
class MkIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    // The bounds are truncated toward zero and held to int's range.
    MkIntValidator(double bottom, double top, QObject *parent);

    State validate(QString &input, int &pos) const override;

    // True when the text holds "+", ",", "e" or "E".
    static bool hasForbiddenCharacter(const QString &input);
};

// Gives the line edit a new integer validator owned by parent.
void setIntValidator(QLineEdit *edit, const int &bottom, const int &top, QObject *parent);
// Marks the widget as taking digits only (a hint for the on-screen keyboard).
void setDigitsOnly(QWidget *widget);
// Marks a field without a validator as taking signed decimal numbers (a
// hint for the on-screen keyboard).
void setNumbersOnly(QWidget *widget);

#endif // MKINTVALIDATOR_H
