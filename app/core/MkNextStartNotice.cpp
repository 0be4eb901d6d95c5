#include "MkNextStartNotice.h"

#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

MK_LOGGING_CATEGORY(MkNextStartNotice)

namespace {
const char CountsGroup[] = "CountsNotStored";
} // namespace

QString MkNextStartNotice::filePath()
{
    return MkProgramFolder::filePath(QStringLiteral("Notices.ini"));
}

void MkNextStartNotice::countsNotStored(const QString &jobFile, const QStringList &items, const QString &reason)
{
    QSettings notices(filePath(), QSettings::IniFormat);
    notices.beginGroup(QLatin1String(CountsGroup));
    notices.setValue(QStringLiteral("File"), jobFile);
    notices.setValue(QStringLiteral("Items"), items);
    notices.setValue(QStringLiteral("Reason"), reason);
    notices.endGroup();
    notices.sync();
    if (notices.status() != QSettings::NoError)
        qCWarning(lcMk) << "the notice for the next start was not kept in" << filePath();
}

void MkNextStartNotice::postKept()
{
    if (!QFile::exists(filePath()))
        return;
    {
        QSettings notices(filePath(), QSettings::IniFormat);
        if (notices.childGroups().contains(QLatin1String(CountsGroup))) {
            notices.beginGroup(QLatin1String(CountsGroup));
            const QString file = QDir::toNativeSeparators(notices.value(QStringLiteral("File")).toString());
            const QStringList items = notices.value(QStringLiteral("Items")).toStringList();
            const QString reason = notices.value(QStringLiteral("Reason")).toString();
            notices.endGroup();
            if (items.isEmpty())
                MkOperatorNotice::post([file, reason] {
                    return tr("When the program last closed, the numbers of the job file %1 could not be stored "
                              "(%2): its next mark may repeat numbers already marked.")
                        .arg(file, reason);
                });
            else
                MkOperatorNotice::post([file, items] {
                    return tr("When the program last closed, the job file %1 could not take where the numbers of "
                              "%2 stood: its next mark may repeat numbers already marked.")
                        .arg(file, items.join(QStringLiteral(", ")));
                });
        }
    }
    if (!QFile::remove(filePath()))
        qCWarning(lcMk) << "the notices of the last closing stay in" << filePath();
}
