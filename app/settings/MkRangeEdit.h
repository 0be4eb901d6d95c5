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
    // the limits cut toward zero. The edit shows the range while it is
    // empty and when it refuses a keystroke.
    static void setValidator(QLineEdit *edit, const MkRange &range, QObject *parent);
    // The value in fixed notation with the range's decimals.
    static QString text(double value, const MkRange &range);
    // Reading the edits back: MkRangeCheck.

private:
    MkRangeEdit() = delete;
};

#endif // MKRANGEEDIT_H
