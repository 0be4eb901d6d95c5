/*
 * Narrows QDoubleValidator so that a keystroke leaving the range is refused instead of being held
 * as Intermediate.
 */
#include "MkDoubleValidator.h"

#include "MkIntValidator.h"

MkDoubleValidator::MkDoubleValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

QValidator::State MkDoubleValidator::validate(QString &input, int &pos) const
{
    if (MkIntValidator::hasForbiddenCharacter(input))
        return Invalid;
    const State state = QDoubleValidator::validate(input, pos);
    if (state != Intermediate)
        return state;
    const double value = input.toDouble();
    // Example: with a range of 0 to 10, "12" is Intermediate for the base class and Invalid here.
    if (value > top() || bottom() > value)
        return Invalid;
    return Intermediate;
}
