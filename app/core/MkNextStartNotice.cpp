/*
 * Keeps what could not be stored when the program closed in an INI file in the program folder, and
 * shows it as an operator notice at the next start. notStoredAtClosing writes the CountsNotStored
 * group in the current layout, marked by its Version key. postKept checks the file and reads the
 * group with readKept, which also understands the two earlier layouts. If tellsAnything holds,
 * postKept posts words and systemWords, then removes the file. plain and boundedNumber bound each
 * text and number read, so an edited or damaged file cannot make the notice run long.
 */
#include "MkNextStartNotice.h"

#include "MkDrawEngineLib.h"
#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"
#include "MkSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

MK_LOGGING_CATEGORY(MkNextStartNotice)

namespace {
using Closing = MkNextStartNotice::Closing;
using Cause = MkNextStartNotice::Cause;
using Lost = MkNextStartNotice::Lost;

const char CountsGroup[] = "CountsNotStored";
// The layout written now; a file without it is of an earlier version: the
// first kept File, Items (the texts named, worded) and Reason; the second
// ChangesLost, Cause, Reason and the sources lost.
const int Version = 2;
// The system's error numbers go up to a few hundred.
const int maxSystemError = 4095;

// causeKey and causeOf take a key's position in this table as the Cause value, so the order must
// follow the enum.
const char *const causeKeys[] = {"", "NotWritten", "ChangedOutside", "Gone", "Unreadable"};

QString causeKey(Cause cause)
{
    const int key = int(cause);
    // A cause value past the table is written with the empty key.
    return key < int(sizeof causeKeys / sizeof *causeKeys) ? QLatin1String(causeKeys[key]) : QString();
}

Cause causeOf(const QString &key)
{
    // An empty or missing key is None; any other key the table lacks is Unknown.
    if (key.isEmpty())
        return Cause::None;
    for (int i = 1; i < int(sizeof causeKeys / sizeof *causeKeys); ++i) {
        if (key == QLatin1String(causeKeys[i]))
            return Cause(i);
    }
    return Cause::Unknown;
}

// A text as the notice shows it: cut, one line, no control characters.
QString plain(const QString &text, int chars)
{
    // The text is cut first. Then control, format, line and paragraph separator characters become
    // spaces, and simplified folds the runs, so "a\tb\n\nc" gives "a b c".
    QString kept = text.left(chars);
    for (QChar &c : kept) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return kept.simplified();
}

// A count or a number as kept: -2 when it is none; maxNumber + 1 when past it.
qint64 boundedNumber(const QVariant &value)
{
    bool ok = false;
    // The value is read as text, so a list or any other type gives no number. E.g. " 12 " gives
    // 12, "x" gives -2, and a count above maxNumber gives maxNumber + 1.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return -2;
    return qMin(number, qint64(MkNextStartNotice::maxNumber) + 1);
}

bool isCountingType(const QString &type)
{
    return type == QLatin1String("Text") || type == QLatin1String("QRCode") || type == QLatin1String("BarCode");
}

void readLost(QSettings &notices, Closing *closing)
{
    // The array size in the file is bounded to 0..maxNamed, so a damaged size cannot make the loop
    // run long.
    const int named = qBound(0, notices.beginReadArray(QStringLiteral("Lost")), MkNextStartNotice::maxNamed);
    for (int i = 0; i < named; ++i) {
        notices.setArrayIndex(i);
        // A source the file does not hold is none.
        if (!notices.contains(QStringLiteral("Values")) && !notices.contains(QStringLiteral("Source")))
            continue;
        Lost lost;
        // A missing Values defaults to -1 and is kept: a source whose numbers may repeat, with no
        // values counted. 0, unreadable text and any number below -1 are skipped.
        const qint64 values = boundedNumber(notices.value(QStringLiteral("Values"), -1));
        // Nothing lost, or no count at all: not told.
        if (values == 0 || values < -1)
            continue;
        lost.values = int(values);
        const qint64 item = boundedNumber(notices.value(QStringLiteral("Item")));
        // A missing item, or one outside 0..maxNumber, becomes -1, which the words call a text of
        // the job.
        lost.item = item >= 0 && item <= MkNextStartNotice::maxNumber ? int(item) : -1;
        const QString type = notices.value(QStringLiteral("Type")).toString();
        // Only Text, QRCode and BarCode keep their type; any other type read shows none.
        lost.type = isCountingType(type) ? type : QString();
        lost.source = plain(notices.value(QStringLiteral("Source")).toString(), MkNextStartNotice::maxTextChars);
        closing->lost << lost;
    }
    notices.endArray();
    // The program names maxNamed at most and counts the rest in More.
    closing->more = int(qMax(qint64(0), boundedNumber(notices.value(QStringLiteral("More"), 0))));
}

Closing readKept(QSettings &notices)
{
    Closing closing;
    notices.beginGroup(QLatin1String(CountsGroup));
    closing.jobFile = plain(notices.value(QStringLiteral("File")).toString(), MkNextStartNotice::maxPathChars);
    closing.reason = plain(notices.value(QStringLiteral("Reason")).toString(), MkNextStartNotice::maxTextChars);
    // A group with none of Version, Cause and ChangesLost is of the first layout. One with Cause
    // or ChangesLost but no Version is of the second.
    if (!notices.contains(QStringLiteral("Version")) && !notices.contains(QStringLiteral("Cause"))
        && !notices.contains(QStringLiteral("ChangesLost"))) {
        // The first version: its numbers may repeat, of the texts it names
        // or of the whole job.
        closing.firstVersion = true;
        const QStringList items = notices.value(QStringLiteral("Items")).toStringList();
        for (const QString &item : items) {
            const QString text = plain(item, MkNextStartNotice::maxTextChars);
            if (text.isEmpty())
                continue;
            if (closing.texts.size() < MkNextStartNotice::maxNamed)
                closing.texts << text;
            else
                ++closing.more;
        }
        // The first layout kept only the reason text, so the error number comes from that text.
        closing.systemError = MkSystemError::number(closing.reason);
        notices.endGroup();
        return closing;
    }
    closing.cause = causeOf(notices.value(QStringLiteral("Cause")).toString());
    if (notices.contains(QStringLiteral("Version"))) {
        closing.saveFailed = notices.value(QStringLiteral("SaveFailed")).toBool();
        // Changes count as lost only when the save failed, whatever ChangesLost says.
        closing.changesLost = closing.saveFailed && notices.value(QStringLiteral("ChangesLost")).toBool();
        const qint64 error = boundedNumber(notices.value(QStringLiteral("SystemError"), 0));
        // A number outside 1..maxSystemError counts as none, and systemWords then shows the reason
        // text.
        closing.systemError = error > 0 && error <= maxSystemError ? int(error) : 0;
    } else {
        // The second version said a failed save lost the changes.
        closing.saveFailed = closing.changesLost = notices.value(QStringLiteral("ChangesLost")).toBool();
        closing.systemError = MkSystemError::number(closing.reason);
    }
    readLost(notices, &closing);
    notices.endGroup();
    return closing;
}

QString itemName(const Lost &lost)
{
    if (lost.item < 0)
        return MkNextStartNotice::tr("a text of the job");
    // Without a type, only the position in the list is named.
    if (lost.type.isEmpty())
        return MkNextStartNotice::tr("item %1 of the object list").arg(lost.item);
    return MkNextStartNotice::tr("item %1 of the object list (%2)").arg(lost.item).arg(ShapeTypeDisplayName(lost.type));
}

QString sourceName(const Lost &lost)
{
    // Example: item 3 with source "Scanner" gives "item 3 of the object list, Scanner".
    return lost.source.isEmpty() ? itemName(lost) : MkNextStartNotice::tr("%1, %2").arg(itemName(lost), lost.source);
}

// One line each source, under its heading.
QString listed(const QString &heading, const QStringList &items)
{
    // Each item goes on its own line after a bullet: "Heading\n• a\n• b".
    return heading + QStringLiteral("\n\u2022 ") + items.join(QStringLiteral("\n\u2022 "));
}

// The notice in paragraphs: what happened, one sentence a line; then each
// kind of loss with its sources listed.
QString words(const Closing &closing)
{
    // An empty path is named only as the job file.
    const QString path = QDir::toNativeSeparators(closing.jobFile);
    const QString job =
        path.isEmpty() ? MkNextStartNotice::tr("the job file") : MkNextStartNotice::tr("the job file %1").arg(path);
    QStringList happened;
    QStringList paragraphs;
    if (closing.firstVersion) {
        // As a file of the first version meant it.
        if (closing.texts.isEmpty())
            happened << MkNextStartNotice::tr("When the program last closed, the numbers of %1 could not be stored: "
                                              "its next mark may repeat numbers already marked.")
                            .arg(job);
        else
            paragraphs << listed(MkNextStartNotice::tr("When the program last closed, %1 could not take where the "
                                                       "numbers of these texts stood; its next mark may repeat "
                                                       "numbers already marked:")
                                     .arg(job),
                                 closing.texts);
    } else {
        // A failed save and a save that could not store only the numbers are worded differently.
        if (closing.saveFailed)
            happened << MkNextStartNotice::tr("When the program last closed, %1 could not be saved.").arg(job);
        else
            happened << MkNextStartNotice::tr("When the program last closed, %1 could not take where all of its "
                                              "numbers and device values stood.")
                            .arg(job);
        switch (closing.cause) {
        case Cause::ChangedOutside:
            happened << MkNextStartNotice::tr("The file was changed outside the program.");
            break;
        case Cause::Gone:
            happened << MkNextStartNotice::tr("The file was removed outside the program.");
            break;
        case Cause::Unreadable:
            happened << MkNextStartNotice::tr("The file cannot take its numbers.");
            break;
        default:
            break;
        }
        // When the file was changed or removed outside the program, the notice does not claim that
        // it holds every change.
        const bool fileElsewhere = closing.cause == Cause::ChangedOutside || closing.cause == Cause::Gone;
        if (closing.changesLost)
            happened << MkNextStartNotice::tr("The job's changes since it was last saved are lost.");
        else if (closing.saveFailed && !fileElsewhere)
            happened << MkNextStartNotice::tr("The file holds every change of the job: none was lost.");
        QStringList values;
        QStringList numbers;
        for (const Lost &lost : closing.lost) {
            // values -1 marks a source whose numbers may repeat. 1, anything above maxNumber and
            // the rest each get their own wording.
            if (lost.values < 0)
                numbers << sourceName(lost);
            else if (lost.values == 1)
                values << MkNextStartNotice::tr("%1: 1 value").arg(sourceName(lost));
            else if (lost.values > MkNextStartNotice::maxNumber)
                values << MkNextStartNotice::tr("%1: many values").arg(sourceName(lost));
            else
                values << MkNextStartNotice::tr("%1: %2 values").arg(sourceName(lost)).arg(lost.values);
        }
        if (!values.isEmpty())
            paragraphs << listed(
                MkNextStartNotice::tr("Values received from devices that the file does not hold are lost:"), values);
        if (!numbers.isEmpty())
            paragraphs << listed(MkNextStartNotice::tr("Its next mark may repeat numbers already marked:"), numbers);
        // The all-clear is given only for a failed save with no source lost, none more, and the
        // file still in place.
        if (closing.saveFailed && closing.lost.isEmpty() && closing.more == 0 && closing.cause != Cause::Gone)
            happened << MkNextStartNotice::tr("No number or device value of the job was lost.");
    }
    // The sentences of what happened form the first paragraph, one to a line.
    if (!happened.isEmpty())
        paragraphs.prepend(happened.join(QLatin1Char('\n')));
    if (closing.more == 1)
        paragraphs << MkNextStartNotice::tr("One more is not named.");
    else if (closing.more > MkNextStartNotice::maxNumber)
        paragraphs << MkNextStartNotice::tr("More are not named.");
    else if (closing.more > 1)
        paragraphs << MkNextStartNotice::tr("%1 more are not named.").arg(closing.more);
    // A blank line separates the paragraphs.
    return paragraphs.join(QStringLiteral("\n\n"));
}

// Whether the file says anything was lost, or failed.
bool tellsAnything(const Closing &closing)
{
    // A group saying only that nothing failed and nothing was lost tells nothing, so no notice is
    // posted for it.
    return closing.firstVersion || closing.saveFailed || closing.cause != Cause::None || !closing.lost.isEmpty()
        || closing.more > 0;
}

QString systemWords(const Closing &closing)
{
    // A known error number is worded by MkSystemError; otherwise the reason is shown as kept.
    return closing.systemError > 0 ? MkSystemError::text(closing.systemError) : closing.reason;
}
} // namespace

