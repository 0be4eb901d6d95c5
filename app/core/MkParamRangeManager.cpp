/*
 * Loads the value ranges of the parameter panels from Range.xml in the program folder, falling
 * back to the factory copy in the resources. load chooses which file to read and what status to
 * report. readFile parses it through readXml and readProperties into a map from group name to
 * parameter name to attribute texts, and only a read without errors replaces that map. Each init
 * method then selects its group with beginGroup, builds one MkRange per parameter with getRange,
 * and clears the group. A group missing from the map leaves its range object as it was.
 */
#include "MkParamRangeManager.h"

#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"
#include "MkStartupProgress.h"
#include "MkSystemError.h"

#include <QFile>
#include <QXmlStreamReader>

MK_LOGGING_CATEGORY(MkParamRangeManager)

namespace {
const char factoryRangeFile[] = ":/Resources/Range.xml";

// Copies the factory Range.xml into place, readable and writable by its user.
bool writeFactoryRangeFile(const QString &path)
{
    // If the resource is missing, the copy fails; load then tries to read that same resource and
    // ends in LoadFailed.
    QFile factory(QString::fromLatin1(factoryRangeFile));
    if (!factory.open(QIODevice::ReadOnly)) {
        qCWarning(lcMk) << "factory Range.xml missing from the resources";
        return false;
    }
    return MkSafeFile::write(path, factory.readAll(), nullptr, MkSafeFile::OwnerOnly);
}

// Keeps a decimal attribute within 0 to 4: "-2" becomes "0", "7" becomes "4", and "3" stays. Text
// that is not an integer, such as "2.5", is returned unchanged and later reads as 0 in getRange.
QString clampDecimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return text;
    if (value < 0)
        return QStringLiteral("0");
    if (value >= 5)
        return QStringLiteral("4");
    return text;
}
} // namespace

MkParamRangeManager::MkParamRangeManager()
    : QObject(nullptr)
{
}

MkParamRangeManager::~MkParamRangeManager() = default;

// Returns the status and also keeps it in status. A missing file is recreated from the factory
// copy and read (FactoryCreated). An existing file that cannot be opened is left alone
// (FactoryUnreadable). A damaged one is moved to Range.xml.bad and replaced (FactoryDamaged).
// Every fallback that cannot read the factory resource gives LoadFailed.
MkParamRangeManager::LoadStatus MkParamRangeManager::load()
{
    MkStartupProgress::report(tr("load param range"));

    const QString path = MkProgramFolder::filePath(QStringLiteral("Range.xml"));
    const QString factory = QString::fromLatin1(factoryRangeFile);
    QString error;
    if (!QFile::exists(path)) {
        // A folder that cannot take the copy leaves the factory ranges as they are.
        const bool written = writeFactoryRangeFile(path);
        // FactoryCreated is reported whether the written copy or the resource itself was read.
        status = readFile(written ? path : factory, &error) == FileRead ? FactoryCreated : LoadFailed;
    } else {
        switch (readFile(path, &error)) {
        case FileRead:
            status = Loaded;
            break;
        case FileCannotOpen:
            // Without ranges every checked value would fall to 0: the factory ranges apply.
            qCWarning(lcMk) << "cannot open" << path << error << "- the factory ranges apply";
            MkOperatorNotice::post([error] {
                return tr("Range.xml cannot be read (%1): the factory ranges are in use.").arg(error);
            });
            // The notice above captured error by value, so reusing error for the factory read does
            // not change the notice's wording.
            status = readFile(factory, &error) == FileRead ? FactoryUnreadable : LoadFailed;
            break;
        case FileDamaged: {
            // Ranges from a damaged file would clamp good values: none of them is used.
            const QString kept = path + QStringLiteral(".bad");
            // Any older Range.xml.bad is removed first, because QFile::rename does not overwrite
            // an existing target.
            QFile::remove(kept);
            const bool keptAside = QFile::rename(path, kept);
            // A fresh copy is written only when the damaged file was moved; otherwise the damaged
            // file stays in place and is met again at the next start. In both cases the ranges
            // below are read from the resource, not from the new copy.
            if (keptAside)
                writeFactoryRangeFile(path);
            qCWarning(lcMk).noquote() << QStringLiteral("Range.xml is damaged (%1): %2, the factory ranges apply")
                                                 .arg(error, keptAside ? QStringLiteral("kept as Range.xml.bad")
                                                                       : QStringLiteral("it could not be put aside"));
            MkOperatorNotice::post([keptAside] {
                return keptAside ? tr("Range.xml was damaged: the factory ranges are in use (kept as Range.xml.bad).")
                                 : tr("Range.xml is damaged and could not be put aside: the factory ranges are in use.");
            });
            status = readFile(factory, &error) == FileRead ? FactoryDamaged : LoadFailed;
            break;
        }
        }
    }
    // After LoadFailed the init methods are skipped, so every range keeps the value it held before
    // load.
    if (status == LoadFailed)
        return status;

    // Each init sets currentGroup and clears it again, so the order of these calls does not change
    // what any of them reads.
    initFlyRange();
    initGalvoRange();
    initRedRange();
    initLaserRange();
    initPenRange();
    return status;
}

