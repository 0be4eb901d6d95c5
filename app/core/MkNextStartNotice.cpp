#include "MkNextStartNotice.h"

#include "MkDrawEngineLib.h"
#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

MK_LOGGING_CATEGORY(MkNextStartNotice)

namespace {
const char CountsGroup[] = "CountsNotStored";

const char *const causeKeys[] = {"", "NotWritten", "ChangedOutside", "Gone", "Unreadable"};

QString causeKey(MkNextStartNotice::Cause cause)
{
    return QLatin1String(causeKeys[int(cause)]);
}

MkNextStartNotice::Cause causeOf(const QString &key)
{
    for (int i = 1; i < int(sizeof causeKeys / sizeof *causeKeys); ++i) {
        if (key == QLatin1String(causeKeys[i]))
            return MkNextStartNotice::Cause(i);
    }
    return MkNextStartNotice::Cause::None;
}

QString cut(const QString &text, int chars)
{
    return text.left(chars);
}

// What the notices file says of the last closing; the named sources at most.
struct Kept
{
    MkNextStartNotice::Closing closing;
    int more = 0;
};

Kept read(QSettings &notices)
{
    Kept kept;
    MkNextStartNotice::Closing &closing = kept.closing;
    notices.beginGroup(QLatin1String(CountsGroup));
    closing.jobFile = cut(notices.value(QStringLiteral("File")).toString(), MkNextStartNotice::maxPathChars);
    closing.changesLost = notices.value(QStringLiteral("ChangesLost")).toBool();
    closing.cause = causeOf(notices.value(QStringLiteral("Cause")).toString());
    closing.reason = cut(notices.value(QStringLiteral("Reason")).toString(), MkNextStartNotice::maxTextChars);
    const int named = qBound(0, notices.beginReadArray(QStringLiteral("Lost")), MkNextStartNotice::maxNamed);
    for (int i = 0; i < named; ++i) {
        notices.setArrayIndex(i);
        MkNextStartNotice::Lost lost;
        lost.item = notices.value(QStringLiteral("Item")).toInt();
        lost.type = cut(notices.value(QStringLiteral("Type")).toString(), MkNextStartNotice::maxTextChars);
        lost.source = cut(notices.value(QStringLiteral("Source")).toString(), MkNextStartNotice::maxTextChars);
        lost.values = qMax(-1, notices.value(QStringLiteral("Values"), -1).toInt());
        closing.lost << lost;
    }
    notices.endArray();
    kept.more = qMax(0, notices.value(QStringLiteral("More")).toInt());
    notices.endGroup();
    return kept;
}
} // namespace

QString MkNextStartNotice::filePath()
{
    return MkProgramFolder::filePath(QStringLiteral("Notices.ini"));
}

void MkNextStartNotice::notStoredAtClosing(const Closing &closing)
{
    QSettings notices(filePath(), QSettings::IniFormat);
    notices.remove(QLatin1String(CountsGroup));
    notices.beginGroup(QLatin1String(CountsGroup));
    notices.setValue(QStringLiteral("File"), cut(closing.jobFile, maxPathChars));
    notices.setValue(QStringLiteral("ChangesLost"), closing.changesLost);
    notices.setValue(QStringLiteral("Cause"), causeKey(closing.cause));
    notices.setValue(QStringLiteral("Reason"), cut(closing.reason, maxTextChars));
    const int named = qMin(closing.lost.size(), maxNamed);
    notices.beginWriteArray(QStringLiteral("Lost"), named);
    for (int i = 0; i < named; ++i) {
        const Lost &lost = closing.lost.at(i);
        notices.setArrayIndex(i);
        notices.setValue(QStringLiteral("Item"), lost.item);
        notices.setValue(QStringLiteral("Type"), cut(lost.type, maxTextChars));
        notices.setValue(QStringLiteral("Source"), cut(lost.source, maxTextChars));
        notices.setValue(QStringLiteral("Values"), lost.values);
    }
    notices.endArray();
    notices.setValue(QStringLiteral("More"), closing.lost.size() - named);
    notices.endGroup();
    notices.sync();
    if (notices.status() != QSettings::NoError)
        qCWarning(lcMk) << "the notice for the next start was not kept in" << filePath();
}

