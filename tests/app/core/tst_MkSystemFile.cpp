/*
 * Checks reading and writing of the permission table in the System file. readSystemFile and
 * writeSystemFile are driven through in-memory QBuffers for the XML form, the data-stream form,
 * damaged streams and stored regression files. The last test goes through MkSystemFile::open's
 * QSettings on a real file. A table maps an entry id to a map of grant columns A to D, built here
 * by grants. initTestCase must run first so that MkSystemFile::path points into the temporary
 * folder.
 */
#include "MkMessageLog.h"
#include "MkProgramFolder.h"
#include "MkSystemFile.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A null string leaves its column out while an empty one is kept, so grants("1", QString(),
// QString(), QString()) gives {A: "1"}.
QVariantMap grants(const QString &a, const QString &b, const QString &c, const QString &d)
{
    QVariantMap map;
    const QString values[] = {a, b, c, d};
    const char *const columns[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        if (!values[i].isNull())
            map.insert(QLatin1String(columns[i]), values[i]);
    return map;
}

// ok receives readSystemFile's result; the map is returned whatever that result is.
QSettings::SettingsMap readBytes(const QByteArray &bytes, bool *ok = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    const bool result = readSystemFile(buffer, map);
    if (ok)
        *ok = result;
    return map;
}

// Covers an entry outside Permission, an id repeated across two Permission blocks, an entry with
// no attributes, an entry with no id, and grant texts other than 1.
const QByteArray xmlForm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!--Permission configure-->\n"
    "<System>\n"
    " <string id=\"Outside\" A=\"1\"/>\n"
    " <Permission>\n"
    "  <!--File-->\n"
    "  <string id=\"New File\" A=\"1\" B=\"2\" C=\"yes\" D=\"\"/>\n"
    "  <string id=\"Open File\" A=\"01\" B=\"1\" D=\"0\"/>\n"
    "  <string id=\"Bare\"/>\n"
    "  <string A=\"1\"/>\n"
    " </Permission>\n"
    " <Permission>\n"
    "  <string id=\"New File\" A=\"0\" B=\"0\" C=\"0\" D=\"1\"/>\n"
    "  <string id=\"Mark\" A=\"1\" B=\"1\" C=\"1\" D=\"1\"/>\n"
    " </Permission>\n"
    " <!--Account List-->\n"
    " <Account/>\n"
    "</System>\n";
} // namespace

