/*
 * Tests how MkPermissionMap finds the column for the current login and reads that column's grants.
 * currentColumn reads Permission.ini in the program folder: the Login group names the account, and
 * that account's AccountType picks column A, B, C or D, with any missing or unknown piece giving
 * D. read turns each System file entry's value in one column into a hash of bools. init gives
 * every test a fresh temporary folder.
 */
#include "MkPermissionMap.h"
#include "MkProgramFolder.h"
#include "MkSystemFile.h"
#include "MkTextEncoding.h"

#include <QFile>
#include <QScopedPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Columns passed as a null QString are left out, so an entry can lack a column.
QVariantMap columns(const QString &a, const QString &b, const QString &c, const QString &d)
{
    QVariantMap map;
    const QString values[] = { a, b, c, d };
    const char *const names[] = { "A", "B", "C", "D" };
    for (int i = 0; i < 4; ++i) {
        if (!values[i].isNull())
            map.insert(QLatin1String(names[i]), values[i]);
    }
    return map;
}

} // namespace

// The login's column from the accounts file and its grants in the System file.
class tst_MkPermissionMap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnOfTheCurrentLogin_data();
    void columnOfTheCurrentLogin();
    void grantsOfTheColumn();

private:
    void writeSystem(const QMap<QString, QVariantMap> &entries)
    {
        QScopedPointer<QSettings> system(MkSystemFile::open());
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            system->setValue(it.key(), it.value());
        // Synced so the file is on disk before MkPermissionMap reads it.
        system->sync();
    }

    QScopedPointer<QTemporaryDir> folder;
};

void tst_MkPermissionMap::init()
{
    // Resetting deletes the previous test's folder and its files.
    folder.reset(new QTemporaryDir);
    MkProgramFolder::setPath(folder->path());
}

void tst_MkPermissionMap::cleanup()
{
    MkProgramFolder::setPath(QString());
}

void tst_MkPermissionMap::columnOfTheCurrentLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<QString>("column");
    // Encodes a type name as local 8-bit bytes, the form a Chinese interface writes.
    const auto gbk = [](const QString &text) { return MkTextEncoding::toLocal8Bit(text); };
    QTest::newRow("Administrator") << "anna" << QByteArray("Administrator") << "A";
    QTest::newRow("Operation-1") << "anna" << QByteArray("Operation-1") << "B";
    QTest::newRow("Operation-2") << "anna" << QByteArray("Operation-2") << "C";
    QTest::newRow("Designer") << "anna" << QByteArray("Designer") << "D";
    // Unknown types, a missing type or login, and a login that is not a plain name all fall back
    // to D, the same column as Designer.
    QTest::newRow("other type") << "anna" << QByteArray("Guest") << "D";
    QTest::newRow("no type") << "anna" << QByteArray() << "D";
    QTest::newRow("no login") << "" << QByteArray("Administrator") << "D";
    QTest::newRow("invalid login") << "../anna" << QByteArray("Administrator") << "D";
    // Types written by a Chinese interface, as GBK bytes or escaped.
    QTest::newRow("GBK 管理员") << "anna" << gbk(QStringLiteral("管理员")) << "A";
    QTest::newRow("GBK 操作员1") << "anna" << gbk(QStringLiteral("操作员1")) << "B";
    QTest::newRow("GBK 操作员2") << "anna" << gbk(QStringLiteral("操作员2")) << "C";
    QTest::newRow("GBK 设计员") << "anna" << gbk(QStringLiteral("设计员")) << "D";
    QTest::newRow("escaped 管理员") << "anna" << QByteArray("\\x7ba1\\x7406\\x5458") << "A";
}

void tst_MkPermissionMap::columnOfTheCurrentLogin()
{
    QFETCH(QString, login);
    QFETCH(QByteArray, typeLine);
    QFETCH(QString, column);
    QFile accounts(folder->filePath("Permission.ini"));
    QVERIFY(accounts.open(QIODevice::WriteOnly));
    QByteArray text = "[AccountGroup]\nanna=anna\n\n[anna]\nAccountName=anna\n";
    // Lines are added only when the row supplies them, so the missing cases are real absences
    // rather than empty values.
    if (!typeLine.isNull())
        text += "AccountType=" + typeLine + "\n";
    if (!login.isEmpty())
        text += "\n[Login]\nCurrentLogin=" + login.toUtf8() + "\n";
    accounts.write(text);
    accounts.close();
    QCOMPARE(MkPermissionMap::currentColumn(), column);
}

void tst_MkPermissionMap::grantsOfTheColumn()
{
    // Static Mark has no C value and uses 2 in D.
    writeSystem({ { "Open File", columns("1", "0", "0", "1") },
                  { "Static Mark", columns("1", "1", QString(), "2") } });
    QHash<QString, bool> grants;
    QVERIFY(MkPermissionMap::read("A", &grants));
    QCOMPARE(grants, (QHash<QString, bool>{ { "Open File", true }, { "Static Mark", true } }));
    // Only 1 grants: in column D, Open File is 1 and Static Mark is 2, giving true and false.
    QVERIFY(MkPermissionMap::read("D", &grants));
    QCOMPARE(grants, (QHash<QString, bool>{ { "Open File", true }, { "Static Mark", false } }));
    // An entry without the column denies; so does a column compared in the wrong case.
    QVERIFY(MkPermissionMap::read("C", &grants));
    QCOMPARE(grants, (QHash<QString, bool>{ { "Open File", false }, { "Static Mark", false } }));
    QVERIFY(MkPermissionMap::read("a", &grants));
    QCOMPARE(grants, (QHash<QString, bool>{ { "Open File", false }, { "Static Mark", false } }));

    // No System file: no table.
    QVERIFY(QFile::remove(MkSystemFile::path()));
    // read returns false and empties the hash it was given.
    QVERIFY(!MkPermissionMap::read("A", &grants));
    QVERIFY(grants.isEmpty());
}

QTEST_MAIN(tst_MkPermissionMap)
#include "tst_MkPermissionMap.moc"
