/*
 * Maps the four account types to their English and Chinese stored texts and permission-document
 * column letters through one table indexed by type number. Lookups by number give an empty text
 * outside 0 to Count-1, and lookups by text compare exactly against both languages.
 */
#include "MkAccountType.h"

namespace {
struct TypeNames
{
    const char *english;
    const char *chinese;
    const char *column;
};

const TypeNames types[MkAccountType::Count] = {
    {"Administrator", "管理员", "A"},
    {"Operation-1", "操作员1", "B"},
    {"Operation-2", "操作员2", "C"},
    {"Designer", "设计员", "D"},
};

bool isType(int type)
{
    return type >= 0 && type < MkAccountType::Count;
}
} // namespace

int MkAccountType::indexOf(const QString &text)
{
    for (int type = 0; type < Count; ++type) {
        // Exact, case-sensitive match: "administrator" names no type, so columnOf would give it
        // "D".
        if (text == QLatin1String(types[type].english) || text == QString::fromUtf8(types[type].chinese))
            return type;
    }
    return -1;
}

QString MkAccountType::english(int type)
{
    return isType(type) ? QString::fromLatin1(types[type].english) : QString();
}

QString MkAccountType::chinese(int type)
{
    return isType(type) ? QString::fromUtf8(types[type].chinese) : QString();
}

QString MkAccountType::column(int type)
{
    return isType(type) ? QString::fromLatin1(types[type].column) : QString();
}

QString MkAccountType::columnOf(const QString &text)
{
    const int type = indexOf(text);
    return column(type < 0 ? Designer : type);
}

bool MkAccountType::isAdministrator(const QString &text)
{
    return indexOf(text) == Administrator;
}
