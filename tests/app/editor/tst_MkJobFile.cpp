#include "MkAbstractGraphicsTextItem.h"
#include "MkDataStreamUtil.h"
#include "MkDocumentFile.h"
#include "MkFreeUdpUrl.h"
#include "MkGraphicsScene.h"
#include "MkJobFile.h"
#include "MkProgramFolder.h"
#include "MkRecordsOnlyScope.h"
#include "MkReopenedDocument.h"
#include "MkSerialText.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkTestProgramItemTypes.h"
#include "MkTextRecord.h"
#include "MkUdpSource.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The job file as the program last wrote it: the counts a mark stores go
// into it, one store after another; a file changed outside the program in
// any way (size, time or bytes) takes nothing, and one removed takes only a
// whole save. What every kind of counting item stores reads back as a whole
// save writes it.
namespace {
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the text stored at path shows.
QString nextIn(const QString &path)
{
    const MkRecordsOnlyScope recordsOnly;
    QDataStream in(fileBytes(path));
    MkShapeManager stored;
    if (!stored.load(in))
        return QString();
    for (MkAbstractGraphicsItem *item : stored.storedItems()) {
        if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item))
            return text->text();
    }
    return QString();
}

// What the first item record of a document keeps after its variable text.
QByteArray afterVariantText(const QByteArray &document)
{
    QVector<MkCountingPlaces::Record> records;
    if (!MkCountingPlaces::index(document, &records) || records.isEmpty())
        return QByteArray();
    const QByteArray record = document.mid(int(records[0].begin), int(records[0].end - records[0].begin));
    QDataStream in(record);
    MkDataStreamUtil::setStreamVersion(in);
    quint8 type = 0;
    QPointF pos;
    in >> type >> pos;
    MkTextRecord text;
    return text.read(in) ? record.mid(int(text.parts().variantEnd)) : QByteArray();
}
} // namespace

class tst_MkJobFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QString path;
    MkShapeManager *manager = nullptr;
    MkGraphicsTextItem *text = nullptr;
    MkJobFile job;

