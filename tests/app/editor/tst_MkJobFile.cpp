#include "MkGraphicsScene.h"
#include "MkJobFile.h"
#include "MkRecordsOnlyScope.h"
#include "MkSerialText.h"
#include "MkShapeManager.h"
#include "MkTestItemFactories.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The job file as the program last wrote it: the counts a mark stores go
// into it, one store after another; a file changed outside the program in
// any way (size, time or bytes) takes nothing, and one removed takes only a
// whole save.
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
    void initTestCase() { registerEngineItemFactories(); }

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

    void storesFollowOneAnother()
    {
        for (const QString &next : {QStringLiteral("SN8"), QStringLiteral("SN9")}) {
            text->getVariantText()->update();
            QVERIFY(!job.storeCounts(manager->storedItems()));
            QCOMPARE(nextIn(path), next);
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
};

QTEST_MAIN(tst_MkJobFile)
#include "tst_MkJobFile.moc"
