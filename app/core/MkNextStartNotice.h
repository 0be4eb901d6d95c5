#ifndef MKNEXTSTARTNOTICE_H
#define MKNEXTSTARTNOTICE_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the operator must know of something that happened while the program
// closed, when nobody was left to tell: kept in the program folder's
// "Notices.ini" until the next start posts it as an operator notice
// (MkOperatorNotice) and removes the file.
//     MkNextStartNotice::countsNotStored(path, items, QString());   // closing
//     MkNextStartNotice::postKept();                                // next start
class MkNextStartNotice
{
    Q_DECLARE_TR_FUNCTIONS(MkNextStartNotice)

public:
    static QString filePath();

    // Where the numbers of the job file's items stood was not stored at
    // closing: of the items named (the file took the others), or of the
    // whole job for reason when none is named.
    static void countsNotStored(const QString &jobFile, const QStringList &items, const QString &reason);
    // Posts what was kept and forgets it.
    static void postKept();

private:
    MkNextStartNotice() = delete;
};

#endif // MKNEXTSTARTNOTICE_H
