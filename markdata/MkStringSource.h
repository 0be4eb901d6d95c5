/*
 * Declares the fixed-text source: copyable by default, cloned through its copy constructor,
 * reporting the type "Text", and given its value through setText.
 */
#ifndef MKSTRINGSOURCE_H
#define MKSTRINGSOURCE_H

#include "MkAbstractDataSource.h"

// A fixed text.
class MKMARKDATAMANAGER_EXPORT MkStringSource : public MkAbstractDataSource
{
public:
    MkStringSource();
    MkStringSource(const MkStringSource &other) = default;
    MkStringSource &operator=(const MkStringSource &other) = default;
    ~MkStringSource() override;

    MkAbstractDataSource *clone() override;
    QString getType() const override;
    const QString &getRule() override;

    void setText(const QString &text);
};

#endif // MKSTRINGSOURCE_H
