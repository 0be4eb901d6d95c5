#ifndef MKTEMPLATEFILE_H
#define MKTEMPLATEFILE_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The shared template files of the date and time sources in the program
// folder, readable and writable by their owner only: restored from their
// factory copy when missing, and replaced whole on save so a failed write
// never leaves half a file.
class MKMARKDATAMANAGER_EXPORT MkTemplateFile
{
public:
    // False with the reason when the file was not replaced.
    static bool write(const QString &path, const QByteArray &content, QString *error = nullptr);
    // Reads fileName with read (false: unreadable or damaged). A damaged
    // file is kept beside it as fileName + ".bad" (replacing an older one)
    // and the factory copy takes its place; when even that is not read, the
    // factory copy is read itself. Either way the damage is reported.
    static void load(const QString &fileName, const QString &factoryResource,
                     const std::function<bool(const QString &path)> &read);

    // Who is told of a damaged file (the program shows it to the operator):
    // its name, and whether it was kept as name + ".bad" with the factory
    // copy in its place. Nobody until set.
    using DamageReport = std::function<void(const QString &fileName, bool keptAside)>;
    static void setDamageReport(const DamageReport &report);

private:
    // Copies the factory resource to fileName (in the program folder) when no
    // file is there. The full path.
    static QString ensure(const QString &fileName, const QString &factoryResource);
    // Keeps a damaged file as path + ".bad" and restores the factory copy in
    // its place; false when it could not be put aside.
    static bool putAside(const QString &path, const QString &factoryResource);

private:
    MkTemplateFile() = delete;
};

#endif // MKTEMPLATEFILE_H
