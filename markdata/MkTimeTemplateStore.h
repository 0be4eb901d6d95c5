#ifndef MKTIMETEMPLATESTORE_H
#define MKTIMETEMPLATESTORE_H

#include "MkTimeSource.h"

#include <QSharedPointer>
#include <QVector>

// The time templates shared by all time sources, with the AM and PM texts of
// the "time" file. It lives while any time source holds it.
class MkTimeTemplateStore
{
public:
    static QSharedPointer<MkTimeTemplateStore> instance();

    static QString fileName();
    // Restores the file from its factory copy when missing and reads it. A
    // damaged file, or one without templates, is kept as "time.bad" and the
    // factory copy replaces it; the store always ends with templates.
    void load();
    // Writes the file; AM and PM texts never read from a file are written as
    // the factory "AM" and "PM".
    // False with the reason when the file was not written.
    bool save(QString *error = nullptr) const;

    QVector<MkTimeSource::TimeTemplate> templates;
    QString am;
    QString pm;

private:
    // False when the file cannot be read, is damaged or has no template.
    bool read(const QString &path);
};

#endif // MKTIMETEMPLATESTORE_H
