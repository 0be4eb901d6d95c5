#ifndef MKSYSTEMERROR_H
#define MKSYSTEMERROR_H

#include "MkMarkDataManagerGlobal.h"

#include <QCoreApplication>
#include <QString>

// The operating system's error texts as the program words them, in the
// interface's language: "No space left on device" reads 设备上没有剩余空间
// in Chinese. A text the program has no wording for comes back as it is.
//     reason = MkSystemError::text(errno);
//     reason = MkSystemError::text(file.errorString());
//     MkSystemError::text(MkSystemError::number(reason));   // later, as worded then
class MKMARKDATAMANAGER_EXPORT MkSystemError
{
    Q_DECLARE_TR_FUNCTIONS(MkSystemError)

public:
    // The error number's text (errno).
    static QString text(int number);
    // A system error text (strerror, or Qt's texts of the same errors).
    static QString text(const QString &systemText);
    // The error number whose text a reason holds (as strerror or Qt word it,
    // or as text() words it now), the longest such; 0 when it holds none:
    // kept with a reason, it is worded again in another language.
    static int number(const QString &reason);

private:
    MkSystemError() = delete;
};

#endif // MKSYSTEMERROR_H
