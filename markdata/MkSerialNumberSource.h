#ifndef MKSERIALNUMBERSOURCE_H
#define MKSERIALNUMBERSOURCE_H

#include "MkAbstractDataSource.h"

// A counter from begin to end in steps of the increment, printed in decimal or
// hexadecimal, optionally zero-padded to the width of end, each number used for
// `repeat` consecutive marks. Past the end it stays on the last number, or
// starts again at begin when it loops.
class MKMARKDATAMANAGER_EXPORT MkSerialNumberSource : public MkAbstractDataSource
{
public:
    enum sys : qint32 {
        Decimal = 0,
        HexLower = 1,
        HexUpper = 2
    };

    MkSerialNumberSource();
    MkSerialNumberSource(const MkSerialNumberSource &other) = default;
    MkSerialNumberSource &operator=(const MkSerialNumberSource &other) = default;
    ~MkSerialNumberSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    void giveBack() override;
    QString getType() const override;
    const QString &getRule() override;
    bool isCounting() const override;
    bool takePlace(const MkAbstractDataSource &other) override;

    quint64 getBegin() const;
    void setBegin(const quint64 &begin);
    quint64 getEnd() const;
    void setEnd(const quint64 &end);
    bool getIsLeadingZero() const;
    void setIsLeadingZero(const bool &isLeadingZero);
    sys getSys() const;
    void setSys(const sys &radix);
    quint32 getRepeat() const;
    // 0 counts as 1.
    void setRepeat(const quint32 &repeat);
    // The last update took the number the source stays at from now on (it
    // does not loop), which the update before did not: every later update
    // repeats it. False again once given back.
    bool reachedEnd() const;

private:
    // Moves current on after a mark, as repeat, end and loop say.
    void advance();

    qint64 m_begin = 1;
    qint64 m_end = 100;
    bool m_isLeadingZero = false;
    sys m_sys = Decimal;
    quint32 m_repeat = 1;
    quint32 m_repeatLeft = 1;
    // The marks left on the number before the last update.
    quint32 m_takenRepeatLeft = 1;
    // The last update took the number the source stays at; as it was before
    // that update; whether that update brought it there.
    bool m_atEnd = false;
    bool m_takenAtEnd = false;
    bool m_reachedEnd = false;
};

#endif // MKSERIALNUMBERSOURCE_H