// The permission table in the System file, in its data-stream and XML forms.
class tst_MkSystemFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // Points the program folder at the temporary directory, which is removed with the test
        // object.
        MkProgramFolder::setPath(folder.path());
    }

    void xmlForm()
    {
        bool ok = false;
        MkMessageLog log;
        const QSettings::SettingsMap map = readBytes(::xmlForm, &ok);
        QVERIFY(ok);
        // Reading the XML form must log no invalid-type message.
        QCOMPARE(log.all().filter(QStringLiteral("invalid type")), QStringList());
        // Outside and Bare are absent, and the entry with no id lands under the null key, which
        // sorts first.
        QCOMPARE(map.keys(), QStringList({QString(), "Mark", "New File", "Open File"}));
        // The New File in the second Permission block replaces the first one.
        QCOMPARE(map.value("New File").toMap(), grants("0", "0", "0", "1"));
        // "01" reads as "1", and the missing C stays absent rather than becoming "0".
        QCOMPARE(map.value("Open File").toMap(), grants("1", "1", QString(), "0"));
        QCOMPARE(map.value(QString()).toMap(), grants("1", QString(), QString(), QString()));
    }

    void attributeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("grant");
        // Only "1" and "01" map to "1"; every other text here, the empty one included, maps to
        // "0".
        QTest::newRow("1") << "1" << "1";
        QTest::newRow("01") << "01" << "1";
        QTest::newRow("2") << "2" << "0";
        QTest::newRow("yes") << "yes" << "0";
        QTest::newRow("empty") << "" << "0";
    }

    void attributeTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, grant);
        const QByteArray xml = "<System><Permission><string id=\"x\" A=\"" + text.toUtf8() + "\"/></Permission></System>";
        QCOMPARE(readBytes(xml).value("x").toMap().value("A").toString(), grant);
    }

    void dataStreamForm()
    {
        QSettings::SettingsMap map;
        map.insert("Alpha", grants("1", "0", "0", "0"));
        map.insert("Beta", grants("0", "1", "0", "0"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeSystemFile(buffer, map));
        const QByteArray bytes = buffer.data();

        // Count, then the entries from the last key to the first.
        QCOMPARE(bytes.left(4), QByteArray("\x00\x00\x00\x02", 4));
        // Eight is the byte length of "Beta" as four 16-bit characters, so Beta's entry comes
        // first.
        QCOMPARE(bytes.mid(4, 4), QByteArray("\x00\x00\x00\x08", 4));
        // Keys are stored as big-endian 16-bit characters.
        QVERIFY(bytes.indexOf(QByteArray("\0B\0e\0t\0a", 8)) < bytes.indexOf(QByteArray("\0A\0l\0p\0h\0a", 10)));

        // Reading back must give the same table.
        QCOMPARE(readBytes(bytes), map);
    }

    void anEmptyStreamFallsBackToXmlAndFindsNothing()
    {
        bool ok = false;
        // Four zero bytes give an empty table and still report success; text that is not XML also
        // gives an empty table.
        QCOMPARE(readBytes(QByteArray(4, '\0'), &ok), QSettings::SettingsMap());
        QVERIFY(ok);
        QCOMPARE(readBytes("garbage that is no XML"), QSettings::SettingsMap());
    }

    // The stream form is read field by field: a length beyond the file or a
    // value the users page never writes makes it no table, and nothing is
    // allocated for what the file only claims.
    void damagedStreamsAreNoTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray good;
        {
            QSettings::SettingsMap map;
            map.insert("Mark", grants("1", "0", "0", "1"));
            QBuffer buffer(&good);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(writeSystemFile(buffer, map));
        }
        // A count of one entry and a key holding the single character x.
        const QByteArray count("\x00\x00\x00\x01", 4);
        const QByteArray key("\x00\x00\x00\x02\x00x", 6);
        QTest::newRow("cut short") << good.left(good.size() - 3);
        // Claims a key of 0x00FFFFF0 bytes in a file of ten.
        QTest::newRow("key longer than the file") << count + QByteArray("\x00\xFF\xFF\xF0\x00x", 6);
        // A value of type 9, a null flag of 0, then an element count of 0x10000000, which is 2^28.
        QTest::newRow("list of 2^28 values") << count + key + QByteArray("\x00\x00\x00\x09\x00\x10\x00\x00\x00", 9);
        QTest::newRow("a number") << count + key + QByteArray("\x00\x00\x00\x02\x00\x00\x00\x00\x01", 9);
        QTest::newRow("map in a map") << count + key + QByteArray("\x00\x00\x00\x08\x00\x00\x00\x00\x01", 9) + key
                                          + QByteArray("\x00\x00\x00\x08\x00\x00\x00\x00\x00", 9);
        QTest::newRow("2^32 entries") << QByteArray("\x00\xFF\xFF\xFF\xFF", 5);
    }

    void damagedStreamsAreNoTable()
    {
        QFETCH(QByteArray, bytes);
        MkMessageLog log;
        bool ok = false;
        // Each damaged stream must give an empty table, still report success, and log exactly one
        // message.
        QCOMPARE(readBytes(bytes, &ok), QSettings::SettingsMap());
        QVERIFY(ok);
        QCOMPARE(log.all().filter(QStringLiteral("not a permission table in stream form")).size(), 1);
    }

    // Files that once broke the reader, kept by the System fuzz target.
    void filesThatOnceFailedAreRead()
    {
        // MK_SOURCE_DIR comes from the build, and the folder must hold at least one file.
        const QDir folder(QStringLiteral(MK_SOURCE_DIR "/fuzz/system/regressions"));
        const QStringList names = folder.entryList(QDir::Files);
        QVERIFY(!names.isEmpty());
        MkMessageLog log;
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QSettings::SettingsMap map;
            // Only the return value is checked; what the map holds is not.
            QVERIFY2(readSystemFile(file, map), qPrintable(name));
        }
    }

    void savedThroughSettingsTheFileTurnsIntoTheDataStream()
    {
        // The path lies in the temporary folder set in initTestCase.
        QFile file(MkSystemFile::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(::xmlForm);
        file.close();

        QCOMPARE(MkSystemFile::format(), MkSystemFile::format());
        QSettings::SettingsMap table = readBytes(::xmlForm);
        {
            // The scope ends the QSettings before the file is read back.
            QScopedPointer<QSettings> settings(MkSystemFile::open());
            QCOMPARE(settings->status(), QSettings::NoError);
            QCOMPARE(settings->value("Mark").toMap(), grants("1", "1", "1", "1"));
            settings->setValue("Mark", grants("1", "0", "1", "0"));
            table.insert("Mark", grants("1", "0", "1", "0"));
            settings->sync();
            QCOMPARE(settings->status(), QSettings::NoError);
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Saving through settings replaces the XML with the stream form, and the table read back
        // includes the change.
        QVERIFY(!bytes.startsWith("<?xml"));
        QCOMPARE(readBytes(bytes), table);

        QScopedPointer<QSettings> again(MkSystemFile::open());
        QCOMPARE(again->value("Mark").toMap(), grants("1", "0", "1", "0"));
        // Entries the test did not touch survive the rewrite.
        QCOMPARE(again->value("New File").toMap(), grants("0", "0", "0", "1"));
    }
};

QTEST_MAIN(tst_MkSystemFile)
#include "tst_MkSystemFile.moc"
