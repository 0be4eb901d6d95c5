#ifndef MKAPPFUZZSETUP_H
#define MKAPPFUZZSETUP_H

#include "MkProgramFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// A fuzz target's application, without log lines unless QT_LOGGING_RULES
// asks for them.
inline void mkQuietFuzzApplication(const char *name)
{
    static int argc = 1;
    static QByteArray programName(name);
    static char *argv[] = {programName.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    new QCoreApplication(argc, argv);
}

// A quiet application and a program folder of its own for a loader's fuzz
// target. Every input is written to a file, so the folder is memory-backed
// where the machine has /dev/shm.
inline QTemporaryDir *mkAppFuzzSetup(const char *name)
{
    mkQuietFuzzApplication(name);
    const QString pattern = QString::fromLatin1(name) + QStringLiteral("-XXXXXX");
    // Removed when the process ends.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/") + pattern
                                                                           : QDir::temp().filePath(pattern));
    if (!folder.isValid())
        std::abort();
    MkProgramFolder::setPath(folder.path());
    return &folder;
}

// Points the program folder at a new empty folder below base. QSettings
// keeps what it read per file name and trusts the file's time and size, so
// targets that read files through it start every input in a fresh folder.
inline QString mkFreshProgramFolder(const QTemporaryDir &base)
{
    static quint64 serial = 0;
    static QString previous;
    if (!previous.isEmpty())
        QDir(previous).removeRecursively();
    previous = base.filePath(QString::number(++serial));
    if (!QDir().mkpath(previous))
        std::abort();
    MkProgramFolder::setPath(previous);
    return previous;
}

inline void mkWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray mkReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

#endif // MKAPPFUZZSETUP_H
