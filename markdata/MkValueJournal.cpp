/*
 * Keeps the device value frames of a job in a journal file, so frames already answered can be read
 * back after the program stops. Each record is an 8-byte head, holding the payload length and a
 * check from MD5, followed by a header, marker or frame payload. A marker names a file state by
 * identity and the highest frame index that state holds. MkValueJournal hands Ops to
 * MkValueJournalWriter, whose thread writes and fdatasyncs them in batches and reports back
 * through queued calls to synced or failed. open starts the journal, append queues frames,
 * markReplacement blocks until a marker is on disk, landed moves the journal to a saved file's
 * name, and readFor returns the frames after a matching marker.
 */
#include "MkValueJournal.h"

#include "MkFileStamp.h"
#include "MkLogging.h"
#include "MkSafeFile.h"
#include "MkSystemError.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

MK_LOGGING_CATEGORY(MkValueJournal)

namespace {
enum RecordType : quint8 { HeaderRecord = 1, MarkerRecord = 2, FrameRecord = 3 };

// A record: its payload's length and check, then the payload. A torn or
// damaged record ends what is read of a journal.
const quint32 maxRecordBytes = 16 * 1024 * 1024;

// The check is the first four bytes of the payload's MD5, read as a big-endian 32-bit number.
quint32 checkOf(const QByteArray &payload)
{
    const QByteArray hash = QCryptographicHash::hash(payload, QCryptographicHash::Md5);
    return (quint32(quint8(hash[0])) << 24) | (quint32(quint8(hash[1])) << 16) | (quint32(quint8(hash[2])) << 8)
           | quint32(quint8(hash[3]));
}

// QDataStream writes both numbers big-endian by default, so the head is always 8 bytes, and parse
// reads it back with the same kind of stream.
QByteArray record(const QByteArray &payload)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(payload.size()) << checkOf(payload);
    bytes.append(payload);
    return bytes;
}

QByteArray headerRecord(const QString &job)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << quint8(HeaderRecord) << job;
    return record(payload);
}

QByteArray markerRecord(const QByteArray &identity, quint64 through)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << quint8(MarkerRecord) << identity << through;
    return record(payload);
}

QByteArray frameRecord(quint64 index, const MkValueJournal::Frame &frame)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << quint8(FrameRecord) << index << frame.device << frame.clear << frame.fields;
    return record(payload);
}

struct Parsed
{
    QString job;
    struct Marker
    {
        QByteArray identity;
        quint64 through = 0;
    };
    QList<Marker> markers;
    struct Indexed
    {
        quint64 index = 0;
        MkValueJournal::Frame frame;
    };
    QList<Indexed> frames;
};

// Reads records from the start and stops at the first head that is not whole or valid. For a
// 30-byte file whose first payload is 10 bytes, the second head sits at 18; if it claims 10 bytes,
// 18 + 8 + 10 = 36 exceeds 30, so that torn tail is ignored.
Parsed parse(const QByteArray &bytes)
{
    Parsed parsed;
    qint64 at = 0;
    while (at + 8 <= bytes.size()) {
        QDataStream head(bytes.mid(int(at), 8));
        quint32 length = 0;
        quint32 check = 0;
        head >> length >> check;
        // A zero length is refused, since every payload written starts with its type byte.
        if (length == 0 || length > maxRecordBytes || at + 8 + length > bytes.size())
            break;
        const QByteArray payload = bytes.mid(int(at + 8), int(length));
        if (checkOf(payload) != check)
            break;
        at += 8 + length;
        QDataStream stream(payload);
        quint8 type = 0;
        stream >> type;
        // A later header overwrites the job read from an earlier one. Unknown types are stepped
        // over, and markers or frames that fail to decode are dropped without ending the read.
        if (type == HeaderRecord) {
            stream >> parsed.job;
        } else if (type == MarkerRecord) {
            Parsed::Marker marker;
            stream >> marker.identity >> marker.through;
            if (stream.status() == QDataStream::Ok)
                parsed.markers.append(marker);
        } else if (type == FrameRecord) {
            Parsed::Indexed frame;
            stream >> frame.index >> frame.frame.device >> frame.frame.clear >> frame.frame.fields;
            if (stream.status() == QDataStream::Ok)
                parsed.frames.append(frame);
        }
    }
    return parsed;
}

