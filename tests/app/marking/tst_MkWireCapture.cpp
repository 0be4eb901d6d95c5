#include "MkMarkTestBench.h"

#include "MkClock.h"
#include "MkProductionLabel.h"
#include "MkReferenceJob.h"
#include "MkShapeManager.h"
#include "MkTestProgramItemTypes.h"
#include "MkVariantTextManager.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <QtTest>

// Every frame of two whole jobs, the reference job (522 objects, 8.5 million
// points) and the production label, as the fake controller receives them,
// compared with a capture kept beside this test: a digest of the payloads
// in order (each with its length), their number and the points they carry.
// Changing the bytes or the order of one frame fails it.
//
// After a deliberate change of what is marked, MK_WIRE_CAPTURE_UPDATE=1
// writes the capture anew instead of comparing.
class tst_MkWireCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void jobReachesTheWireAsCaptured_data();
    void jobReachesTheWireAsCaptured();

private:
    struct Capture
    {
        int frames = 0;
        quint64 points = 0;
        QByteArray digest;
    };

    static QString capturePath();
    static QMap<QString, Capture> readCaptures();
    static void writeCapture(const QString &name, const Capture &capture);
};

void tst_MkWireCapture::initTestCase()
{
    registerProgramItemTypes();
    MkClock::setNow(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
}

void tst_MkWireCapture::cleanupTestCase()
{
    MkClock::setNow(QDateTime());
}

QString tst_MkWireCapture::capturePath()
{
    return QStringLiteral(MK_SOURCE_DIR "/tests/app/marking/wire-capture.txt");
}

// Lines "name frames points sha256"; '#' begins a comment.
QMap<QString, tst_MkWireCapture::Capture> tst_MkWireCapture::readCaptures()
{
    QMap<QString, Capture> captures;
    QFile file(capturePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return captures;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() != 4 || fields.first().startsWith('#'))
            continue;
        Capture capture;
        capture.frames = fields.at(1).toInt();
        capture.points = fields.at(2).toULongLong();
        capture.digest = fields.at(3);
        captures.insert(QString::fromLatin1(fields.first()), capture);
    }
    return captures;
}

void tst_MkWireCapture::writeCapture(const QString &name, const Capture &capture)
{
    QMap<QString, Capture> captures = readCaptures();
    captures.insert(name, capture);
    QFile file(capturePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    file.write("# Every frame of a whole mark as the fake controller receives it:\n"
               "# job, payloads, points, SHA-256 of the payloads in order (each after its length, u32 LE).\n");
    for (auto it = captures.cbegin(); it != captures.cend(); ++it)
        file.write(it.key().toLatin1() + ' ' + QByteArray::number(it->frames) + ' '
                   + QByteArray::number(it->points) + ' ' + it->digest + '\n');
}

void tst_MkWireCapture::jobReachesTheWireAsCaptured_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("marks");
    // A repeat mark takes what the mark before built and counted for the
    // objects that did not change: the reference job has no variable text,
    // so it is marked twice and its second mark sends the very same frames.
    QTest::newRow("reference job, twice") << QStringLiteral("reference") << 2;
    QTest::newRow("production label") << QStringLiteral("label") << 1;
}

void tst_MkWireCapture::jobReachesTheWireAsCaptured()
{
    QFETCH(QString, name);
    QFETCH(int, marks);
    MkMarkTestBench bench;
    QVERIFY(bench.start(0));
    bench.controller.setMarkDuration(1);

    MkReferenceJob reference;
    MkProductionLabel label;
    const bool built = name == QLatin1String("reference") ? reference.build() : label.build();
    QVERIFY2(built, qPrintable(reference.errorString() + label.errorString()));
    MkShapeManager *document = name == QLatin1String("reference") ? reference.document() : label.document();
    const QString folder = name == QLatin1String("reference") ? reference.programFolder() : label.programFolder();
    // The link reads its pause from the program folder, now the job's.
    QVERIFY(QFile::copy(bench.folder.filePath(QStringLiteral("ipConfig.ini")), folder + QStringLiteral("/ipConfig.ini")));
    // The pens of the job reach the controller as a mark page would send them.
    bench.device->sendPenParams();
    QTRY_COMPARE_WITH_TIMEOUT(bench.controller.payloads().size(), 5, MkMarkTestBench::WaitMs);
    bench.controller.clearRecords();

    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(document);
    QSignalSpy durations(device, &MkAbstractMarkDevice::sigMarkDurationTime);
    const QMap<QString, Capture> captures = readCaptures();
    for (int mark = 1; mark <= marks; ++mark) {
        bench.controller.clearRecords();
        device->triggerMark();
        QTRY_COMPARE_WITH_TIMEOUT(durations.count(), mark, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(bench.controller.payloads().last(), QByteArray::fromHex("801100"),
                                  MkMarkTestBench::WaitMs);
        QVERIFY(bench.controller.errors().isEmpty());

        Capture capture;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QList<MkFakeController::Record> records = bench.controller.records();
        QByteArray frames;
        for (const MkFakeController::Record &record : records) {
            uchar length[4];
            qToLittleEndian(quint32(record.payload.size()), length);
            hash.addData(reinterpret_cast<const char *>(length), 4);
            hash.addData(record.payload);
            if (record.payload.startsWith(QByteArray::fromHex("8001")))
                capture.points += quint64(record.payload.size() - 2) / 4;
            // Frames follow each other with consecutive sequence numbers.
            frames += MkDeviceZ540::buildFrame(record.payload, quint16(records.first().sequence + capture.frames));
            ++capture.frames;
        }
        capture.digest = hash.result().toHex();
        QCOMPARE(bench.controller.receivedBytes(), frames);
        QCOMPARE(capture.points, device->pointsBuilt());

        if (qEnvironmentVariableIntValue("MK_WIRE_CAPTURE_UPDATE") == 1) {
            writeCapture(name, capture);
            qInfo() << name << "capture written:" << capture.frames << "payloads," << capture.points << "points";
            return;
        }
        QVERIFY2(captures.contains(name), qPrintable(QStringLiteral("no capture of %1 in %2").arg(name, capturePath())));
        QCOMPARE(capture.frames, captures.value(name).frames);
        QCOMPARE(capture.points, captures.value(name).points);
        QCOMPARE(capture.digest, captures.value(name).digest);
    }
    MkVariantTextManager::getInstance()->deleteAll();
}

QTEST_MAIN(tst_MkWireCapture)
#include "tst_MkWireCapture.moc"