QString MkNextStartNotice::filePath()
{
    return MkProgramFolder::filePath(QStringLiteral("Notices.ini"));
}

void MkNextStartNotice::notStoredAtClosing(const Closing &closing)
{
    QSettings notices(filePath(), QSettings::IniFormat);
    // The group is removed first, so no key of an earlier closing or layout stays beside the new
    // ones.
    notices.remove(QLatin1String(CountsGroup));
    notices.beginGroup(QLatin1String(CountsGroup));
    notices.setValue(QStringLiteral("Version"), Version);
    notices.setValue(QStringLiteral("File"), closing.jobFile.left(maxPathChars));
    notices.setValue(QStringLiteral("SaveFailed"), closing.saveFailed);
    notices.setValue(QStringLiteral("ChangesLost"), closing.changesLost);
    notices.setValue(QStringLiteral("Cause"), causeKey(closing.cause));
    notices.setValue(QStringLiteral("Reason"), closing.reason.left(maxTextChars));
    notices.setValue(QStringLiteral("SystemError"), closing.systemError);
    // At most maxNamed sources are written; the rest join More together with the caller's count.
    // E.g. 25 lost, maxNamed at 20 and more 3 write 20 sources and More 8.
    const int named = qMin(closing.lost.size(), maxNamed);
    notices.beginWriteArray(QStringLiteral("Lost"), named);
    for (int i = 0; i < named; ++i) {
        const Lost &lost = closing.lost.at(i);
        notices.setArrayIndex(i);
        notices.setValue(QStringLiteral("Item"), lost.item);
        notices.setValue(QStringLiteral("Type"), lost.type.left(maxTextChars));
        notices.setValue(QStringLiteral("Source"), lost.source.left(maxTextChars));
        notices.setValue(QStringLiteral("Values"), lost.values);
    }
    notices.endArray();
    notices.setValue(QStringLiteral("More"), closing.lost.size() - named + closing.more);
    notices.endGroup();
    // sync writes now, so a failure shows in status here rather than when notices is destroyed.
    notices.sync();
    if (notices.status() != QSettings::NoError)
        qCWarning(lcMk) << "the notice for the next start was not kept in" << filePath();
}

void MkNextStartNotice::postKept()
{
    const QFileInfo file(filePath());
    if (!file.exists())
        return;
    // A directory, or a file larger than maxFileBytes, is not read. It is moved aside to ".bad",
    // replacing an older one, so the next start does not meet it again.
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
        // The block ends the settings object before the file is removed below.
        QSettings notices(filePath(), QSettings::IniFormat);
        if (notices.childGroups().contains(QLatin1String(CountsGroup))) {
            const Closing closing = readKept(notices);
            if (tellsAnything(closing))
                MkOperatorNotice::postToRead([closing] { return words(closing); },
                                             [closing] { return systemWords(closing); });
        }
    }
    // The file is removed whether or not it told anything, so the next start does not read this
    // closing again. A failed removal leaves it to be read again.
    if (!QFile::remove(filePath()))
        qCWarning(lcMk) << "the notices of the last closing stay in" << filePath();
}
