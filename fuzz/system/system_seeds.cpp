// Writes System files in the data-stream form, as the users page leaves them
// after permissions were changed, as seeds for fuzz_system, into the folder
// given as argument.
#include "MkAppFuzzSetup.h"
#include "MkAccountType.h"
#include "MkPermissionTable.h"
#include "MkSystemFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    mkAppFuzzSetup("system_seeds");
    const QStringList ids = MkPermissionTable::allFunctionIds();
    {
        QSettings settings(MkSystemFile::path(), MkSystemFile::format());
        for (int n = 0; n < ids.size(); ++n) {
            QVariantMap entry;
            for (int type = 0; type < MkAccountType::Count; ++type) {
                const bool enabled = type == 0 || (n + type) % 3 == 0;
                entry.insert(MkAccountType::column(type), enabled ? QStringLiteral("1") : QStringLiteral("0"));
            }
            settings.setValue(ids.at(n), entry);
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return 1;
    }
    QFile::remove(out.filePath(QStringLiteral("seed-System-stream")));
    const bool ok = QFile::copy(MkSystemFile::path(), out.filePath(QStringLiteral("seed-System-stream")));
    return ok ? 0 : 1;
}