// The frames after the latest marker naming identity; false when none names it.
bool framesAfter(const Parsed &parsed, const QByteArray &identity, QList<Parsed::Indexed> *frames)
{
    // Markers are searched from the last, so the newest state of a file wins. With through 5 and
    // frames indexed 4 to 7, only 6 and 7 are returned.
    for (int i = parsed.markers.size() - 1; i >= 0; --i) {
        if (parsed.markers.at(i).identity != identity)
            continue;
        const quint64 through = parsed.markers.at(i).through;
        frames->clear();
        for (const Parsed::Indexed &frame : parsed.frames) {
            if (frame.index > through)
                frames->append(frame);
        }
        return true;
    }
    return false;
}

// A missing or unreadable file yields empty bytes, which parse turns into an empty result.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString journalFolder(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("journal"));
}

// While failReason is non-empty, each flush of a non-empty batch and each rewrite takes it as its
// error without writing. failWrites sets it under the mutex because the writer thread reads it.
QMutex seamMutex;
QString failReason;

QString seamFailure()
{
    QMutexLocker lock(&seamMutex);
    return failReason;
}

// seqCounter is what newSeq increments, theJournal is what instance returns, and the untitled pair
// records where open moved an untitled journal that still held frames, and how many.
qint64 seqCounter = 0;
MkValueJournal *theJournal = nullptr;
QString untitledLeft;
int untitledLeftFrames = 0;
} // namespace

// The journal's file on a thread of its own: frames appended and synced in
// groups, markers, and the rewrites that start a job's journal, follow a
// job to a new name or drop what its file holds.
class MkValueJournalWriter
{
public:
    // file is the journal's generation when the op was made; the writer refuses an Append or
    // Marker whose generation is not its current one.
    struct Op
    {
        enum Kind { Append, Marker, Rewrite, Stop } kind = Append;
        qint64 seq = 0;
        quint64 file = 0;
        quint64 index = 0;
        QString device;
        QByteArray bytes;
        // Rewrite: the journal's new path, the file it replaces (removed
        // once the new one is on the disk when another), what to keep.
        QString path;
        QString removes;
        bool keepFramesAfter = false;
        quint64 through = 0;
        // Marker: the caller waits for its outcome.
        struct Wait
        {
            std::mutex mutex;
            std::condition_variable done;
            bool over = false;
            bool ok = false;
            QString error;
        };
        std::shared_ptr<Wait> wait;
    };

    // The thread starts in the initializer, and thread is declared last, so every member run
    // touches is built before it runs.
    explicit MkValueJournalWriter(MkValueJournal *journal)
        : journal(journal)
        , thread([this] { run(); })
    {
    }

    // Stop is queued behind everything already posted, so those frames are flushed before the join
    // returns.
    ~MkValueJournalWriter()
    {
        Op stop;
        stop.kind = Op::Stop;
        post(std::move(stop));
        thread.join();
        if (fd >= 0)
            ::close(fd);
    }

    void post(Op op)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ops.push_back(std::move(op));
        }
        wake.notify_one();
    }

