/*
 * Runs one decoding in a worker thread and reports it through loaded unless cancelled; a non-null
 * worker is what makes the loader busy.
 */
#include "MkPixmapLoader.h"

#include <QThread>

#include <memory>

namespace {
struct Result
{
    MkPixmapPicture picture;
    QString error;
};
} // namespace

MkPixmapLoader::MkPixmapLoader(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<MkPixmapPicture>();
}

MkPixmapLoader::~MkPixmapLoader()
{
    if (worker) {
        worker->wait();
        delete worker;
    }
}

bool MkPixmapLoader::start(const QString &path, MkPixmapReader::Header *header)
{
    if (isBusy())
        return false;
    *header = MkPixmapReader::measure(path);
    if (!MkPixmapReader::fits(*header))
        return false;

    // Filled by the worker and read by the finished handler once the thread ends.
    auto result = std::make_shared<Result>();
    cancelled = false;
    worker = QThread::create([path, result] { result->picture = MkPixmapReader::read(path, &result->error); });
    // Runs in the loader's thread, clears worker so that a new start can begin, and holds back the
    // result after cancel.
    connect(worker, &QThread::finished, this, [this, path, result] {
        worker->deleteLater();
        worker = nullptr;
        if (!cancelled)
            emit loaded(path, result->picture, result->error);
    });
    worker->start(QThread::LowPriority);
    return true;
}

bool MkPixmapLoader::isBusy() const
{
    return worker != nullptr;
}

void MkPixmapLoader::cancel()
{
    cancelled = true;
}
