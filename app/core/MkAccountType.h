#ifndef MKACCOUNTTYPE_H
#define MKACCOUNTTYPE_H

#include <QString>

// The four account types of the accounts file, in the order of the users
// page and the login dialog. A type is stored in English or, when it was
// picked while the Chinese interface was on, in Chinese; both forms name
// the same type. Each type owns one column of the permission document.
class MkAccountType
{
public:
    enum Type {
        Administrator = 0,
        Operation1 = 1,
        Operation2 = 2,
        Designer = 3
    };
    static constexpr int Count = 4;

    // The type a stored text names (English or Chinese), -1 for any other text.
    static int indexOf(const QString &text);
    static QString english(int type);
    static QString chinese(int type);
    // "A" to "D"; empty outside the four types.
    static QString column(int type);
    // The column the main window applies for a stored type: any text that
    // names no other type counts as "Designer" ("D").
    static QString columnOf(const QString &text);
    static bool isAdministrator(const QString &text);

private:
    MkAccountType() = delete;
};

#endif // MKACCOUNTTYPE_H