private:
    struct Batch
    {
        QByteArray bytes;
        quint64 file = 0;
        quint64 lastIndex = 0;
        qint64 lastSeq = 0;
        QList<qint64> seqs;
        QStringList devices;
        QList<std::shared_ptr<Op::Wait>> markers;
        bool isEmpty() const { return bytes.isEmpty(); }
    };

    // Each wake takes the whole queue, so frames posted meanwhile share one write and one
    // fdatasync. A Rewrite first flushes the batch gathered before it, keeping records in posting
    // order. Stop flushes and returns, dropping any ops taken after it.
    void run()
    {
        for (;;) {
            std::deque<Op> taken;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return !ops.empty(); });
                taken.swap(ops);
            }
            Batch batch;
            for (Op &op : taken) {
                switch (op.kind) {
                case Op::Append:
                    // An Append made before a switch to another file is reported failed at once
                    // rather than written into the new file.
                    if (op.file != currentFile) {
                        fail(op, QStringLiteral("the journal of another job"));
                        break;
                    }
                    batch.bytes.append(op.bytes);
                    batch.file = op.file;
                    batch.lastIndex = op.index;
                    batch.lastSeq = op.seq;
                    batch.seqs.append(op.seq);
                    batch.devices.append(op.device);
                    break;
                case Op::Marker:
                    if (op.file != currentFile) {
                        finish(op.wait, false, QStringLiteral("the journal went to another job meanwhile"));
                        break;
                    }
                    batch.bytes.append(op.bytes);
                    batch.markers.append(op.wait);
                    break;
                case Op::Rewrite:
                    flush(batch);
                    batch = Batch();
                    rewrite(op);
                    break;
                case Op::Stop:
                    flush(batch);
                    return;
                }
            }
            flush(batch);
        }
    }

    void flush(const Batch &batch)
    {
        if (batch.isEmpty())
            return;
        // A journal that could not be begun is begun again first.
        if (fd < 0 && failedRewrite) {
            const Op retry = *failedRewrite;
            rewrite(retry);
        }
        // The write loop goes on after partial writes and after EINTR, and a zero-byte write
        // counts as failure. Markers finish true and synced is reported only after fdatasync
        // succeeds.
        QString error = seamFailure();
        bool ok = error.isEmpty() && fd >= 0;
        if (ok) {
            const char *data = batch.bytes.constData();
            qint64 left = batch.bytes.size();
            while (ok && left > 0) {
                const ssize_t wrote = ::write(fd, data, size_t(left));
                if (wrote < 0 && errno == EINTR)
                    continue;
                ok = wrote > 0;
                if (ok) {
                    data += wrote;
                    left -= wrote;
                }
            }
            ok = ok && ::fdatasync(fd) == 0;
            if (!ok)
                error = MkSystemError::text(errno);
        } else if (error.isEmpty()) {
            error = broken.isEmpty() ? QStringLiteral("no journal file") : broken;
        }
        if (!ok) {
            // What went in part is cut off: a later frame follows the last whole one.
            if (fd >= 0 && ::ftruncate(fd, goodSize) != 0)
                qCWarning(lcMk) << "the journal could not be cut back after a failed write";
            // Every marker waiter in the batch is released with the error, and failed is told each
            // seq and device on the journal's thread.
            for (const std::shared_ptr<Op::Wait> &wait : batch.markers)
                finish(wait, false, error);
            if (!batch.seqs.isEmpty())
                report([j = journal, seqs = batch.seqs, devices = batch.devices, error] {
                    j->failed(seqs, devices, error);
                });
            return;
        }
        // goodSize is the length of whole records on disk, the point a later failed write is cut
        // back to.
        goodSize += batch.bytes.size();
        for (const std::shared_ptr<Op::Wait> &wait : batch.markers)
            finish(wait, true, QString());
        if (!batch.seqs.isEmpty())
            report([j = journal, file = batch.file, index = batch.lastIndex, seq = batch.lastSeq] {
                j->synced(file, index, seq);
            });
    }

    void rewrite(const Op &op)
    {
        // Kept frames are read from the journal path in use before it is closed, so a move to a
        // new name carries the frames after op.through. With through 40 and frames 38 to 45
        // present, 41 to 45 follow the new header and marker.
        QByteArray content = op.bytes;
        if (op.keepFramesAfter) {
            const Parsed parsed = parse(readWhole(path));
            for (const Parsed::Indexed &frame : parsed.frames) {
                if (frame.index > op.through)
                    content.append(frameRecord(frame.index, frame.frame));
            }
        }
        QString error = seamFailure();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        // currentFile takes the new generation even if the rewrite fails, so appends for the new
        // job are still batched, and flush retries the rewrite before writing them.
        currentFile = op.file;
        if (error.isEmpty() && QDir().mkpath(QFileInfo(op.path).absolutePath())
            && MkSafeFile::write(op.path, content, &error, MkSafeFile::OwnerOnly)) {
            fd = ::open(QFile::encodeName(op.path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0)
                error = MkSystemError::text(errno);
        } else if (error.isEmpty()) {
            error = QStringLiteral("its folder cannot be made");
        }
        if (fd >= 0)
            path = op.path;
        // goodSize is set to the content just written.
        goodSize = content.size();
        if (fd < 0) {
            // Nothing is answered until a journal stands again: the next
            // frames try again.
            failedRewrite = std::make_unique<Op>(op);
            broken = error;
            qCWarning(lcMk).noquote() << QStringLiteral("the journal %1 could not be written: %2; device values "
                                                        "are not answered until it is")
                                             .arg(QDir::toNativeSeparators(op.path), error);
            return;
        }
        broken.clear();
        failedRewrite.reset();
        // The old journal is removed only after the new one is open, and never when both names are
        // the same.
        if (!op.removes.isEmpty() && op.removes != op.path)
            QFile::remove(op.removes);
    }

    void fail(const Op &op, const QString &error)
    {
        report([j = journal, seq = op.seq, device = op.device, error] { j->failed({seq}, {device}, error); });
    }

    static void finish(const std::shared_ptr<Op::Wait> &wait, bool ok, const QString &error)
    {
        if (!wait)
            return;
        {
            std::lock_guard<std::mutex> lock(wait->mutex);
            wait->over = true;
            wait->ok = ok;
            wait->error = error;
        }
        wait->done.notify_all();
    }

    void report(const std::function<void()> &what)
    {
        // invokeMethod with a functor and a queued connection runs it on the journal object's
        // thread, the thread where pending and waiters are changed.
        QMetaObject::invokeMethod(journal, what, Qt::QueuedConnection);
    }

    MkValueJournal *journal;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Op> ops;
    // Owned by the thread.
    int fd = -1;
    QString path;
    qint64 goodSize = 0;
    quint64 currentFile = 0;
    QString broken;
    std::unique_ptr<Op> failedRewrite;
    std::thread thread;
};

