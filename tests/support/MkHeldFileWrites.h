#ifndef MKHELDFILEWRITES_H
#define MKHELDFILEWRITES_H

#include "MkDocumentFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>

// A write seam under which every file written beside the screen's thread
// (a job file's store) waits until the test lets it go; what the screen's
// thread writes (the lens table, the settings) and the journal of device
// values do not wait:
//     MkHeldFileWrites held;            // installed until it goes
//     click Mark; held.waitForWrites(1);
//     held.letGo(2);
class MkHeldFileWrites
{
public:
    MkHeldFileWrites()
    {
        MkDocumentFile::Io io;
        io.write = [this](QFile &file, const QByteArray &bytes) {
            const QString writing = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.handle()));
            const bool journal = QFileInfo(writing).dir().dirName() == QLatin1String("journal");
            if (QThread::currentThread() != qApp->thread() && !journal) {
                started.release();
                mayWrite.acquire();
            }
            return file.write(bytes);
        };
        MkDocumentFile::setIo(io);
    }
    // Writes still held go on (a test that failed midway leaves none waiting).
    ~MkHeldFileWrites()
    {
        MkDocumentFile::setIo({});
        mayWrite.release(1 << 20);
    }
    MkHeldFileWrites(const MkHeldFileWrites &) = delete;
    MkHeldFileWrites &operator=(const MkHeldFileWrites &) = delete;

    // How many writes have begun (and waited).
    int begun() const { return started.available(); }
    // Lets that many writes go, now or when they come.
    void letGo(int writes) { mayWrite.release(writes); }

private:
    QSemaphore started;
    QSemaphore mayWrite;
};

#endif // MKHELDFILEWRITES_H
