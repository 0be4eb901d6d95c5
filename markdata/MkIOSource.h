#ifndef MKIOSOURCE_H
#define MKIOSOURCE_H

#include "MkAbstractDataSource.h"
#include "MkFrameCutter.h"
#include "MkValueJournal.h"

#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class MkDeviceLoad;
class QAbstractSocket;
class QIODevice;
class QObject;
class QTimer;

template <typename Key>
class MkDeviceRegistry;

// A source fed by a device. The bytes received on each connection are cut
// into frames between a start and an end of frame (MkFrameCutter, one per
// connection or port), each frame is split into fields at the separator, and
// every source sharing the device queues the field at its homolog number.
// Each frame whose value every source of the device keeps is answered with
// the reply command, and only such a frame: a value dropped is never
// answered, not even later. The reply is held back while any source's queue
// is at its cache limit or at replyHoldBytes. A held-back reply is paid, to
// the host whose frame it answers, the oldest waiting host first, one for a
// value a mark used (`keep`, or the next `update`), and only while every
// source of the device has room: each has fewer than replyHoldBytes queued,
// and holds no more than its cache limit or has itself used a value since
// the last reply paid. So a text that is not marked holds the device once
// its queue is full, whichever text is marked, and a value a refused mark
// gives back pays nothing. A frame equal to the clear command empties the
// queues.
// `update` takes the oldest queued value; `giveBack` puts it back at the head;
// `setAsideValue` drops it there.
//
// No device holds the event loop: a connection is read a slice at a time,
// one slice a turn, its device reading at most readBufferBytes ahead; the
// system holds the rest, which holds the peer back. The queue is bounded
// (queueBound values, maxQueuedBytes as stored): a value that comes while it
// is full is dropped, and so is one sent by a host before the reply held back
// for its last while the queue is half full (unwaitedBound values,
// replyHoldBytes, counting a value a mark holds), a value longer than
// maxValueChars, a frame without its end marker (MkFrameCutter) and a reply
// to a peer that leaves maxUnreadReplyBytes of them unread; all are counted
// in the log once a second, and once more when the source ends or the
// program quits.
//
// Sources naming the same device share it: the first opens and reads it (the
// reader), the others receive its frames (sharers). The device classes keep
// one registry each and implement attaching and detaching on it.
//
// One frame is one part: every value carries the number of its frame (and
// the frame's fields, shared), and a value a mark uses spends its frame in
// every source of the device (`keep`, `setAsideValue`): the sharers' fields
// of it go, named in the log, so that texts marked together show one frame
// and no field is marked on a second part. A source that joins the device
// takes its field of the frames the device holds (a stored queue read
// outside a document's opening stands for the newest of them), and leaves
// those already spent.
//
// With a journal (MkValueJournal) a frame is kept on the disk before any
// source may mark its value and before it is answered; one the disk did not
// take is dropped from every queue, unanswered.
class MKMARKDATAMANAGER_EXPORT MkIOSource : public MkAbstractDataSource
{
public:
    // The queue holds at most queueBoundFactor times the cache limit, and no
    // fewer than minQueueBound values: far more than a peer that waits for
    // each reply can send. Nor more than maxQueuedBytes as a document
    // stores them (4 bytes a value and 2 a character).
    static constexpr int minQueueBound = 1000;
    static constexpr int queueBoundFactor = 10;
    static constexpr qint64 maxQueuedBytes = 1024 * 1024;
    // Bytes of one connection handled in one turn of the event loop.
    static constexpr int sliceBytes = 4 * 1024;
    // Bytes a socket or port reads ahead of its source.
    static constexpr qint64 readBufferBytes = 64 * 1024;
    // Replies waiting unread at a peer beyond which none is written to it.
    static constexpr qint64 maxUnreadReplyBytes = 64 * 1024;
    // The longest value taken from a frame: more than a 2D code holds in
    // practice, and far past any text a marking field holds (a text item
    // of the factory font cannot be built beyond about 1,700 characters;
    // the document writer refuses to store such an item).
    static constexpr int maxValueChars = 4096;
    // Hosts the log names for the values of hosts that did not wait.
    static constexpr int maxNamedHosts = 4;
    // Hosts a held-back reply may wait for at once.
    static constexpr int maxWaitingHosts = 256;
    // From this many bytes queued as stored, half of maxQueuedBytes, a
    // reply is held back (as from the cache limit), and a mark that uses a
    // value answers nobody while the queue still holds as much: the host
    // answered might send a longer value than the one used. A host that
    // sends before the reply held back for its last has not waited: from
    // here on, or from unwaitedBound values, counting a value a mark holds
    // (its place is for the host it may answer), its values are dropped. The
    // other half is the headroom of the hosts that wait, each of which sends
    // one value more at most before its reply is held back: it takes 63
    // values of maxValueChars (8,196 bytes stored), one for each of 61 hosts,
    // one answered just below the threshold and one a refused mark gave back;
    // far more than the 8 hosts of a listener, or the one of a connection or
    // a port; maxWaitingHosts datagram senders with values of 1,000
    // characters at most. Half the count bound (at least 500 values, never
    // below the cache limit) takes maxWaitingHosts hosts with room to spare.
    // So a host that waits for each reply never meets the bound; only one
    // that does not can lose values.
    static constexpr qint64 replyHoldBytes = maxQueuedBytes / 2;