// The system's error text is reworded by MkSystemError::text. A parse error leaves document as it
// was, because parsed replaces it only after readXml succeeds.
MkParamRangeManager::FileOutcome MkParamRangeManager::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = MkSystemError::text(file.errorString());
        return FileCannotOpen;
    }
    QVariantMap parsed;
    if (!readXml(&file, parsed, error))
        return FileDamaged;
    // Replacing the map only on success keeps ranges from a partly parsed file away from getRange.
    document = parsed;
    return FileRead;
}

// Walks the whole stream and hands each range element to readProperties, which reads up to that
// element's end tag; other elements outside a range are skipped. A document with no range element
// parses to an empty map and still succeeds. An XML error, including one met inside
// readProperties, ends the loop because atEnd turns true, and it is reported here.
bool MkParamRangeManager::readXml(QIODevice *device, QVariantMap &document, QString *error)
{
    QXmlStreamReader reader(device);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            qDebug() << QStringLiteral("********** start document ********** ");
            break;
        case QXmlStreamReader::EndDocument:
            qDebug() << QStringLiteral("********** stop document ********** ");
            break;
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("range"))
                readProperties(reader, document);
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        qDebug() << QStringLiteral("错误信息：%1  行号：%2  列号：%3  字符位移：%4")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.characterOffset());
        if (error) {
            *error = QStringLiteral("%1 at line %2, column %3")
                         .arg(reader.errorString())
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber());
        }
        return false;
    }
    return true;
}

// Reads one range element into document. A properties element with a name attribute selects a
// group, and each param element adds its attributes, apart from name, as texts under the param's
// name. The group's map is inserted again after every start element, so document holds the params
// read so far even when the stream ends in an error. Returns at the first range end tag or at the
// end of the stream.
void MkParamRangeManager::readProperties(QXmlStreamReader &reader, QVariantMap &document)
{
    QString group;
    QVariantMap params;
    for (;;) {
        reader.readNext();
        if (reader.atEnd())
            return;
        if (reader.isEndElement() && reader.name() == QLatin1String("range"))
            return;
        if (!reader.isStartElement())
            continue;

        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("properties")) {
            // A properties element with the current group's name keeps adding to that group. A
            // different name starts an empty map, so a group named again after another one loses
            // its earlier params at the next insert.
            if (attributes.hasAttribute(QLatin1String("name"))
                && attributes.value(QLatin1String("name")) != group) {
                group = attributes.value(QLatin1String("name")).toString();
                params.clear();
            }
        } else if (reader.name() == QLatin1String("param")) {
            QVariantMap values;
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QString name = attribute.name().toString();
                if (name == QLatin1String("name"))
                    continue;
                QString text = attribute.value().toString();
                if (name == QLatin1String("decimal"))
                    text = clampDecimal(text);
                // Values stay text and are converted in getRange, so a min or max that is not a
                // number reads as 0.
                values.insert(name, text);
            }
            // A param name that repeats within one group replaces the earlier attributes.
            params.insert(attributes.value(QLatin1String("name")).toString(), values);
        }
        document.insert(group, params);
    }
}