MkValueJournal::MkValueJournal(const QString &folder)
    : folder(folder)
    , writer(std::make_unique<MkValueJournalWriter>(this))
{
}

// Destroying the writer posts Stop and joins its thread, so queued ops are flushed before the
// journal is gone.
MkValueJournal::~MkValueJournal() = default;

MkValueJournal *MkValueJournal::open(const QString &folder)
{
    // Any earlier journal is deleted first. An untitled journal that still holds frames is renamed
    // aside with a timestamp: the frames after its latest marker count, or all its frames when it
    // has no marker. When the rename fails, the warning names the untitled file itself. The new
    // journal then starts an untitled job with no identity and no frames.
    close();
    untitledLeft.clear();
    untitledLeftFrames = 0;
    // What an untitled job left, its values answered, is kept aside and told.
    const QString untitled = fileFor(folder, QString());
    const Parsed left = parse(readWhole(untitled));
    QList<Parsed::Indexed> frames;
    const bool marked = !left.markers.isEmpty();
    if (marked)
        framesAfter(left, left.markers.last().identity, &frames);
    else
        frames = left.frames;
    if (!frames.isEmpty()) {
        const QString aside = QDir(journalFolder(folder))
                                  .filePath(QStringLiteral("untitled-%1.values")
                                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
        if (QFile::rename(untitled, aside)) {
            untitledLeft = aside;
            untitledLeftFrames = frames.size();
        }
        qCWarning(lcMk).noquote() << QStringLiteral("%1 device values answered \"ok\" for an untitled job when the "
                                                    "program stopped are kept in %2")
                                         .arg(frames.size())
                                         .arg(QDir::toNativeSeparators(untitledLeft.isEmpty() ? untitled : untitledLeft));
    }
    theJournal = new MkValueJournal(folder);
    theJournal->setJob(QString(), QByteArray(), {});
    return theJournal;
}

MkValueJournal *MkValueJournal::instance()
{
    return theJournal;
}

void MkValueJournal::close()
{
    delete theJournal;
    theJournal = nullptr;
}

qint64 MkValueJournal::newSeq()
{
    return ++seqCounter;
}

// A seq counts as on disk when no journal is open or when it is no longer pending.
bool MkValueJournal::isOnDisk(qint64 seq)
{
    return !theJournal || !theJournal->pending.contains(seq);
}

QString MkValueJournal::fileFor(const QString &folder, const QString &path)
{
    // A titled job's journal is named by the first 24 hex digits of the SHA-1 of its absolute
    // path, so one path maps to one journal name.
    const QString name = path.isEmpty()
        ? QStringLiteral("untitled")
        : QString::fromLatin1(QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(24));
    return QDir(journalFolder(folder)).filePath(name + QStringLiteral(".values"));
}

QString MkValueJournal::leftFromUntitled(int *frames)
{
    if (frames)
        *frames = untitledLeftFrames;
    return untitledLeft;
}

void MkValueJournal::failWrites(const QString &reason)
{
    QMutexLocker lock(&seamMutex);
    failReason = reason;
}

void MkValueJournal::setJob(const QString &path, const QByteArray &identity, const QList<Frame> &replayed)
{
    switchTo(path, identity, replayed);
}

void MkValueJournal::switchTo(const QString &path, const QByteArray &identity, const QList<Frame> &frames)
{
    // Each switch raises file, so the writer refuses ops queued under the old generation. Replayed
    // frames are renumbered from 1 and counted as synced: three frames take indices 1 to 3, and
    // the next append gets 4.
    job = path;
    ++file;
    untitledAppends = 0;
    QByteArray content = headerRecord(path) + markerRecord(identity, 0);
    lastIndex = 0;
    for (const Frame &frame : frames)
        content.append(frameRecord(++lastIndex, frame));
    syncedIndex = lastIndex;
    MkValueJournalWriter::Op op;
    op.kind = MkValueJournalWriter::Op::Rewrite;
    op.file = file;
    op.path = fileFor(folder, path);
    op.bytes = content;
    writer->post(std::move(op));
}

QString MkValueJournal::jobPath() const
{
    return job;
}

void MkValueJournal::append(qint64 seq, const Frame &frame)
{
    // The seq stays pending until synced or failed removes it. For an untitled job with heldFrames
    // set, after untitledFrames appends the untitled journal is started again from the frames
    // heldFrames returns, which resets the count.
    pending.insert(seq);
    MkValueJournalWriter::Op op;
    op.kind = MkValueJournalWriter::Op::Append;
    op.seq = seq;
    op.file = file;
    op.index = ++lastIndex;
    op.device = frame.device;
    op.bytes = frameRecord(op.index, frame);
    writer->post(std::move(op));
    if (job.isEmpty() && heldFrames && ++untitledAppends >= untitledFrames)
        switchTo(QString(), QByteArray(), heldFrames());
}

void MkValueJournal::setHeldFrames(const std::function<QList<Frame>()> &held)
{
    heldFrames = held;
}

void MkValueJournal::whenOnDisk(qint64 seq, const std::function<void()> &then)
{
    // then runs at once when seq is not pending. Otherwise synced runs it later, and failed drops
    // it without running it.
    if (!pending.contains(seq)) {
        then();
        return;
    }
    waiters.append({seq, then});
}

MkValueJournal::Capture MkValueJournal::capture() const
{
    // Pairs the current generation with the highest index known to be synced, for markReplacement
    // and landed.
    return {file, syncedIndex};
}

bool MkValueJournal::markReplacement(const Capture &capture, const QString &temporary, QString *error)
{
    // Blocks the caller until the writer thread has synced the marker or refused it, as it does
    // when the capture's generation is no longer current. The marker names the temporary file's
    // identity together with the capture's index.
    MkValueJournalWriter::Op op;
    op.kind = MkValueJournalWriter::Op::Marker;
    op.file = capture.file;
    op.bytes = markerRecord(MkFileStamp::of(temporary).identity(), capture.through);
    op.wait = std::make_shared<MkValueJournalWriter::Op::Wait>();
    const std::shared_ptr<MkValueJournalWriter::Op::Wait> wait = op.wait;
    writer->post(std::move(op));
    std::unique_lock<std::mutex> lock(wait->mutex);
    wait->done.wait(lock, [&wait] { return wait->over; });
    if (!wait->ok && error)
        *error = tr("the device values received could not be kept: %1").arg(wait->error);
    return wait->ok;
}

void MkValueJournal::landed(const Capture &capture, const QString &path)
{
    // An invalid capture, or one from an older generation, changes nothing. A save under the job's
    // own name rewrites only once its journal reaches compactBytes. A save to another name, or of
    // an untitled job, always moves the journal to the new name's file and drops the old one.
    if (!capture.isValid() || capture.file != file)
        return;
    const QString current = fileFor(folder, job);
    const bool follows = QFileInfo(path).absoluteFilePath() != QFileInfo(job).absoluteFilePath() || job.isEmpty();
    if (!follows && QFileInfo(current).size() < compactBytes)
        return;
    // The journal keeps what the file does not hold, under the file's name.
    MkValueJournalWriter::Op op;
    op.kind = MkValueJournalWriter::Op::Rewrite;
    op.file = file;
    op.path = fileFor(folder, path);
    op.removes = current;
    op.bytes = headerRecord(path) + markerRecord(MkFileStamp::of(path).identity(), capture.through);
    op.keepFramesAfter = true;
    op.through = capture.through;
    job = path;
    writer->post(std::move(op));
}

void MkValueJournal::synced(quint64 inFile, quint64 index, qint64 lastSeq)
{
    // syncedIndex only rises, and only for the current generation. Due waiters are collected
    // before any of them runs, so a callback that adds another waiter does not disturb the scan.
    if (inFile == file)
        syncedIndex = qMax(syncedIndex, index);
    for (auto it = pending.begin(); it != pending.end();) {
        if (*it <= lastSeq)
            it = pending.erase(it);
        else
            ++it;
    }
    QList<Waiter> due;
    for (int i = 0; i < waiters.size();) {
        if (!pending.contains(waiters.at(i).seq)) {
            due.append(waiters.takeAt(i));
        } else {
            ++i;
        }
    }
    for (const Waiter &waiter : due)
        waiter.then();
    emit sigOnDisk();
}

void MkValueJournal::failed(const QList<qint64> &seqs, const QStringList &devices, const QString &reason)
{
    // Lost seqs leave pending and their waiters go without running. Devices are counted for one
    // warning and one signal each: devices a, a, b give 2 for a and 1 for b.
    for (qint64 seq : seqs)
        pending.remove(seq);
    const QSet<qint64> lost(seqs.cbegin(), seqs.cend());
    for (int i = 0; i < waiters.size();) {
        if (lost.contains(waiters.at(i).seq))
            waiters.removeAt(i);
        else
            ++i;
    }
    emit sigDropped(lost);
    QMap<QString, int> perDevice;
    for (const QString &device : devices)
        ++perDevice[device];
    for (auto it = perDevice.cbegin(); it != perDevice.cend(); ++it) {
        qCWarning(lcMk).noquote() << QStringLiteral("%1 values from %2 were not kept and not answered: the journal "
                                                    "could not be written: %3")
                                         .arg(it.value()).arg(it.key(), reason);
        emit sigNotKept(it.key(), it.value(), reason);
    }
}

MkValueJournal::Replay MkValueJournal::readBack(const QString &path, const QByteArray &identity) const
{
    return readFor(folder, path, identity);
}

MkValueJournal::Replay MkValueJournal::readFor(const QString &folder, const QString &path,
                                               const QByteArray &identity)
{
    Replay replay;
    // An empty identity names no file state, so nothing is read back. The file's own journal is
    // searched first, then the other journals by modification time, newest first; the first with a
    // marker for identity gives the frames after it.
    if (identity.isEmpty())
        return replay;
    const QString own = fileFor(folder, path);
    const Parsed parsed = parse(readWhole(own));
    QList<Parsed::Indexed> frames;
    bool matched = framesAfter(parsed, identity, &frames);
    if (!matched) {
        // A save to this name that ended before its journal followed it.
        const QFileInfoList journals = QDir(journalFolder(folder))
                                           .entryInfoList({QStringLiteral("*.values")}, QDir::Files, QDir::Time);
        for (const QFileInfo &other : journals) {
            if (other.absoluteFilePath() == QFileInfo(own).absoluteFilePath())
                continue;
            if (framesAfter(parse(readWhole(other.absoluteFilePath())), identity, &frames)) {
                matched = true;
                break;
            }
        }
    }
    if (matched) {
        for (const Parsed::Indexed &frame : frames)
            replay.frames.append(frame.frame);
        return replay;
    }
    // Kept for a state of the file the program did not write: not read back.
    QList<Parsed::Indexed> after;
    // With no match, the frames after the own journal's latest marker are counted and that journal
    // is renamed aside with a timestamp. keptAside stays the own path when the rename fails.
    if (!parsed.markers.isEmpty())
        framesAfter(parsed, parsed.markers.last().identity, &after);
    if (!after.isEmpty()) {
        const QString aside = own + QStringLiteral(".")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        replay.unmatched = after.size();
        replay.keptAside = QFile::rename(own, aside) ? aside : own;
    }
    return replay;
}
