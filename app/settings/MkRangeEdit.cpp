/*
 * Fits a line edit to an MkRange. setValidator installs an integer or double validator, shows the
 * bounds as placeholder text and, once per edit, connects a tooltip that repeats the bounds when a
 * keystroke is refused. text formats a value with the range's decimals.
 */
#include "MkRangeEdit.h"

#include "MkDoubleValidator.h"
#include "MkIntValidator.h"
#include "MkRangeCheck.h"

#include <QLineEdit>
#include <QToolTip>

void MkRangeEdit::setValidator(QLineEdit *edit, const MkRange &range, QObject *parent)
{
    const QValidator *old = edit->validator();
    if (range.getDecimal() != 0)
        edit->setValidator(new MkDoubleValidator(range.getMin(), range.getMax(), range.getDecimal(), parent));
    else
        edit->setValidator(new MkIntValidator(range.getMin(), range.getMax(), parent));
    // The old validator is deleted only after the new one is set, so the edit never points at a
    // deleted one; one owned by another parent is left alone.
    if (old && old->parent() == parent)
        delete old;

    // "min ~ max": read alike in both languages, so no language change
    // leaves it behind.
    double bottom = 0;
    double top = 0;
    int decimals = 0;
    // The bounds are read back through the new validator, so the placeholder matches the range
    // that MkRangeCheck reports.
    MkRangeCheck::bounds(edit, bottom, top, decimals);
    edit->setPlaceholderText(
        QStringLiteral("%1 ~ %2").arg(QString::number(bottom, 'f', decimals), QString::number(top, 'f', decimals)));
    // This property marks an edit that is already connected, so a second call adds no second
    // tooltip connection.
    const char *const shown = "mkRangeShown";
    if (!edit->property(shown).toBool()) {
        edit->setProperty(shown, true);
        QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
            // The tooltip opens just below the edit's left edge.
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), edit->placeholderText(), edit);
        });
    }
}

QString MkRangeEdit::text(double value, const MkRange &range)
{
    return QString::number(value, 'f', range.getDecimal());
}
