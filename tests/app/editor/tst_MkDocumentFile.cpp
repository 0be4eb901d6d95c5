/*
 * Tests how document files are saved and read. Each test gets a fresh temporary folder and a
 * manager holding one rectangle and one text. The save tests compare the file on disk with the
 * bytes the manager streams itself, and check the folder listing to catch leftover files. Failures
 * come from the layout of the folder or from write and read-back functions injected through
 * MkDocumentFile::setIo. init and cleanup both reset those functions to the default.
 */
#include "MkDocumentFile.h"
#include "MkShapeManager.h"
#include "MkShapeMetaTypes.h"
#include "MkTestItemFactories.h"
#include "MkTextShapeBase.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Mark files: the suffix rule, a save that never leaves a half-written or
// lost target, and a read that refuses damaged files before anything opens.
class tst_MkDocumentFile : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so every test starts with an empty folder and the
    // same two shapes.
    QTemporaryDir *folder = nullptr;
    MkShapeManager *manager = nullptr;

    QString path(const QString &name) const { return folder->filePath(name); }

    // Returns a marker rather than an empty array, so a file that cannot be opened does not pass a
    // comparison with empty content.
    static QByteArray content(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

    // True only if the file opened and every byte was written. A short write counts as failure, so
    // a setup step cannot silently leave a partial file.
    static bool writeFile(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    // The manager's own serialization, used as the reference that a saved file and a read result
    // must match byte for byte.
    QByteArray stream() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        manager->save(out);
        return bytes;
    }

    // The names in the folder: a failed save leaves no temporary file.
    QStringList entries() const
    {
        // Hidden is included so that a dot-prefixed temporary file would still show up in the
        // listing.
        return QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        MkShapeMetaTypes::registerTypes();
        registerEngineItemFactories();
    }

    // The text shape is the second shape added, yet the save test takes the first element of the
    // shape list as the text, so it depends on the list's order.
    void init()
    {
        folder = new QTemporaryDir;
        QVERIFY(folder->isValid());
        manager = new MkShapeManager;
        manager->addShape(ShapeType::Rect, QRectF(-5, -5, 10, 10));
        manager->addShape(ShapeType::Text, QRectF(20, 20, 10, 10));
        // An empty Io restores the default file operations before each test.
        MkDocumentFile::setIo({});
    }

    void cleanup()
    {
        // Clears an injected write or read-back here as well, so a failing function cannot leak
        // into the next test even if this one stopped early.
        MkDocumentFile::setIo({});
        delete manager;
        manager = nullptr;
        delete folder;
        folder = nullptr;
    }

    void suffixRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no suffix") << "/m/job" << "/m/job.sld";
        QTest::newRow("suffix kept") << "/m/job.sld" << "/m/job.sld";
        // The suffix check is case-sensitive: ".SLD" is not taken as the suffix, so ".sld" is
        // appended.
        QTest::newRow("capitals are not the suffix") << "/m/JOB.SLD" << "/m/JOB.SLD.sld";
        // Any other suffix is kept as part of the name and ".sld" is added after it.
        QTest::newRow("another suffix") << "/m/job.plt" << "/m/job.plt.sld";
    }

    void suffixRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(MkDocumentFile::withSuffix(path), expected);
    }

    void saveWritesExactlyTheStreamAndReplacesTheOldFile()
    {
        // A variable-text entry, so that the table is part of the stream.
        auto *text = dynamic_cast<MkTextShapeBase *>(manager->getShapeList().first());
        QVERIFY(text);
        // newItem adds an entry to the process-wide variable-text table and returns a positive
        // value on success.
        QVERIFY(MkVariantTextManager::getInstance()->newItem(text) > 0);
        const int tableSize = MkVariantTextManager::getInstance()->count();
        const QString target = path("job.sld");
        // An existing target with different content, so the test checks that the save replaces it
        // rather than creating a new file.
        QVERIFY(writeFile(target, "an older document that is longer than nothing"));
        QString error;
        QVERIFY2(MkDocumentFile::save(*manager, target, &error), qPrintable(error));
        QCOMPARE(content(target), stream());
        // Exactly one entry remains, so nothing temporary is left next to the target after a
        // successful save.
        QCOMPARE(entries(), QStringList({"job.sld"}));

        QByteArray bytes;
        QVERIFY(MkDocumentFile::read(target, &bytes, &error));
        QCOMPARE(bytes, stream());
        // Reading only returns bytes; the table size is unchanged, so no entries were registered
        // on read.
        QCOMPARE(MkVariantTextManager::getInstance()->count(), tableSize);
        MkShapeManager reopened;
        QDataStream in(bytes);
        // Loading into a separate manager shows the read bytes form a complete document with both
        // shapes.
        QVERIFY(reopened.load(in));
        QCOMPARE(reopened.getShapeList().size(), 2);
    }

    void failedSavesKeepTheTarget_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder is a file") << "folder is a file" << "no file can be made";
        QTest::newRow("target is a folder") << "target is a folder" << "cannot be replaced";
        QTest::newRow("short write") << "short write" << "writing failed";
        QTest::newRow("read-back differs") << "read-back differs" << "does not read back";
    }

    // Tests run as root, so no failure comes from permissions: each is made
    // by the shape of the folder or through the seam.
    void failedSavesKeepTheTarget()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QString target = path("job.sld");
        const QByteArray old = "the document saved before";
        QVERIFY(writeFile(target, old));
        // A path below a regular file: no file can be created in a "folder" that is a file.
        if (how == "folder is a file") {
            QVERIFY(writeFile(path("plain"), "x"));
            // The target moves away from job.sld here, so the check below shows the old file is
            // untouched by a save aimed elsewhere.
            target = path("plain/job.sld");
        } else if (how == "target is a folder") {
            // The target name exists as a directory, so replacing it must fail and the directory
            // must survive.
            QVERIFY(QDir(folder->path()).mkdir("folder.sld"));
            target = path("folder.sld");
        } else if (how == "short write") {
            MkDocumentFile::Io io;
            // Writes only the first half and reports that count, so the save has to notice the
            // shortfall itself.
            io.write = [](QFile &file, const QByteArray &bytes) { return file.write(bytes.left(bytes.size() / 2)); };
            MkDocumentFile::setIo(io);
        } else {
            MkDocumentFile::Io io;
            // Flips the lowest bit of the last byte read back. This needs a non-empty file, which
            // the two-shape stream guarantees.
            io.readBack = [](QFile &file) {
                QByteArray bytes = file.readAll();
                bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 1);
                return bytes;
            };
            MkDocumentFile::setIo(io);
        }
        const QStringList before = entries();
        QString error;
        QVERIFY(!MkDocumentFile::save(*manager, target, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(content(path("job.sld")), old);
        // An unchanged listing means the failed save removed any temporary file it had created.
        QCOMPARE(entries(), before);
        if (how == "target is a folder")
            QVERIFY(QFileInfo(target).isDir());
    }

    void readRefusesWhatCannotOpen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        // No file is written for "missing", so job.sld does not exist.
        QTest::newRow("missing") << "missing" << "cannot be read";
        QTest::newRow("folder") << "folder" << "it is a folder";
        QTest::newRow("FIFO") << "fifo" << "it is not a regular file";
        QTest::newRow("truncated") << "truncated" << "damaged";
        QTest::newRow("damaged") << "damaged" << "damaged";
        QTest::newRow("empty") << "empty" << "damaged";
    }

    // A refused file adds nothing to the process-wide variable-text table.
    void readRefusesWhatCannotOpen()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        const QByteArray good = stream();
        QString file = path("job.sld");
        if (how == "folder") {
            QVERIFY(QDir(folder->path()).mkdir("dir.sld"));
            file = path("dir.sld");
        } else if (how == "fifo") {
            file = path("pipe.sld");
            // mkfifo returns 0 on success. A named pipe exists but is not a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (how == "truncated") {
            // The last 7 bytes are dropped, so the stream ends early.
            QVERIFY(writeFile(file, good.left(good.size() - 7)));
        } else if (how == "damaged") {
            QByteArray bad = good;
            // The item count says more items than the file holds.
            const int countAt = bad.indexOf(QByteArray::fromHex("00000002"));
            QVERIFY(countAt > 0);
            bad[countAt + 3] = 9;
            QVERIFY(writeFile(file, bad));
        } else if (how == "empty") {
            QVERIFY(writeFile(file, QByteArray()));
        }
        const int entriesBefore = MkVariantTextManager::getInstance()->count();
        // A marker value that lets the test see that a refused read leaves the output untouched.
        QByteArray bytes = "untouched";
        QString error;
        QVERIFY(!MkDocumentFile::read(file, &bytes, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Only the folder case may mention a folder, so the other reasons stay distinct from it.
        QVERIFY2(how == "folder" || !error.contains("folder"), qPrintable(error));
        QCOMPARE(bytes, QByteArray("untouched"));
        QCOMPARE(MkVariantTextManager::getInstance()->count(), entriesBefore);
    }
};

QTEST_MAIN(tst_MkDocumentFile)
#include "tst_MkDocumentFile.moc"
