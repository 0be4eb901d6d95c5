#ifndef MKLINESOURCE_H
#define MKLINESOURCE_H

#include "MkAbstractDataSource.h"

// A line break between the parts of a multi-line variable text.
class MKMARKDATAMANAGER_EXPORT MkLineSource : public MkAbstractDataSource
{
public:
    MkLineSource();
    MkLineSource(const MkLineSource &other) = default;
    MkLineSource &operator=(const MkLineSource &other) = default;
    ~MkLineSource() override;

    MkAbstractDataSource *clone() override;
    QString getType() const override;
    const QString &getRule() override;
};

#endif // MKLINESOURCE_H
