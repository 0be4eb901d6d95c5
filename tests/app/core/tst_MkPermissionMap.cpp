#include "MkPermissionMap.h"
#include "MkProgramFolder.h"
#include "MkSystemFile.h"
#include "MkTextEncoding.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QScopedPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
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

// Three pages of buttons: mark, editor and settings, each a parent widget.
struct Pages
{
    Pages()
    {
        markOpen = button<QPushButton>(&mark, "btnOpenFile");
        markStatic = button<QCheckBox>(&mark, "btnStaticMark");
        editorOpen = button<QToolButton>(&editor, "btnOpenFile");
        editorOpenAgain = button<QPushButton>(&editor, "btnOpenFile");
        settingsSave = button<QPushButton>(&settings, "btnSave");
        settingsCheck = button<QCheckBox>(&settings, "btnCheck");
    }

    template <class Button>
    Button *button(QWidget *page, const char *name)
    {
        auto *widget = new Button(page);
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    QList<QList<QWidget *>> lists() const
    {
        QList<QWidget *> markList, editorList, settingsList;
        for (QAbstractButton *b : mark.findChildren<QAbstractButton *>())
            markList << b;
        for (QAbstractButton *b : editor.findChildren<QAbstractButton *>())
            editorList << b;
        for (QPushButton *b : settings.findChildren<QPushButton *>())
            settingsList << b;
        return { markList, editorList, settingsList };
    }

    QWidget mark, editor, settings;
    QAbstractButton *markOpen, *markStatic, *editorOpen, *editorOpenAgain, *settingsSave, *settingsCheck;
};
} // namespace

// The login's permissions from the accounts file and the System file, and
// their application to the pages' buttons by object name.
class tst_MkPermissionMap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnOfTheCurrentLogin_data();
    void columnOfTheCurrentLogin();
    void mapHoldsTheColumnOfEveryKey();
    void applyEnablesTheFirstMatchOnEveryPage();
    void nothingChangesWhenAKeyLacksTheColumn();
    void nothingChangesWhenAPageHasNoButtons();

private:
    void writeSystem(const QMap<QString, QVariantMap> &entries)
    {
        QScopedPointer<QSettings> system(MkSystemFile::open());
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            system->setValue(it.key(), it.value());
        system->sync();
    }

    QScopedPointer<QTemporaryDir> folder;
};

void tst_MkPermissionMap::init()
{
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
    const auto gbk = [](const QString &text) { return MkTextEncoding::toLocal8Bit(text); };
    QTest::newRow("Administrator") << "anna" << QByteArray("Administrator") << "A";
    QTest::newRow("Operation-1") << "anna" << QByteArray("Operation-1") << "B";
    QTest::newRow("Operation-2") << "anna" << QByteArray("Operation-2") << "C";
    QTest::newRow("Designer") << "anna" << QByteArray("Designer") << "D";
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
    if (!typeLine.isNull())
        text += "AccountType=" + typeLine + "\n";
    if (!login.isEmpty())
        text += "\n[Login]\nCurrentLogin=" + login.toUtf8() + "\n";
    accounts.write(text);
    accounts.close();
    QCOMPARE(MkPermissionMap::currentColumn(), column);
}

void tst_MkPermissionMap::mapHoldsTheColumnOfEveryKey()
{
    writeSystem({ { "Open File", columns("1", "0", "0", "1") },
                  { "Static Mark", columns("1", "1", "0", "0") } });
    const QStringList keys{ "Open File", "Static Mark" };
    QCOMPARE(MkPermissionMap::build("A").value(keys), (QVariantList{ "1", "1" }));
    QCOMPARE(MkPermissionMap::build("C").value(keys), (QVariantList{ "0", "0" }));
    QCOMPARE(MkPermissionMap::build("D").value(keys), (QVariantList{ "1", "0" }));
    // The column compares exactly.
    QCOMPARE(MkPermissionMap::build("a").value(keys), QVariantList());

    // No System file: no keys, no values; applying it changes nothing.
    QVERIFY(QFile::remove(MkSystemFile::path()));
    const MkPermissionMap::Map empty = MkPermissionMap::build("A");
    QCOMPARE(empty.size(), 1);
    QVERIFY(empty.firstKey().isEmpty());
    QVERIFY(empty.first().isEmpty());
}

void tst_MkPermissionMap::applyEnablesTheFirstMatchOnEveryPage()
{
    // A key with a trailing space still finds its button; a lower-case key
    // finds none; a check box on the settings page is not searched.
    writeSystem({ { "Open File ", columns("0", "1", "1", "1") },
                  { "static mark", columns("0", "1", "1", "1") },
                  { "Save", columns("0", "1", "1", "1") },
                  { "Check", columns("0", "1", "1", "1") } });
    Pages pages;
    MkPermissionMap::apply(MkPermissionMap::build("A"), pages.lists());
    QVERIFY(!pages.markOpen->isEnabled());
    QVERIFY(!pages.editorOpen->isEnabled());
    QVERIFY(pages.editorOpenAgain->isEnabled());
    QVERIFY(pages.markStatic->isEnabled());
    QVERIFY(!pages.settingsSave->isEnabled());
    QVERIFY(pages.settingsCheck->isEnabled());

    MkPermissionMap::apply(MkPermissionMap::build("B"), pages.lists());
    QVERIFY(pages.markOpen->isEnabled());
    QVERIFY(pages.editorOpen->isEnabled());
    QVERIFY(pages.settingsSave->isEnabled());
}

void tst_MkPermissionMap::nothingChangesWhenAKeyLacksTheColumn()
{
    writeSystem({ { "Open File", columns("0", "0", "0", "0") },
                  { "Save", columns("0", "0", QString(), "0") } });
    Pages pages;
    MkPermissionMap::apply(MkPermissionMap::build("C"), pages.lists());
    QVERIFY(pages.markOpen->isEnabled());
    QVERIFY(pages.settingsSave->isEnabled());
    MkPermissionMap::apply(MkPermissionMap::build("D"), pages.lists());
    QVERIFY(!pages.markOpen->isEnabled());
    QVERIFY(!pages.settingsSave->isEnabled());
}

void tst_MkPermissionMap::nothingChangesWhenAPageHasNoButtons()
{
    writeSystem({ { "Open File", columns("0", "0", "0", "0") } });
    Pages pages;
    QList<QList<QWidget *>> lists = pages.lists();
    lists[2].clear();
    MkPermissionMap::apply(MkPermissionMap::build("A"), lists);
    QVERIFY(pages.markOpen->isEnabled());
    QVERIFY(pages.editorOpen->isEnabled());
}

QTEST_MAIN(tst_MkPermissionMap)
#include "tst_MkPermissionMap.moc"