    // Sends the reply command's bytes to one host; false when the host has
    // gone and nothing was sent.
    using Reply = std::function<bool(const QByteArray &)>;

    // The values a source with this cache limit holds at most.
    static int queueBoundFor(int cacheNum);

    MkIOSource();
    // Takes every setting and the queue; no device, and a new instance number.
    MkIOSource(const MkIOSource &other);
    MkIOSource &operator=(const MkIOSource &other) = delete;
    ~MkIOSource() override;

    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;

    virtual void setCacheNum(int cacheNum);
    virtual void setSeparate(const QString &separate);
    virtual void setReplyCmd(const QString &replyCmd);
    virtual void setClearCmd(const QString &clearCmd);
    virtual int getHomologNo() const;
    // Values below 1 become 1.
    virtual void setHomologNo(const int &homologNo);
    virtual int getDataNum() const;
    // The values waiting, oldest first.
    virtual QStringList queuedValues() const;
    virtual bool isOpen() const = 0;
    virtual void removeSource() = 0;
    virtual void insertData(QVector<QString> fields) = 0;
    // The sources of this source's device key, this one included (all of
    // them take each frame); this one alone while it is attached to none.
    virtual QList<MkIOSource *> sharing();
    virtual void cleanUp();
    // The value the last update took goes back to the head of the queue.
    void giveBack() override;
    // The value the last update took is used: a host held back may be
    // answered for it.
    void keep() override;
    bool nextDeviceValue(QString *value) const override;
    // Drops value from the head of the queue, where a refused mark gave it back.
    bool setAsideValue(const QString &value) override;
    // Hosts whose held-back reply waits for a mark to use a value; the
    // device's reader holds them for every source sharing it.
    int waitingHosts() const;
    // The source that queues the values (a facade gives its inner one).
    virtual MkIOSource *deviceSource();
    // Attaches the source to its device as its settings name it (opens it,
    // or joins its reader); false with the error text set.
    virtual bool attachDevice() = 0;
    // Leaves the device (a reader closes it and hands it on).
    virtual void detachDevice() = 0;
    // After a record was read: attaches now, or once the document being
    // opened is whole (MkDeviceLoad), or not at all for records only.
    void attachLoaded();
    // The frame of the value the next update takes: its number, 0 when the
    // source has no value a mark may take (none, or none on the disk yet).
    qint64 nextFrame() const;
    // The values a mark may take, oldest first: those on the disk.
    QStringList takeableValues() const;
    // Every device source there is.
    static QList<MkIOSource *> everySource();
    // The frames the devices hold, oldest first for each device, as the
    // journal keeps them.
    static QList<MkValueJournal::Frame> heldFrames();
    bool isCounting() const override;
    // Also the values waiting.
    bool takePlace(const MkAbstractDataSource &other) override;
    virtual QString getErrorString() const;
    virtual void setErrorString(const QString &error);

