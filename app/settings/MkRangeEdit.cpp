#include "MkRangeEdit.h"

#include "MkDoubleValidator.h"
#include "MkIntValidator.h"

#include <QLineEdit>

#include <cmath>

void MkRangeEdit::setValidator(QLineEdit *edit, const MkRange &range, QObject *parent)
{
    const QValidator *old = edit->validator();
    if (range.getDecimal() != 0)
        edit->setValidator(new MkDoubleValidator(range.getMin(), range.getMax(), range.getDecimal(), parent));
    else
        edit->setValidator(new MkIntValidator(range.getMin(), range.getMax(), parent));
    if (old && old->parent() == parent)
        delete old;
}

QString MkRangeEdit::text(double value, const MkRange &range)
{
    return QString::number(value, 'f', range.getDecimal());
}

float MkRangeEdit::toFloat(const QLineEdit *edit, float current)
{
    const float value = edit->text().toFloat();
    return std::isfinite(value) ? value : current;
}

int MkRangeEdit::toInt(const QLineEdit *edit)
{
    return edit->text().toInt(nullptr, 10);
}
