/*
 * Checks that the Chinese translations shipped with the program and its libraries are complete and
 * agree with their sources. readTs parses a Qt Linguist .ts file into its live entries. The tests
 * check those entries against three things: the compiled .qm files that qmPaths names, a fresh
 * lupdate run over the code, and mkReadsAsEnglish, with keptAsItIs excusing names meant to stay in
 * Latin script. The remaining tests install a compiled translator and check sample texts, the
 * texts of Qt's own message box buttons, and the login dialog.
 */
#include "MkDrawEngineLib.h"
#include "MkEnglishText.h"
#include "MkProgramFolder.h"
#include "MkQRCodeLib.h"
#include "MkScreenshot.h"
#include "MkTranslations.h"
#include "MkWidgetLogin.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// Where the main window installs each library's Chinese, by the prefix of
// the library's .ts files in resources/translations.
const QMap<QString, QString> &qmPaths()
{
    // Keys are the text before the first underscore of a .ts file name; a .ts file whose prefix is
    // missing here fails the first test.
    static const QMap<QString, QString> paths = {
        {QStringLiteral("Z540"), QStringLiteral(":/Translation/z540_zh.qm")},
        {QStringLiteral("MkDrawEngineLib"), QStringLiteral(":/Translation/MkDrawEngineLib_zh.qm")},
        {QStringLiteral("MkMarkDataManager"), QStringLiteral(":/Translation/mkmarkdatamanager_zh.qm")},
        {QStringLiteral("MkQRCodeLib"), QStringLiteral(":/Translation/mkqrcodelib_zh.qm")},
        {QStringLiteral("MkKeyboard"), QStringLiteral(":/Translation/mkkeyboard_zh.qm")},
    };
    return paths;
}

// One message of a .ts file, with the context it was read under; unfinished is true when its
// translation element carries type="unfinished".
struct Entry
{
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

// The live entries of a .ts file (those still found in the code).
QList<Entry> readTs(const QString &path)
{
    QList<Entry> entries;
    QFile file(path);
    // An unreadable file gives an empty list, which the .qm and lupdate tests reject with their
    // non-empty checks.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    // Carries over from the last name element met, so each message takes the name of the context
    // that encloses it.
    QString context;
    Entry entry;
    bool live = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // A new message starts from a blank entry, so no source, translation or flag of the
            // previous one carries over.
            entry = Entry();
            entry.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The entry is appended only at its translation element, the last part of a message
            // read. Entries that lupdate marks vanished or obsolete are dropped.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            live = type != QLatin1String("vanished") && type != QLatin1String("obsolete");
            entry.unfinished = type == QLatin1String("unfinished");
            entry.translation = xml.readElementText();
            if (live)
                entries << entry;
        }
    }
    return entries;
}

// Names that stay as they are in Chinese: symbologies and a date format.
bool keptAsItIs(const QString &source)
{
    // Matched against the source, not the translation, so these may read as English whatever their
    // Chinese is; any source containing an https link is excused too.
    static const QStringList kept = {QStringLiteral("DataMatrix"), QStringLiteral("GS1-DataMatrix"),
                                     QStringLiteral("DotCode"), QStringLiteral("yy/MM/dd APh:mm")};
    return kept.contains(source) || source.contains(QLatin1String("https://"));
}
} // namespace

// Each library and the program carry their Chinese where the main window
// loads it from, finished and compiled from every .ts file of theirs.
class tst_MkTranslations : public QObject
{
    Q_OBJECT

