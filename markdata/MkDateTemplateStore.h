#ifndef MKDATETEMPLATESTORE_H
#define MKDATETEMPLATESTORE_H

#include "MkDateSource.h"

#include <QMap>
#include <QSharedPointer>
#include <QVector>

// The date templates and names shared by all date sources, mirrored in the
// "date" file. It lives while any date source holds it.
class MkDateTemplateStore
{
public:
    static QSharedPointer<MkDateTemplateStore> instance();

    static QString fileName();
    // Restores the file from its factory copy when missing and reads it; a
    // file that cannot be read or is damaged leaves the store as it was.
    void load();
    bool save() const;

    QVector<MkDateSource::DateTemplate> templates;
    QMap<QString, QString> fieldMap;
};

#endif // MKDATETEMPLATESTORE_H
