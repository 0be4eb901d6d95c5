#ifndef MKABSTRACTDATASOURCE_H
#define MKABSTRACTDATASOURCE_H

#include "MkMarkDataManagerGlobal.h"

#include <QString>

class QDataStream;

// One source of variable text. `update` produces the value for a mark and
// advances the source; `getNext` previews that value without advancing;
// `giveBack` undoes the last `update` for a mark that was never sent; `keep`
// says the mark went out.
// Every source writes this base record (text, current, increment, isLoop)
// ahead of its own fields, and names its type so a variable text can re-create
// it from a stream.
class MKMARKDATAMANAGER_EXPORT MkAbstractDataSource
{
public:
    MkAbstractDataSource();
    MkAbstractDataSource(const MkAbstractDataSource &other) = default;
    MkAbstractDataSource &operator=(const MkAbstractDataSource &other) = default;
    virtual ~MkAbstractDataSource();

    // A new heap copy with every setting; the caller owns it.
    virtual MkAbstractDataSource *clone() = 0;

    virtual void save(QDataStream &stream) const;
    // Reads what save wrote; false (and nothing changed) when the stream failed.
    virtual bool load(QDataStream &stream);

    virtual const QString &update();
    virtual const QString &getNext();
    // Gives back what the last update took, so that the next update produces
    // its value again: a mark refused or stopped before anything was sent
    // uses no number. Nothing without an update since the last give-back;
    // a source that takes nothing (date, time, shift, operator input) keeps
    // what it holds.
    virtual void giveBack();
    // The mark that took the last update's value went out: it is used, and
    // giveBack no longer gives it back. A device source answers a host whose
    // reply it held back, once the value is kept (MkIOSource).
    virtual void keep();
    // The value the next update takes from a device's queue (one a refused
    // mark gave back stands first); false for a source that takes none, or
    // whose queue is empty.
    virtual bool nextDeviceValue(QString *value) const;
    // Drops value where giveBack put it (the head of a device's queue), so
    // that the next update takes the value behind it; false, with nothing
    // changed, when value is not there.
    virtual bool setAsideValue(const QString &value);
    virtual QString getType() const = 0;

    virtual quint64 getCurrent() const;
    virtual void setCurrent(const quint64 &current);
    virtual quint64 getIncrement() const;
    virtual void setIncrement(const quint64 &increment);
    virtual void setIsLoop(bool isLoop);

    // Whether marking moves the source on to values that must never come
    // again (a serial number, the lines of a file, values from a device):
    // where it stands has to outlast a restart.
    virtual bool isCounting() const;
    // Takes over where another source of the same kind stands (what marking
    // moves on: the count, the lines read, the values waiting), none of its
    // setup; false, with nothing changed, for a source of another kind.
    virtual bool takePlace(const MkAbstractDataSource &other);
    // Whether the next update cannot give its value yet: it needs what is
    // still being read beside the screen (a workbook). False by default.
    virtual bool isWaiting();

    // Rewrites the short description shown next to the type and returns it.
    virtual const QString &getRule() = 0;
    // The source as refusals and log lines name it: its type and its rule
    // ("TcpServer 6001"); the variable-text dialog lists it as type:rule.
    QString sourceName();

    bool getIsLoop() const;
    const QString &getText() const;

protected:
    // The base record, read whole before a loading source changes anything.
    struct Record
    {
        QString text;
        quint64 current = 1;
        quint64 increment = 1;
        bool isLoop = false;
    };
    static bool readRecord(QDataStream &stream, Record &record);
    void applyRecord(const Record &record);
    // Keeps what update is about to advance (text and current) for giveBack.
    void keepTaken();
    // Whether an update took something that giveBack has not given back.
    bool hasTaken() const;

    QString m_text;
    quint64 m_current = 1;
    quint64 m_increment = 1;
    bool m_isLoop = false;
    QString m_rule;

private:
    bool m_taken = false;
    QString m_takenText;
    quint64 m_takenCurrent = 1;
};

#endif // MKABSTRACTDATASOURCE_H
