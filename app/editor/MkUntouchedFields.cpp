/*
 * Keeps, for each line edit or spin box loaded with a value it can show only in part, the text it
 * showed right after loading. keeps then reports whether that same text is still shown; any other
 * widget reads as empty text.
 */
#include "MkUntouchedFields.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

MkUntouchedFields::MkUntouchedFields(QObject *parent)
    : QObject(parent)
{
}

QString MkUntouchedFields::textOf(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (auto *box = qobject_cast<const QAbstractSpinBox *>(field))
        return box->text();
    return QString();
}

void MkUntouchedFields::load(QWidget *field, bool inexact)
{
    if (inexact)
        loaded.insert(field, textOf(field));
    else
        loaded.remove(field);
}

bool MkUntouchedFields::keeps(QWidget *field) const
{
    const auto found = loaded.constFind(field);
    return found != loaded.constEnd() && *found == textOf(field);
}