    int getCacheNum() const;
    int queueBound() const;
    // Values queued from which a host that has not waited for its reply
    // loses its values: half the bound.
    int unwaitedBound() const;
    QString getClearCmd() const;
    QString getReplyCmd() const;
    QString getSeparate() const;
    QString getSop() const;
    QString getEop() const;
    void setSop(const QString &sop);
    void setEop(const QString &eop);
    bool getIsReadData() const;

    // Position of the start (end) of frame at or after from; -1 when absent
    // or when the marker is empty.
    int indexOfSop(const QString &text, int from) const;
    int indexOfEop(const QString &text, int from) const;
    // The frames completed by one piece of received text, cut by the
    // source's own cutter; keeps the unfinished frame for the next piece.
    QStringList dealLine(QString text);
    // The fields of one frame; none after the clear command.
    QVector<QString> dealBufLine(QString frame);

protected:
    template <typename Key>
    friend class MkDeviceRegistry;

    struct IoRecord : Record
    {
        int cacheNum = 256;
        QString eop;
        QString separate;
        QString replyCmd;
        QString clearCmd;
        int homologNo = 1;
        // The oldest values of the stored queue, as many as the bound takes.
        QStringList queue;
        int storedValues = 0;
    };
    // Reads the whole record and refuses a damaged one (stream left corrupt).
    static bool readIoRecord(QDataStream &stream, IoRecord &record);
    void applyIoRecord(const IoRecord &record);

    // The receiving steps of the reading source for bytes read from one
    // connection, cut by that connection's cutter; host names the peer that
    // sent them and reply answers it, now or, held back, when a mark takes
    // a value. Returns the number of frames.
    int receive(MkFrameCutter &cutter, const QByteArray &bytes, const QString &host, const Reply &reply);
    // Receives one slice of what the device holds; true when bytes are left
    // for another turn. frames counts the frames the slice completed.
    bool receiveSlice(QIODevice *device, MkFrameCutter &cutter, const QString &host, const Reply &reply,
                      int *frames = nullptr);
    // Runs slice at the next turn of the event loop, unless this source or
    // context has gone by then.
    void atNextTurn(QObject *context, const std::function<void()> &slice);
    // Reads the source's own connection a slice a turn (m_sliceDue): slice
    // reads one and tells whether more is left; the next waits for the next
    // turn while connection is still the one current() gives. Nothing when
    // a slice already waits.
    void readOwnConnection(QObject *connection, const std::function<const QObject *()> &current,
                           const std::function<bool()> &slice);
    // Writes a reply to a peer unless it leaves maxUnreadReplyBytes unread;
    // a reply not written is counted.
    void writeReply(QIODevice *device, const QByteArray &bytes);
    // Writes the replies owed to a TCP host once nothing it sent waits
    // unread, here or in the system: a host that has hung up answers a
    // reply with a reset, and the reset throws away what it sent before.
    // Nothing once the host's end is seen; owed counts what is left.
    void payOwedReplies(QAbstractSocket *socket, int &owed);
    // Whether bytes of the connection wait unread, in the socket or in the system.
    static bool holdsUnread(QAbstractSocket *socket);
    // Takes the oldest value into the text. A value taken before and neither
    // kept nor given back is kept first. Taking nothing (an empty queue)
    // gives nothing back: a host held back may be answered at once.
    void takeValue();
    // getNext of every device source: the oldest value or the type name.
    const QString &peekValue();

    // What each source of a key does with one frame, and with the clear command.
    static void queueFields(const QList<MkIOSource *> &group, const QVector<QString> &fields);
    static void clearQueues(const QList<MkIOSource *> &group);
    // The device's registry took the source in among group (itself included):
    // its queue follows the device's frames.
    void joined(const QList<MkIOSource *> &group);

