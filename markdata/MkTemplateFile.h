#ifndef MKTEMPLATEFILE_H
#define MKTEMPLATEFILE_H

#include <QByteArray>
#include <QString>

#include <functional>

// The shared template files of the date and time sources in the program
// folder: restored from their factory copy when missing, and replaced whole
// on save so a failed write never leaves half a file.
class MkTemplateFile
{
public:
    static bool write(const QString &path, const QByteArray &content);
    // Reads fileName with read (false: unreadable or damaged). A damaged
    // file is kept beside it as fileName + ".bad" (replacing an older one)
    // and the factory copy takes its place; when even that is not read, the
    // factory copy is read itself.
    static void load(const QString &fileName, const QString &factoryResource,
                     const std::function<bool(const QString &path)> &read);

private:
    // Copies the factory resource to fileName (in the program folder) when no
    // file is there, readable and writable by the user. The full path.
    static QString ensure(const QString &fileName, const QString &factoryResource);
    static bool replaceDamaged(const QString &path, const QString &factoryResource);

private:
    MkTemplateFile() = delete;
};

#endif // MKTEMPLATEFILE_H
