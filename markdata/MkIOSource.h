#ifndef MKIOSOURCE_H
#define MKIOSOURCE_H

#include "MkAbstractDataSource.h"
#include "MkFrameCutter.h"

#include <QStringList>
#include <QVector>

#include <functional>

template <typename Key>
class MkDeviceRegistry;

// A source fed by a device. The bytes received on each connection are cut
// into frames between a start and an end of frame (MkFrameCutter, one per
// connection or port), each frame is split into fields at the separator, and
// every source sharing the device queues the field at its homolog number.
// Each frame is answered with the reply command, held back while the queue of
// the reading source is at its cache limit; a frame equal to the clear
// command empties the queues. `update` takes the oldest queued value;
// `giveBack` puts it back at the head (its reply, if one was due, has gone).
//
// Sources naming the same device share it: the first opens and reads it (the
// reader), the others receive its frames (sharers). The device classes keep
// one registry each and implement attaching and detaching on it.
class MKMARKDATAMANAGER_EXPORT MkIOSource : public MkAbstractDataSource
{
public:
    // Bounds on what a device can make a source hold; more is dropped.
    static constexpr int maxQueuedValues = 1000000;
    static constexpr qint64 maxQueuedChars = 32 * 1024 * 1024; // 64 MiB as UTF-16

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
    virtual bool isOpen() const = 0;
    virtual void removeSource() = 0;
    virtual void insertData(QVector<QString> fields) = 0;
    virtual void cleanUp();
    // The value the last update took goes back to the head of the queue.
    void giveBack() override;
    bool isCounting() const override;
    // Also the values waiting.
    bool takePlace(const MkAbstractDataSource &other) override;
    virtual QString getErrorString() const;
    virtual void setErrorString(const QString &error);

    int getCacheNum() const;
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
        QStringList queue;
    };
    // Reads the whole record and refuses a damaged one (stream left corrupt).
    static bool readIoRecord(QDataStream &stream, IoRecord &record);
    void applyIoRecord(const IoRecord &record);

    // The receiving steps of the reading source for bytes read from one
    // connection, cut by that connection's cutter; reply sends the
    // immediate reply on its device.
    void receive(MkFrameCutter &cutter, const QByteArray &bytes,
                 const std::function<void(const QString &)> &reply);
    // Takes the oldest value into the text; true when a held-back reply is due.
    bool takeValue();
    // getNext of every device source: the oldest value or the type name.
    const QString &peekValue();

    // What each source of a key does with one frame, and with the clear command.
    static void queueFields(const QList<MkIOSource *> &group, const QVector<QString> &fields);
    static void clearQueues(const QList<MkIOSource *> &group);

    int m_homologNo = 1;
    QString m_instanceNo;
    QString m_sop;
    QString m_eop;
    QString m_separate;
    QString m_replyCmd;
    QString m_clearCmd;
    int m_cacheNum = 256;
    QStringList m_queue;
    bool m_isReadData = false;
    bool m_isHeldBack = false;
    // The last update took a value from the queue (the text holds it).
    bool m_valueTaken = false;
    // The source's own connection: the port, the client connection or the
    // datagram socket it reads (a listener keeps one per accepted client).
    MkFrameCutter m_cutter;
    QString m_errorString;

private:
    void appendField(const QVector<QString> &fields);
    void syncMarkers(MkFrameCutter &cutter) const;

    qint64 m_queuedChars = 0;
    bool m_queueOverflow = false;
};

#endif // MKIOSOURCE_H
