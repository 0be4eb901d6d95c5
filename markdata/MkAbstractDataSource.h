#ifndef MKABSTRACTDATASOURCE_H
#define MKABSTRACTDATASOURCE_H

#include "MkMarkDataManagerGlobal.h"

#include <QString>

class QDataStream;

// One source of variable text. `update` produces the value for a mark and
// advances the source; `getNext` previews that value without advancing.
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
    virtual QString getType() const = 0;

    virtual quint64 getCurrent() const;
    virtual void setCurrent(const quint64 &current);
    virtual quint64 getIncrement() const;
    virtual void setIncrement(const quint64 &increment);
    virtual void setIsLoop(bool isLoop);

    // Rewrites the short description shown next to the type and returns it.
    virtual const QString &getRule() = 0;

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

    QString m_text;
    quint64 m_current = 1;
    quint64 m_increment = 1;
    bool m_isLoop = false;
    QString m_rule;
};

#endif // MKABSTRACTDATASOURCE_H
