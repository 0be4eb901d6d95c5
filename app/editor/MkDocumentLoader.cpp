/*
 * Reads a file's bytes on a QThread made for each start, in 1 MB chunks, reporting whole-percent
 * progress. The finished handler runs on the loader's thread and delivers bytes and error through
 * loaded. The worker and its finished handler share a Result and a stop flag by shared_ptr, so
 * cancel only sets the flag and the bytes are dropped without a signal. A non-null worker is what
 * makes the loader busy.
 */
#include "MkDocumentLoader.h"

#include "MkDocumentFile.h"
#include "MkSystemError.h"

#include <QFile>
#include <QThread>

namespace {
struct Result
{
    QByteArray bytes;
    QString error;
};

const qint64 chunkBytes = 1024 * 1024;
} // namespace

MkDocumentLoader::MkDocumentLoader(QObject *parent)
    : QObject(parent)
{
}

MkDocumentLoader::~MkDocumentLoader()
{
    // Setting the flag stops the loop before its next chunk, and wait blocks until the thread
    // ends, so the lambda never runs past this object's life.
    if (worker) {
        *cancelled = true;
        worker->wait();
        delete worker;
    }
}

bool MkDocumentLoader::start(const QString &path)
{
    if (isBusy())
        return false;
    auto result = std::make_shared<Result>();
    // A fresh flag for each start: cancel reaches only the reading now running, and each finished
    // handler checks its own copy.
    auto stop = std::make_shared<std::atomic_bool>(false);
    cancelled = stop;
    worker = QThread::create([this, path, result, stop] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result->error = file.errorString();
            return;
        }
        const qint64 size = file.size();
        // The reservation is capped at MaxBytes, so a huge reported size cannot ask for more than
        // the limit.
        result->bytes.reserve(int(qMin(size, MkDocumentFile::MaxBytes)));
        int shown = -1;
        // A file that grew since it was measured is read one byte past the
        // limit, enough to refuse it.
        while (!file.atEnd() && !*stop && result->bytes.size() <= MkDocumentFile::MaxBytes) {
            const QByteArray chunk = file.read(chunkBytes);
            if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
                break;
            result->bytes.append(chunk);
            // In 64 bits: a file of more than 21 MB overflows an int here.
            const int percent = size > 0 ? int(qMin<qint64>(100, qint64(result->bytes.size()) * 100 / size)) : 100;
            // Only rising percents are emitted; a 10 MB file gives 10, 20, up to 100, one per
            // chunk.
            if (percent > shown) {
                shown = percent;
                emit progress(percent);
            }
        }
        if (file.error() != QFileDevice::NoError)
            result->error = file.errorString();
    });
    connect(worker, &QThread::finished, this, [this, path, result, stop] {
        worker->deleteLater();
        worker = nullptr;
        // A cancelled reading emits nothing, yet the worker is still cleared, so isBusy turns
        // false.
        if (!*stop)
            emit loaded(path, result->bytes, result->error.isEmpty() ? QString() : MkSystemError::text(result->error));
    });
    worker->start(QThread::LowPriority);
    return true;
}

bool MkDocumentLoader::isBusy() const
{
    return worker != nullptr;
}

void MkDocumentLoader::cancel()
{
    if (cancelled)
        *cancelled = true;
}
