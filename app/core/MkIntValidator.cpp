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
    return QIntValidator::validate(input, pos);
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
