#ifndef MKRANGEEDIT_H
#define MKRANGEEDIT_H

#include "MkRange.h"

class QLineEdit;
class QObject;
class QString;

// How the settings pages show and read a ranged number in a line edit.
class MkRangeEdit
{
public:
    // A validator for the range, owned by parent, in place of the edit's
    // last one: decimals give a double validator, none an integer one with
    // the limits cut toward zero.
    static void setValidator(QLineEdit *edit, const MkRange &range, QObject *parent);
    // The value in fixed notation with the range's decimals.
    static QString text(double value, const MkRange &range);
    // The edit's number; text that does not convert is 0, and a value that
    // is not finite leaves the current one.
    static float toFloat(const QLineEdit *edit, float current);
    // The edit's whole number; text that does not convert is 0.
    static int toInt(const QLineEdit *edit);

private:
    MkRangeEdit() = delete;
};

#endif // MKRANGEEDIT_H
