#ifndef MKSHOWNVALUE_H
#define MKSHOWNVALUE_H

#include "MkMarkDataManagerGlobal.h"

#include <QString>

// A value named where a line or a label has no room for all of it (a
// device's value in the log, on the mark page): its first characters, and
// "..." after them when it was longer.
//     qCInfo(lcMk).noquote() << MkShownValue::quoted(value);   // "abc..."
class MKMARKDATAMANAGER_EXPORT MkShownValue
{
public:
    // As many characters as a log line shows, and as the mark page does.
    static constexpr int LogChars = 40;
    static constexpr int PanelChars = 24;

    // The first chars characters of value, "..." after them when it was longer.
    static QString cut(const QString &value, int chars);
    // Whether cut leaves some of value out.
    static bool isCut(const QString &value, int chars);
    // As a log line quotes a value: cut at LogChars, in double quotes.
    static QString quoted(const QString &value);

private:
    MkShownValue() = delete;
};

#endif // MKSHOWNVALUE_H