// Looks the name up in the group that beginGroup selected. Outside a group it returns a default
// MkRange. A name the group lacks yields an empty map, so the range is built from 0, 0 and 0. A
// present param missing one attribute gets 0 for it: min="1" with no max gives min 1 and max 0.
MkRange MkParamRangeManager::getRange(const QString &name) const
{
    if (currentGroup.isEmpty())
        return MkRange();
    const QVariantMap values = document.value(currentGroup).toMap().value(name).toMap();
    return MkRange(values.value(QStringLiteral("min")).toString().toFloat(),
                   values.value(QStringLiteral("max")).toString().toFloat(),
                   values.value(QStringLiteral("decimal")).toString().toInt());
}

bool MkParamRangeManager::beginGroup(const QString &name)
{
    // An unknown group leaves currentGroup unchanged, and the caller skips its setters.
    if (!document.contains(name))
        return false;
    currentGroup = name;
    return true;
}

// Fills flyRange from the fly group; if the group is absent, no setter runs and the previous
// ranges stay.
void MkParamRangeManager::initFlyRange()
{
    if (!beginGroup(QStringLiteral("fly")))
        return;
    flyRange.setTriggerDelaySpace(getRange(QStringLiteral("triggerDelaySpace")));
    flyRange.setTriggerDelayTime(getRange(QStringLiteral("triggerDelayTime")));
    flyRange.setTriggerIntervalSpace(getRange(QStringLiteral("triggerIntervalSpace")));
    flyRange.setTriggerIntervalTime(getRange(QStringLiteral("triggerIntervalTime")));
    flyRange.setStartPoint_x(getRange(QStringLiteral("startPoint_x")));
    flyRange.setStartPoint_y(getRange(QStringLiteral("startPoint_y")));
    flyRange.setBufferCount(getRange(QStringLiteral("bufferCount")));
    flyRange.setMinInterval(getRange(QStringLiteral("minInterval")));
    flyRange.setTriggerDistance(getRange(QStringLiteral("triggerDistance")));
    flyRange.setEncoderDiameter(getRange(QStringLiteral("encoderDiameter")));
    flyRange.setEncoderPulse(getRange(QStringLiteral("encoderPulse")));
    flyRange.setPulseLen(getRange(QStringLiteral("pulseLen")));
    flyRange.setEncoderSpeed(getRange(QStringLiteral("encoderSpeed")));
    flyRange.setFixedSpeed(getRange(QStringLiteral("fixedSpeed")));
    flyRange.setRedRunSpeed(getRange(QStringLiteral("redRunSpeed")));
    // Clearing the group makes any later getRange call outside an init return a default range.
    currentGroup.clear();
}

void MkParamRangeManager::initGalvoRange()
{
    if (!beginGroup(QStringLiteral("galvo")))
        return;
    galvoRange.setWorkSize(getRange(QStringLiteral("workSize")));
    // Keys are matched exactly and case-sensitively, so Range.xml must use "filedSize" as written
    // here.
    galvoRange.setFieldSize(getRange(QStringLiteral("filedSize")));
    galvoRange.setGalvoDistor0(getRange(QStringLiteral("galvoDistor0")));
    galvoRange.setGalvoDistor1(getRange(QStringLiteral("galvoDistor1")));
    galvoRange.setGalvoHorver0(getRange(QStringLiteral("galvoHorver0")));
    galvoRange.setGalvoHorver1(getRange(QStringLiteral("galvoHorver1")));
    galvoRange.setGalvoTrapeDistor0(getRange(QStringLiteral("galvoTrapeDistor0")));
    // As above, the file must spell this key "galvotrapeDistor1", with a lower-case "t".
    galvoRange.setGalvoTrapeDistor1(getRange(QStringLiteral("galvotrapeDistor1")));
    galvoRange.setGalvoOffset0(getRange(QStringLiteral("galvoOffset0")));
    galvoRange.setGalvoOffset1(getRange(QStringLiteral("galvoOffset1")));
    galvoRange.setGalvoScale0(getRange(QStringLiteral("galvoScale0")));
    galvoRange.setGalvoScale1(getRange(QStringLiteral("galvoScale1")));
    currentGroup.clear();
}