private slots:
    void initTestCase()
    {
        registerProgramItemTypes();
        // An SHX font for the texts written in one.
        MkProgramFolder::setPath(folder.path());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("font")));
        QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/iso3098.shx"), folder.filePath("font/iso3098.shx")));
    }

    void cleanupTestCase() { MkProgramFolder::setPath(QString()); }

    void init()
    {
        path = folder.filePath(QStringLiteral("job.sld"));
        QFile::remove(path);
        manager = new MkShapeManager;
        text = dynamic_cast<MkGraphicsTextItem *>(manager->addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
        QVERIFY(text);
        giveSerialNumbers(text, 7, 999);
        manager->addShape(ShapeType::Rect, QRectF(20, 0, 10, 10));
        job = MkJobFile();
        QVERIFY(job.save(*manager, manager->storedItems(), path));
        QCOMPARE(job.path(), path);
    }

    void cleanup()
    {
        delete manager;
        manager = nullptr;
    }

    // Each store carries the counts into the file as the one before left it
    // (its bytes joined into those of the one before that), a record that
    // grows included.
    void storesFollowOneAnother()
    {
        for (const char *next : {"SN8", "SN9", "SN10", "SN11"}) {
            text->getVariantText()->update();
            QVERIFY(!job.storeCounts(manager->storedItems()));
            QCOMPARE(nextIn(path), QString::fromLatin1(next));
        }
        // An item the file holds no record of, and nothing that counts.
        MkGraphicsTextItem *added = dynamic_cast<MkGraphicsTextItem *>(manager->addShape(ShapeType::Text, QRectF()));
        giveSerialNumbers(added, 1, 9);
        QCOMPARE(job.countsProblem({added}).kind, MkJobFile::Problem::NotInFile);
        const QByteArray stored = fileBytes(path);
        QVERIFY(!job.storeCounts({manager->storedItems().at(1)}));
        QCOMPARE(fileBytes(path), stored);
    }

    void aFileChangedOutsideTakesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("kind");
        QTest::newRow("a byte appended") << "append" << int(MkJobFile::Problem::ChangedOutside);
        QTest::newRow("other bytes, same size and time") << "bytes" << int(MkJobFile::Problem::ChangedOutside);
        QTest::newRow("the same bytes, another time") << "time" << int(MkJobFile::Problem::ChangedOutside);
        QTest::newRow("removed") << "remove" << int(MkJobFile::Problem::Gone);
    }

    void aFileChangedOutsideTakesNothing()
    {
        QFETCH(QString, change);
        QFETCH(int, kind);
        QByteArray outside = fileBytes(path);
        const QDateTime time = QFileInfo(path).lastModified();
        if (change == "remove") {
            QVERIFY(QFile::remove(path));
            outside.clear();
        } else {
            if (change == "append")
                outside.append('\0');
            else if (change == "bytes")
                outside[outside.size() - 1] = char(outside.at(outside.size() - 1) ^ 1);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(outside);
            file.close();
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.setFileTime(change == "time" ? time.addSecs(-60) : time, QFileDevice::FileModificationTime));
        }
        text->getVariantText()->update();
        const MkJobFile::Problem problem = job.storeCounts(manager->storedItems());
        QCOMPARE(int(problem.kind), kind);
        QVERIFY2(problem.text().contains(change == "remove" ? "was removed outside the program"
                                                            : "was changed outside the program"),
                 qPrintable(problem.text()));
        QCOMPARE(int(job.countsProblem(manager->storedItems()).kind), kind);
        QCOMPARE(fileBytes(path), outside);

        // A whole save writes a removed file anew, never over a changed one.
        const MkJobFile::Problem save = job.saveInPlace(*manager, manager->storedItems());
        if (change == "remove") {
            QVERIFY(!save);
            QVERIFY(QFile::exists(path));
            QCOMPARE(nextIn(path), text->text());
        } else {
            QCOMPARE(int(save.kind), kind);
            QCOMPARE(fileBytes(path), outside);
        }
    }

    void carriedCountsReadBackAsAWholeSaveWritesThem_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2D code") << int(ShapeType::QRCode) << "" << "SN45";
        QTest::newRow("text") << int(ShapeType::Text) << "" << "SN45";
        QTest::newRow("arc text") << int(ShapeType::Text) << "arc" << "SN45";
        QTest::newRow("SHX text") << int(ShapeType::Text) << "shx" << "SN45";
        QTest::newRow("barcode") << int(ShapeType::BarCode) << "" << "SN45";
        QTest::newRow("device-fed text") << int(ShapeType::Text) << "device" << "v4";
    }

    // A counting item carried three times into the job's file (the last
    // time into a whole save of it), read afresh, is what a whole save of
    // the job writes: the text it shows, the code made of it and its
    // outline, where its sources stand, and what its record keeps after the
    // variable text (a code's own text and modules) byte for byte.
    void carriedCountsReadBackAsAWholeSaveWritesThem()
    {
        QFETCH(int, type);
        QFETCH(QString, set);
        QFETCH(QString, shown);
        MkShapeManager document;
        auto *item = dynamic_cast<MkAbstractGraphicsTextItem *>(document.addShape(ShapeType(type), QRectF(0, 0, 10, 10)));
        QVERIFY(item);
        if (set == "device") {
            item->setEnableVariantText(true);
            auto *device = new MkUdpSource(mkFreeUdpUrl());
            QVERIFY(device->initUdp());
            for (const char *value : {"v1", "v2", "v3", "v4", "v5"})
                device->insertData({QString::fromLatin1(value)});
            item->getVariantText()->addSource(device);
        } else {
            giveSerialNumbers(item, 42, 99999);
        }
        if (auto *text = dynamic_cast<MkGraphicsTextItem *>(item)) {
            if (set == "shx")
                text->setFontType(FontType::singleLine);
            if (set == "arc") {
                MkRoundingParam arc;
                arc.isEnableRounding = true;
                arc.spanAngle = 90;
                arc.diameter = 200;
                text->setRoundingParam(arc);
            }
        }
        // As the variable-text dialog leaves it: showing what comes next.
        item->showNextValue();
        document.addShape(ShapeType::Rect, QRectF(20, 0, 10, 10));
        QVERIFY(job.save(document, document.storedItems(), path));
        for (int mark = 1; mark <= 3; ++mark) {
            item->getVariantText()->update();
            if (mark < 3) {
                QVERIFY(!job.storeCounts(document.storedItems()));
            } else {
                // As a login with Save File stores a changed job: saved whole
                // as the item stands, its counts carried.
                QByteArray bytes;
                QVector<qint64> offsets;
                QVERIFY(MkDocumentFile::serialise(document, document.storedItems(), &bytes, &offsets));
                MkJobFile::Write write;
                QVERIFY(!job.prepareSave(bytes, offsets, document.storedItems(), &write));
                QVERIFY(!job.take(write, MkJobFile::perform(write), document.storedItems()));
            }
            item->showNextValue();
        }
        // Built, as the screen and a mark build it, then saved whole.
        document.getShapeLines();
        QByteArray whole;
        QVERIFY(MkDocumentFile::serialise(document, &whole));

        const QByteArray carried = fileBytes(path);
        const MkReopenedDocument read(carried);
        const MkReopenedDocument saved(whole);
        QVERIFY(read.isOpen() && saved.isOpen());
        auto *readItem = dynamic_cast<MkAbstractGraphicsTextItem *>(read.items().first());
        auto *savedItem = dynamic_cast<MkAbstractGraphicsTextItem *>(saved.items().first());
        QVERIFY(readItem && savedItem);
        QCOMPARE(readItem->text(), shown);
        QCOMPARE(savedItem->text(), shown);
        QCOMPARE(readItem->getVariantText()->getNext(), shown);
        QCOMPARE(savedItem->getVariantText()->getNext(), shown);
        QVERIFY(!readItem->getShapeBase()->getLines().isEmpty());
        QVERIFY(readItem->getShapeBase()->getLines() == savedItem->getShapeBase()->getLines());
        QCOMPARE(afterVariantText(carried).toHex(), afterVariantText(whole).toHex());
    }
};

QTEST_MAIN(tst_MkJobFile)
#include "tst_MkJobFile.moc"