void MkNextStartNotice::postKept()
{
    const QFileInfo file(filePath());
    if (!file.exists())
        return;
    if (!file.isFile() || file.size() > maxFileBytes) {
        // Not what the program writes: reading it could hold the start.
        const QString aside = filePath() + QStringLiteral(".bad");
        QFile::remove(aside);
        const bool kept = QFile::rename(filePath(), aside);
        const QString what = file.isFile() ? QStringLiteral("%1 bytes, more than the program writes (%2)")
                                                 .arg(file.size())
                                                 .arg(maxFileBytes)
                                           : QStringLiteral("not a regular file");
        qCWarning(lcMk).noquote() << QStringLiteral("%1 is not read: %2; %3")
                                         .arg(filePath(), what,
                                              kept ? QStringLiteral("kept as ") + aside
                                                   : QStringLiteral("it cannot be kept aside and stays"));
        return;
    }
    {
        QSettings notices(filePath(), QSettings::IniFormat);
        if (notices.childGroups().contains(QLatin1String(CountsGroup))) {
            const Kept kept = read(notices);
            MkOperatorNotice::post([kept] {
                const Closing &closing = kept.closing;
                const QString file = QDir::toNativeSeparators(closing.jobFile);
                QString why;
                switch (closing.cause) {
                case Cause::None:
                    break;
                case Cause::NotWritten:
                    why = closing.reason;
                    break;
                case Cause::ChangedOutside:
                    why = tr("the file was changed outside the program");
                    break;
                case Cause::Gone:
                    why = tr("the file was removed outside the program");
                    break;
                case Cause::Unreadable:
                    why = tr("the file cannot be read (%1)").arg(closing.reason);
                    break;
                }
                QStringList words;
                if (closing.changesLost) {
                    words << tr("When the program last closed, the job file %1 could not be saved: its changes "
                                "since it was last saved are lost.")
                                 .arg(file);
                    if (closing.cause != Cause::None)
                        words << tr("Where its numbers and device values stood could not be stored either: %1.")
                                     .arg(why);
                    else if (!closing.lost.isEmpty())
                        words << tr("It could not take where some of its texts stood.");
                    else
                        words << tr("Where its numbers and device values stood was stored.");
                } else if (closing.cause != Cause::None) {
                    words << tr("When the program last closed, where the numbers and device values of the job file "
                                "%1 stood could not be stored: %2.")
                                 .arg(file, why);
                } else {
                    words << tr("When the program last closed, the job file %1 could not take where some of its "
                                "texts stood.")
                                 .arg(file);
                }
                QStringList values;
                QStringList numbers;
                for (const Lost &lost : closing.lost) {
                    const QString item = tr("item %1 of the object list (%2)")
                                             .arg(lost.item)
                                             .arg(ShapeTypeDisplayName(lost.type));
                    if (lost.values < 0)
                        numbers << tr("%1, %2").arg(item, lost.source);
                    else if (lost.values == 1)
                        values << tr("%1, %2: 1 value").arg(item, lost.source);
                    else
                        values << tr("%1, %2: %3 values").arg(item, lost.source).arg(lost.values);
                }
                if (!values.isEmpty())
                    words << tr("Values received from devices and answered \"ok\" were lost: %1.")
                                 .arg(values.join(QStringLiteral("; ")));
                if (!numbers.isEmpty())
                    words << tr("Its next mark may repeat numbers already marked: %1.")
                                 .arg(numbers.join(QStringLiteral("; ")));
                if (kept.more == 1)
                    words << tr("One more is not named.");
                else if (kept.more > 1)
                    words << tr("%1 more are not named.").arg(kept.more);
                return words.join(QLatin1Char(' '));
            });
        }
    }
    if (!QFile::remove(filePath()))
        qCWarning(lcMk) << "the notices of the last closing stay in" << filePath();
}