    // A library's resources come with it only when something of it is used,
    // as the main window uses every library it loads a translation for.
    MkDrawEngineLib drawEngine;
    MkQRCodeLib codes;

private slots:
    // One row per .ts file in the source tree's translations folder; an empty folder fails rather
    // than passing with no rows.
    void everyTsFileIsFinishedAndInItsLibrarysFile_data()
    {
        QTest::addColumn<QString>("tsFile");
        const QDir folder(QStringLiteral(MK_SOURCE_DIR "/resources/translations"));
        const QStringList names = folder.entryList({QStringLiteral("*.ts")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void everyTsFileIsFinishedAndInItsLibrarysFile()
    {
        QFETCH(QString, tsFile);
        // For example, a file named MkDrawEngineLib_zh.ts gives MkDrawEngineLib, whose compiled
        // file is ":/Translation/MkDrawEngineLib_zh.qm"; an unknown prefix fails with the prefix
        // as the message.
        const QString prefix = QFileInfo(tsFile).fileName().section(QLatin1Char('_'), 0, 0);
        QVERIFY2(qmPaths().contains(prefix), qPrintable(prefix));
        const QString qm = qmPaths().value(prefix);
        // The keyboard's compiled file exists only once its library is built, so its absence skips
        // the row instead of failing it.
        if (prefix == QLatin1String("MkKeyboard") && !QFile::exists(qm))
            QSKIP("the keyboard library is not built yet");

        QTranslator translator;
        QVERIFY2(translator.load(qm), qPrintable(qm));
        const QList<Entry> entries = readTs(tsFile);
        QVERIFY(!entries.isEmpty());
        // Each live entry must be finished and non-empty, and the compiled file must give back the
        // same text for its context and source, so a .qm that lags behind its .ts fails here.
        for (const Entry &entry : entries) {
            const QString where = entry.context + QLatin1Char('/') + entry.source;
            QVERIFY2(!entry.unfinished && !entry.translation.isEmpty(), qPrintable(where + " is unfinished"));
            QCOMPARE(translator.translate(entry.context.toUtf8().constData(), entry.source.toUtf8().constData()),
                     entry.translation);
        }
    }

    // lupdate, run as the `lupdate` target runs it, finds nothing new: every
    // text of the code is in its .ts file, translated.
    void theCodeLeavesNothingToTranslate_data()
    {
        QTest::addColumn<QString>("tsFile");
        QTest::addColumn<QStringList>("inputs");
        // Each line reads "ts path|input;input;...". The part before the first bar is the .ts
        // file, the rest is split on semicolons into lupdate's inputs, and blank lines are
        // skipped.
        QFile list(QStringLiteral(MK_LUPDATE_INPUTS));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines) {
            const QString ts = line.section(QLatin1Char('|'), 0, 0);
            QTest::newRow(qPrintable(QFileInfo(ts).fileName()))
                << ts << line.section(QLatin1Char('|'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }

    void theCodeLeavesNothingToTranslate()
    {
        QFETCH(QString, tsFile);
        QFETCH(QStringList, inputs);
        QTemporaryDir folder;
        // lupdate updates a copy in a temporary folder, so the source tree's .ts file stays as it
        // is.
        const QString copy = folder.filePath(QFileInfo(tsFile).fileName());
        QVERIFY(QFile::copy(tsFile, copy));
        QProcess lupdate;
        lupdate.start(QStringLiteral(MK_LUPDATE), QStringList{QStringLiteral("-silent")} + inputs
                                                      + QStringList{QStringLiteral("-ts"), copy});
        // lupdate gets two minutes; a timeout or a non-zero exit fails the row.
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        const QList<Entry> entries = readTs(copy);
        QVERIFY(!entries.isEmpty());
        QStringList open;
        // Texts lupdate adds from the code come in unfinished with no translation, so each one is
        // listed by context and source in the failure message.
        for (const Entry &entry : entries) {
            if (entry.unfinished || entry.translation.isEmpty())
                open << entry.context + QLatin1Char('/') + entry.source;
        }
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
    }

    // A translation that still reads as English counts as missing.
    void noTranslationReadsAsEnglish()
    {
        const QDir folder(QStringLiteral(MK_SOURCE_DIR "/resources/translations"));
        QStringList english;
        // Walks every .ts file's live entries and lists, one per line, each translation that
        // mkReadsAsEnglish flags and whose source keptAsItIs does not excuse.
        for (const QString &name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
            for (const Entry &entry : readTs(folder.filePath(name))) {
                if (mkReadsAsEnglish(entry.translation) && !keptAsItIs(entry.source))
                    english << QStringLiteral("%1 %2/%3: %4").arg(name, entry.context, entry.source, entry.translation);
            }
        }
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    }

    // Qt's own buttons of a message box read Chinese too.
    void messageBoxButtonsInChinese()
    {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        // Built while the program's translator is installed, so its four standard buttons take
        // their texts under the Chinese translation.
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QStringList buttons;
        for (QAbstractButton *button : box.buttons())
            buttons << button->text();
        // Read before the translator is removed, so these texts are gathered under the Chinese
        // translation as well.
        const QStringList qtTexts = MkTranslations::qtTexts();
        QCoreApplication::removeTranslator(&chinese);
        QCOMPARE(buttons.size(), 4);
        // Neither the button texts nor qtTexts may read as English or contain "OK"; the last check
        // pins the Ok button's expected Chinese text.
        for (const QString &text : buttons + qtTexts)
            QVERIFY2(!mkReadsAsEnglish(text) && !text.contains(QLatin1String("OK")), qPrintable(text));
        QVERIFY(buttons.contains(QString::fromUtf8(u8"确定")));
    }

    void eachLibrarySaysAFewThingsInChinese_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("chinese");
        // Each row names a compiled file, a context, the source as written in the code, and the
        // Chinese it must give back.
        QTest::newRow("program: login") << ":/Translation/z540_zh.qm" << "MkWidgetLogin" << "Password Error" << u8"密码错误";
        QTest::newRow("program: link") << ":/Translation/z540_zh.qm" << "MkSession" << "not connected" << u8"未连接";
        QTest::newRow("program: start-up") << ":/Translation/z540_zh.qm" << "MkParamRangeManager" << "load param range" << u8"加载参数范围";
        QTest::newRow("program: notice") << ":/Translation/z540_zh.qm" << "Z540" << "(touch to close)" << u8"（触摸关闭）";
        QTest::newRow("program: settings notice") << ":/Translation/z540_zh.qm" << "MkSettingsManager"
                                                  << "The settings were not saved: %1." << u8"设置未保存：%1。";
        QTest::newRow("engine: text") << ":/Translation/MkDrawEngineLib_zh.qm" << "MkGraphicsTextItem" << "TEXT" << u8"文本";
        QTest::newRow("engine: drawing") << ":/Translation/MkDrawEngineLib_zh.qm" << "MkVecGraph" << "empty .plt file" << u8".plt 文件为空";
        QTest::newRow("variable data: date") << ":/Translation/mkmarkdatamanager_zh.qm" << "QObject" << "year" << u8"年";
        QTest::newRow("2D codes: mode") << ":/Translation/mkqrcodelib_zh.qm" << "QObject" << "OutLine" << u8"轮廓";
        QTest::newRow("2D codes: automatic") << ":/Translation/mkqrcodelib_zh.qm" << "QObject" << "Defualt" << u8"默认";
    }

    void eachLibrarySaysAFewThingsInChinese()
    {
        QFETCH(QString, qm);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, chinese);
        QTranslator translator;
        QVERIFY2(translator.load(qm), qPrintable(qm));
        // translate returns an empty string for an unknown context or source, so a missing entry
        // fails this comparison just as a wrong one does.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), chinese);
    }

    void theLoginDialogInChinese()
    {
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Translation/z540_zh.qm")));
        // Installed before the dialog is built; the block destroys the dialog before the
        // translator is removed.
        QCoreApplication::installTranslator(&translator);
        {
            MkWidgetLogin dialog;
            QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("ConfirmBtn"))->text(), QString::fromUtf8(u8"确定"));
            // Keeps a picture of the Chinese dialog under the name login_zh.
            QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("login_zh")));
        }
        QCoreApplication::removeTranslator(&translator);
    }
};

// Builds the application and runs the slots in the order declared, each _data function feeding
// rows to the test of the same name.
QTEST_MAIN(tst_MkTranslations)
#include "tst_MkTranslations.moc"
