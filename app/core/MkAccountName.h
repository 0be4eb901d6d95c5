#ifndef MKACCOUNTNAME_H
#define MKACCOUNTNAME_H

#include <QString>

// Account names become settings groups and part of a file name in the
// program folder, so they may not carry path separators, "..", or control
// characters, nor be one of the accounts file's own groups ("AccountGroup",
// "Login", in any case), nor be too long for the name of their settings file.
class MkAccountName
{
public:
    static bool isValid(const QString &name);
    // The name of the account's settings file in the program folder.
    static QString settingsFileName(const QString &name);
    // The account's settings file name fits the file system.
    static bool fitsFileName(const QString &name);

private:
    MkAccountName() = delete;
};

#endif // MKACCOUNTNAME_H
