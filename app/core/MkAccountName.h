#ifndef MKACCOUNTNAME_H
#define MKACCOUNTNAME_H

#include <QString>

// Account names become settings groups and part of a file name in the
// program folder, so they may not carry path separators, "..", or control
// characters, nor be one of the accounts file's own groups ("AccountGroup",
// "Login", in any case).
class MkAccountName
{
public:
    static bool isValid(const QString &name);

private:
    MkAccountName() = delete;
};

#endif // MKACCOUNTNAME_H
