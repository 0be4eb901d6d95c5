#include "MkTemplateFile.h"

#include "MkLogging.h"
#include "MkProgramFolder.h"

#include <QFile>
#include <QSaveFile>

MK_LOGGING_CATEGORY(MkTemplateFile)

QString MkTemplateFile::ensure(const QString &fileName, const QString &factoryResource)
{
    const QString path = MkProgramFolder::filePath(fileName);
    if (!QFile::exists(path)) {
        if (QFile::copy(factoryResource, path)) {
            QFile::setPermissions(path, QFile::ReadUser | QFile::WriteUser);
            qCInfo(lcMk) << "template file restored from factory copy:" << path;
        } else {
            qCWarning(lcMk) << "cannot restore template file" << path;
        }
    }
    return path;
}

bool MkTemplateFile::write(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcMk) << "cannot write template file" << path << file.errorString();
        return false;
    }
    file.write(content);
    if (!file.commit()) {
        qCWarning(lcMk) << "cannot write template file" << path << file.errorString();
        return false;
    }
    return true;
}
