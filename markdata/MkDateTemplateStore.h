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
    // Restores the file from its factory copy when missing and reads it. A
    // damaged file, or one without templates, is kept as "date.bad" and the
    // factory copy replaces it; the store always ends with templates. The
    // names are what the file holds, whatever the interface's language: a
    // file made anew names the months as the factory copy does (English).
    void load();
    // False with the reason when the file was not written.
    bool save(QString *error = nullptr) const;

    QVector<MkDateSource::DateTemplate> templates;
    QMap<QString, QString> fieldMap;

private:
    // False when the file cannot be read, is damaged or has no template.
    bool read(const QString &path);
};

#endif // MKDATETEMPLATESTORE_H
