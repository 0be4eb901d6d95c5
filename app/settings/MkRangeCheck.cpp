/*
 * Reads numbers from a settings page's line edits and checks each against the range of the edit's
 * validator, keeping the stored value for any entry outside it. readInt and readFloat parse the
 * text and pass it to accept. accept lets through an unchanged value or one that inRange approves;
 * for any other value it adds a line for the field to m_refused and writes the stored value back
 * into the edit. bounds takes the range from an integer or double validator, and report shows
 * every recorded line in one warning once the page's reads are done.
 */
#include "MkRangeCheck.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QtMath>

#include <cmath>

namespace {
// The bounds as the edit shows numbers: to its decimals.
double toDecimals(double value, int decimals)
{
    // Example: 12.3456 with 2 decimals gives scale 100, 1234.56 rounds to 1235, and the result is
    // 12.35.
    const double scale = qPow(10.0, decimals);
    return std::round(value * scale) / scale;
}
} // namespace

int MkRangeCheck::readInt(QLineEdit *edit, int stored, const QString &field)
{
    // Text that does not parse, or that overflows an int, reads as 0 and is then checked like any
    // typed 0.
    const int value = edit->text().toInt(nullptr, 10);
    return accept(edit, value, stored, field) ? value : stored;
}

float MkRangeCheck::readFloat(QLineEdit *edit, float stored, const QString &field)
{
    const float value = edit->text().toFloat();
    // A non-finite value would fail every range comparison, so it is turned away here: the stored
    // value is kept and no refusal line is added.
    if (!std::isfinite(value))
        return stored;
    return accept(edit, value, stored, field) ? value : stored;
}

bool MkRangeCheck::hasRefused() const
{
    return !m_refused.isEmpty();
}

QStringList MkRangeCheck::refused() const
{
    return m_refused;
}

void MkRangeCheck::report() const
{
    if (m_refused.isEmpty())
        return;
    QMessageBox::warning(nullptr, tr("Not saved"),
                         tr("These values are outside their range and were not saved:") + QLatin1Char('\n')
                             + m_refused.join(QLatin1Char('\n')),
                         QMessageBox::Ok);
}

bool MkRangeCheck::bounds(const QLineEdit *edit, double &bottom, double &top, int &decimals)
{
    decimals = 0;
    // An integer validator's bounds are exact, so decimals stay 0 and the range text shows no
    // decimal point.
    if (const auto *integer = qobject_cast<const QIntValidator *>(edit->validator())) {
        bottom = integer->bottom();
        top = integer->top();
        return true;
    }
    if (const auto *decimal = qobject_cast<const QDoubleValidator *>(edit->validator())) {
        // A negative decimals count becomes 0.
        decimals = qMax(0, decimal->decimals());
        bottom = toDecimals(decimal->bottom(), decimals);
        top = toDecimals(decimal->top(), decimals);
        return true;
    }
    return false;
}

bool MkRangeCheck::inRange(const QLineEdit *edit, double value, QString *range)
{
    double bottom = 0;
    double top = 0;
    int decimals = 0;
    // With no validator, every value passes and the range text stays empty.
    if (!bounds(edit, bottom, top, decimals))
        return true;
    if (range)
        *range = tr("%1 to %2").arg(QString::number(bottom, 'f', decimals), QString::number(top, 'f', decimals));
    // Both ends are inclusive: with 1 to 100, both 1 and 100 pass.
    return value >= bottom && value <= top;
}

bool MkRangeCheck::accept(QLineEdit *edit, double value, double stored, const QString &field)
{
    // The value stored already is no entry, whatever its range says now.
    QString range;
    // Example: stored 150 with the range now 1 to 100; the edit was left at 150, so it is accepted
    // and not reported.
    if (value == stored || inRange(edit, value, &range))
        return true;
    QString name = field;
    // A label such as "Pulse width:" gives the line "Pulse width: 250 (allowed 1 to 100)".
    name.remove(QLatin1Char(':'));
    m_refused.append(tr("%1: %2 (allowed %3)").arg(name.trimmed(), edit->text(), range));
    int decimals = 0;
    if (const auto *decimal = qobject_cast<const QDoubleValidator *>(edit->validator()))
        decimals = qMax(0, decimal->decimals());
    // The stored value is shown to the validator's decimals; with an integer validator it has
    // none, so 20 shows as "20".
    edit->setText(QString::number(stored, 'f', decimals));
    return false;
}