    int m_homologNo = 1;
    QString m_instanceNo;
    QString m_sop;
    QString m_eop;
    QString m_separate;
    QString m_replyCmd;
    QString m_clearCmd;
    int m_cacheNum = 256;
    QStringList m_queue;
    // Each queued value's frame: its number (0 until numbered: a stored
    // queue read outside a document's opening) and its fields, when known.
    struct Frame
    {
        QVector<QString> fields;
        // Every field is known (a frame received); a stored queue knows only
        // the fields of the sources that stored it (the others are null).
        bool complete = false;
    };
    struct FrameRef
    {
        qint64 seq = 0;
        std::shared_ptr<const Frame> frame;
    };
    QVector<FrameRef> m_frames;
    // The newest frame a mark used or set aside on the device, or the clear
    // command emptied: its values and the older ones are spent.
    qint64 m_spentThrough = 0;
    bool m_isReadData = false;
    // The last update took a value from the queue (m_takenValue).
    bool m_valueTaken = false;
    // The source's own connection: the port, the client connection or the
    // datagram socket it reads (a listener keeps one per accepted client),
    // and whether its next slice waits for the next turn.
    MkFrameCutter m_cutter;
    bool m_sliceDue = false;
    QString m_errorString;

private:
    friend class MkDeviceLoad;
    struct Waiting
    {
        QString host;
        Reply reply;
        // The frame whose reply it is.
        qint64 seq = 0;
    };

    // The values a mark may take: those on the disk, which the newest
    // frames (at the tail) may not be yet.
    int takeable() const;
    void appendValue(const QString &value, const FrameRef &frame);
    void removeValueAt(int index);
    // Drops every value of frame seq and older from the sources of the
    // device; pays one held reply when a mark used it (paid).
    void spendFrame(qint64 seq, bool paid);
    // The value of this source's field in frame (null when not known).
    QString fieldOf(const Frame &frame) const;
    // Answers now when the frame is on the disk, else once it is.
    void replyWhenOnDisk(qint64 seq, const Reply &reply, const QByteArray &bytes);
    // The journal did not keep these frames: their values go, unanswered.
    static void dropNotKept(const QSet<qint64> &seqs);
    static void watchJournal();

    // Queues this source's field of a frame; false when it was dropped.
    bool appendField(const QVector<QString> &fields);
    // Queues the fields of a frame from host on every source of the device;
    // false when any of them dropped its value.
    bool keepFrame(const QString &host, const QVector<QString> &fields, qint64 seq);
    // Whether a reply is held back now: the queue is at its cache limit or
    // at replyHoldBytes.
    bool holdsReplies() const;
    // Whether a reply held back may be paid as far as this source goes.
    bool hasRoom() const;
    // Answers the oldest host held back on the device, still there, when
    // every source of the device has room; one host at most.
    void payHeldReply();
    bool isWaiting(const QString &host) const;
    void holdBack(const QString &host, const Reply &reply, qint64 seq);
    void syncMarkers(MkFrameCutter &cutter) const;
    void countDroppedFrames(MkFrameCutter &cutter);
    // Counts one second of drops, and logs them when it ends.
    void countingSecond();
    void endSecond();
    // Logs what was dropped since the last line.
    void tellDrops();
    static void tellAllDrops();

    qint64 m_queuedBytes = 0;
    // The value the last update took, for giveBack.
    QString m_takenValue;
    FrameRef m_takenFrame;
    // The document being opened that attaches this source once whole.
    MkDeviceLoad *m_load = nullptr;
    // Values this source used while a host was held back on the device,
    // since the last reply paid: the room it made.
    int m_usedSincePaid = 0;
    // What this second dropped: values for a full queue, values of hosts
    // that did not wait for their reply, values too long, frames without an
    // end, replies for a peer that does not read them.
    int m_droppedValues = 0;
    int m_unwaitedValues = 0;
    // The hosts of those values, the first maxNamedHosts of them.
    QStringList m_unwaitedHosts;
    int m_longValues = 0;
    int m_droppedFrames = 0;
    int m_unsentReplies = 0;
    // The source's name as the drop line gives it, taken while it counts.
    QString m_dropName;
    // Whether the field of the frame being received was queued here.
    bool m_lastKept = false;
    // Hosts whose reply is held back, oldest first, each once.
    QList<Waiting> m_waiting;
    std::unique_ptr<QTimer> m_secondTimer;
    // Lives as long as the source: a slice due after it went does nothing.
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};

#endif // MKIOSOURCE_H
