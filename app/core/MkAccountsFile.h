#ifndef MKACCOUNTSFILE_H
#define MKACCOUNTSFILE_H

#include <QString>

// The accounts file Permission.ini in the program folder, as far as the
// layers below the login dialog need it: where it is and who logged in last.
class MkAccountsFile
{
public:
    static QString filePath();
    // The account logged in last, empty when there is none.
    static QString currentLogin();

private:
    MkAccountsFile() = delete;
};

#endif // MKACCOUNTSFILE_H