void MkParamRangeManager::initRedRange()
{
    if (!beginGroup(QStringLiteral("red")))
        return;
    redRange.setRedOffset_x(getRange(QStringLiteral("redOffset_x")));
    redRange.setRedOffset_y(getRange(QStringLiteral("redOffset_y")));
    redRange.setRedScaleX(getRange(QStringLiteral("redScaleX")));
    redRange.setRedScaleY(getRange(QStringLiteral("redScaleY")));
    redRange.setRedSpeed(getRange(QStringLiteral("redSpeed")));
    redRange.setRedOpenDelay(getRange(QStringLiteral("redOpenDelay")));
    currentGroup.clear();
}

// Fills laserRange from the laser group; only "FirstStartPower" here starts with a capital, and
// the match is exact.
void MkParamRangeManager::initLaserRange()
{
    if (!beginGroup(QStringLiteral("laser")))
        return;
    laserRange.setPulseWidth(getRange(QStringLiteral("pulseWidth")));
    laserRange.setPulseFreq(getRange(QStringLiteral("pulseFreq")));
    laserRange.setFirstStartPower(getRange(QStringLiteral("FirstStartPower")));
    laserRange.setFspIncrement(getRange(QStringLiteral("fspIncrement")));
    laserRange.setOpenTimeCO2(getRange(QStringLiteral("openTimeCO2")));
    laserRange.setCloseTimeCO2(getRange(QStringLiteral("closeTimeCO2")));
    laserRange.setOpenTimeYag(getRange(QStringLiteral("openTimeYag")));
    laserRange.setCloseTimeYag(getRange(QStringLiteral("closeTimeYag")));
    laserRange.setOpenTimeFiber(getRange(QStringLiteral("openTimeFiber")));
    laserRange.setCloseTimeFiber(getRange(QStringLiteral("closeTimeFiber")));
    laserRange.setOpenTimeMOPA(getRange(QStringLiteral("openTimeMOPA")));
    laserRange.setCloseTimeMOPA(getRange(QStringLiteral("closeTimeMOPA")));
    laserRange.setOpenTimeUV(getRange(QStringLiteral("openTimeUV")));
    laserRange.setCloseTimeUV(getRange(QStringLiteral("closeTimeUV")));
    laserRange.setEndPulseWidth(getRange(QStringLiteral("endPulseWidth")));
    currentGroup.clear();
}

// Fills penRange from the pen group, whose keys all start with a capital letter; a key spelled
// otherwise in the file is not found and gives a 0, 0, 0 range.
void MkParamRangeManager::initPenRange()
{
    if (!beginGroup(QStringLiteral("pen")))
        return;
    penRange.setLaserPower(getRange(QStringLiteral("LaserPower")));
    penRange.setPulseWidth(getRange(QStringLiteral("PulseWidth")));
    penRange.setRunSpeed(getRange(QStringLiteral("RunSpeed")));
    penRange.setLaserFrequency(getRange(QStringLiteral("LaserFrequency")));
    penRange.setOpenDelay(getRange(QStringLiteral("OpenDelay")));
    penRange.setShutDelay(getRange(QStringLiteral("ShutDelay")));
    penRange.setEffectWaitTime(getRange(QStringLiteral("EffectWaitTime")));
    penRange.setCornerDelay(getRange(QStringLiteral("CornerDelay")));
    penRange.setOpenBehind(getRange(QStringLiteral("OpenBehind")));
    penRange.setMopaPulse(getRange(QStringLiteral("MopaPulse")));
    penRange.setJumpSpeed(getRange(QStringLiteral("JumpSpeed")));
    penRange.setMaxJumpDelay(getRange(QStringLiteral("MaxJumpDelay")));
    penRange.setFirstJumpDelay(getRange(QStringLiteral("FirstJumpDelay")));
    penRange.setStartLineDelay(getRange(QStringLiteral("StartLineDelay")));
    penRange.setLineEndsDelay(getRange(QStringLiteral("LineEndsDelay")));
    penRange.setShapeEndDelay(getRange(QStringLiteral("ShapeEndDelay")));
    penRange.setMinJumpDelay(getRange(QStringLiteral("MinJumpDelay")));
    currentGroup.clear();
}
