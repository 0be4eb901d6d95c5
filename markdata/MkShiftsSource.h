#ifndef MKSHIFTSSOURCE_H
#define MKSHIFTSSOURCE_H

#include "MkAbstractDataSource.h"

#include <QList>
#include <QStringList>
#include <QTime>

// The name of the work shift in force now. A shift runs from its start minute
// until the next shift starts; the last shift of the day runs on past
// midnight. The table is kept sorted by start time.
class MKMARKDATAMANAGER_EXPORT MkShiftsSource : public MkAbstractDataSource
{
public:
    struct MKMARKDATAMANAGER_EXPORT Shifts
    {
        QTime start;
        QString name;

        bool operator==(const Shifts &other) const;
        bool operator!=(const Shifts &other) const;
    };

    MkShiftsSource();
    MkShiftsSource(const MkShiftsSource &other) = default;
    MkShiftsSource &operator=(const MkShiftsSource &other) = default;
    ~MkShiftsSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    const QString &getRule() override;

    // False when the start is no time of day (00:00 to 23:59) or a shift
    // already starts in the same minute.
    bool addItem(const Shifts &shift);
    // False for an index out of range, a start that is no time of day or a
    // start minute taken by another shift.
    bool setItem(const int &index, const Shifts &shift);
    void removeItem(const int &index);
    // A null start and an empty name for an index out of range.
    Shifts getItem(const int &index) const;
    // "[hh:mm]-name" per shift.
    QStringList getList();

    QList<Shifts> getShifts() const;
    void setShifts(const QList<Shifts> &shifts);

private:
    void sortShifts();
    bool startTaken(const QTime &start, int except) const;

    QList<Shifts> m_shifts;
};

#endif // MKSHIFTSSOURCE_H
