#ifndef MKDATESOURCE_H
#define MKDATESOURCE_H

#include "MkAbstractDataSource.h"

#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

class MkDateTemplateStore;

// Today's date, shifted by days, months and years, printed through one of the
// date templates. The templates and the month and weekday names are shared
// through the "date" file in the program folder; each source keeps its own
// copy in its record.
class MKMARKDATAMANAGER_EXPORT MkDateSource : public MkAbstractDataSource
{
public:
    // One piece per entry: the value of fieldCodes[i] followed by texts[i].
    // Field codes: 0 "yyyy", 1 "yy", 2 month number, 3 month name, 4 day,
    // 5 weekday name, 6 nothing. Usable only when both have the same length.
    struct MKMARKDATAMANAGER_EXPORT DateTemplate
    {
        QVector<int> fieldCodes;
        QVector<QString> texts;

        bool operator==(const DateTemplate &other) const;
        bool operator!=(const DateTemplate &other) const { return !(*this == other); }
    };

    MkDateSource();
    MkDateSource(const MkDateSource &other);
    MkDateSource &operator=(const MkDateSource &other);
    ~MkDateSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    const QString &getRule() override;

    bool getIsLeadingZero() const;
    void setIsLeadingZero(const bool &isLeadingZero);
    int getIndex() const;
    void setIndex(const int &index);
    int getDeviationYears() const;
    void setDeviationYears(const int &years);
    int getDeviationMonths() const;
    void setDeviationMonths(const int &months);
    int getDeviationDays() const;
    void setDeviationDays(const int &days);

    QVector<DateTemplate> &getVecDateTemplate();
    void setVecDateTemplate(const QVector<DateTemplate> &templates);
    QMap<QString, QString> &getQmapField();
    void setQmapField(const QMap<QString, QString> &fieldMap);

    // An empty template when index is out of range.
    DateTemplate getDateTemplate(const int &index) const;
    bool setDateTemplate(const int &index, const DateTemplate &dateTemplate);

    // One readable line per usable template.
    QStringList getStringList() const;

    QString GetENMonth(const int &month) const;
    QString GetWeekField(const int &weekday) const;

    // Makes this source's templates and names the shared ones and writes the
    // file; false with the reason when the file was not written.
    bool saveFieldAndTemplate(QString *error = nullptr);

private:
    QSharedPointer<MkDateTemplateStore> m_store;
    bool m_isLeadingZero = false;
    QMap<QString, QString> m_fieldMap;
    QVector<DateTemplate> m_templates;
    int m_index = 0;
    int m_deviationYears = 0;
    int m_deviationMonths = 0;
    int m_deviationDays = 0;
};

MKMARKDATAMANAGER_EXPORT QDataStream &operator<<(QDataStream &stream, const MkDateSource::DateTemplate &dateTemplate);
MKMARKDATAMANAGER_EXPORT QDataStream &operator>>(QDataStream &stream, MkDateSource::DateTemplate &dateTemplate);

#endif // MKDATESOURCE_H
