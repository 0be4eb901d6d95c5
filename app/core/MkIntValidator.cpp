/*
 * Implements an integer validator that refuses some characters outright and narrows the base
 * class's intermediate state, plus helpers that attach it to a line edit or set on-screen keyboard
 * hints.
 */
#include "MkIntValidator.h"

#include "MkRange.h"

#include <QLineEdit>

MkIntValidator::MkIntValidator(double bottom, double top, QObject *parent)
    : QIntValidator(truncatedToInt(bottom), truncatedToInt(top), parent)
{
}

QValidator::State MkIntValidator::validate(QString &input, int &pos) const
{
    if (hasForbiddenCharacter(input))
        return Invalid;
    const State state = QIntValidator::validate(input, pos);
    // Acceptable and Invalid from the base class are passed on unchanged.
    if (state != Intermediate)
        return state;
    // Digits typed after the others only move a number away from zero.
    bool isNumber = false;
    const qlonglong value = input.toLongLong(&isNumber);
    // With top 100 the base class calls "150" intermediate; being non-negative and already above
    // top, it can only grow with more digits, so it is refused here.
    if (isNumber && ((value >= 0 && value > top()) || (value < 0 && value < bottom())))
        return Invalid;
    return Intermediate;
}

bool MkIntValidator::hasForbiddenCharacter(const QString &input)
{
    return input.contains(QLatin1Char('+')) || input.contains(QLatin1Char(','))
        || input.contains(QLatin1Char('e')) || input.contains(QLatin1Char('E'));
}

void setIntValidator(QLineEdit *edit, const int &bottom, const int &top, QObject *parent)
{
    edit->setValidator(new MkIntValidator(bottom, top, parent));
}

void setDigitsOnly(QWidget *widget)
{
    widget->setInputMethodHints(Qt::ImhDigitsOnly);
}

void setNumbersOnly(QWidget *widget)
{
    widget->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}
