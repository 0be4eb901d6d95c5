#ifndef MKTIMESOURCE_H
#define MKTIMESOURCE_H

#include "MkAbstractDataSource.h"

#include <QSharedPointer>
#include <QStringList>
#include <QVector>

class MkTimeTemplateStore;

// The time of day, shifted by hours, minutes and seconds, printed through one
// of the time templates. The templates are shared through the "time" file in
// the program folder; each source keeps its own copy in its record.
class MKMARKDATAMANAGER_EXPORT MkTimeSource : public MkAbstractDataSource
{
public:
    // One piece per entry: the value of fieldCodes[i] followed by texts[i].
    // Field codes: 0 hour of 24, 1 hour of 12, 2 minute, 3 second, 4 AM/PM
    // text, 5 nothing. Usable only when both have the same length.
    struct MKMARKDATAMANAGER_EXPORT TimeTemplate
    {
        QVector<int> fieldCodes;
        QVector<QString> texts;

        bool operator==(const TimeTemplate &other) const;
        bool operator!=(const TimeTemplate &other) const { return !(*this == other); }
    };

    MkTimeSource();
    MkTimeSource(const MkTimeSource &other);
    MkTimeSource &operator=(const MkTimeSource &other);
    ~MkTimeSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    const QString &getRule() override;

    bool isLeadingZero() const;
    void setIsLeadingZero(const bool &isLeadingZero);
    QString getAm() const;
    void setAm(const QString &am);
    QString getPm() const;
    void setPm(const QString &pm);
    quint32 getIndex() const;
    void setIndex(const quint32 &index);
    int getDeviationHours() const;
    void setDeviationHours(const int &hours);
    int getDeviationMinutes() const;
    void setDeviationMinutes(const int &minutes);
    int getDeviationSeconds() const;
    void setDeviationSeconds(const int &seconds);

    QVector<TimeTemplate> &getListTimeTemplate();
    void setListTimeTemplate(const QVector<TimeTemplate> &templates);
    // An empty template when index is out of range.
    TimeTemplate getTimeTemplate(const quint32 &index) const;
    bool setTimeTemplate(const quint32 &index, const TimeTemplate &timeTemplate);

    // One readable line per usable template.
    QStringList getStringList() const;

    // Makes this source's templates the shared ones and writes the file;
    // false with the reason when the file was not written.
    bool saveTemplate(QString *error = nullptr);

private:
    QString LeadingZero(const int &number) const;

    QSharedPointer<MkTimeTemplateStore> m_store;
    bool m_isLeadingZero = false;
    QString m_am;
    QString m_pm;
    QVector<TimeTemplate> m_templates;
    quint32 m_index = 0;
    int m_deviationHours = 0;
    int m_deviationMinutes = 0;
    int m_deviationSeconds = 0;
};

MKMARKDATAMANAGER_EXPORT QDataStream &operator<<(QDataStream &stream, const MkTimeSource::TimeTemplate &timeTemplate);
MKMARKDATAMANAGER_EXPORT QDataStream &operator>>(QDataStream &stream, MkTimeSource::TimeTemplate &timeTemplate);

#endif // MKTIMESOURCE_H
