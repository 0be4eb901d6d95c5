/*
 * Checks MkShxFontManager, which scans the font subfolder of the MkProgramFolder path when a list
 * is first asked for. It keeps regular and big SHX fonts in separate lists ordered smallest first
 * and hands out one shared parser per file name. init releases the manager and gives each test a
 * fresh temporary folder. cleanup releases it again and clears the path, so no scan or cached
 * parser carries over between tests.
 */
#include "MkProgramFolder.h"
#include "MkShxFontManager.h"
#include "MkShxParser.h"
#include "ShxTestFonts.h"

#include <QtTest>

using namespace ShxTestFonts;

namespace {

const QString kShxDir = QStringLiteral(MK_TESTDATA_DIR "/shx/");

typedef std::vector<std::string> Names;

} // namespace

class tst_MkShxFontManager : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        MkShxFontManager::release();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        MkProgramFolder::setPath(m_dir->path());
        QVERIFY(QDir(m_dir->path()).mkdir("font"));
    }

    void cleanup()
    {
        MkShxFontManager::release();
        MkProgramFolder::setPath(QString());
    }

    void scanSortsFontsByKindSmallestFirst()
    {
        copyFont("iso3098.shx");
        copyFont("ltypeshp.shx");
        const QByteArray big = bigFontFile({ { 0x81, 0xFE } }, { fontHeader(10, 0), Glyph{ 0xC4E3, bytes({ 0x40 }) } });
        QVERIFY(writeFile(fontPath("gbk.shx"), big));
        QVERIFY(writeFile(fontPath("notes.txt"), big));
        // A symbolic link to a valid big font, which is neither listed nor loaded.
        QVERIFY(QFile::link(fontPath("gbk.shx"), fontPath("link.shx")));

        QCOMPARE(MkShxFontManager::regFonts(), (Names{ "ltypeshp.shx", "iso3098.shx" }));
        QCOMPARE(MkShxFontManager::bigFonts(), (Names{ "gbk.shx" }));
        QVERIFY(!MkShxFontManager::getFont("link.shx", 10));
        // A name the scan did not list is not loaded, even with font content.
        QVERIFY(!MkShxFontManager::getFont("notes.txt", 10));
    }

    void damagedAndUnknownFilesStayOutOfTheLists()
    {
        copyFont("ltypeshp.shx");
        const QByteArray iso = readFile(kShxDir + "iso3098.shx");
        // Half the file plus one byte makes a cut font, left out with a warning.
        QVERIFY(writeFile(fontPath("cut.shx"), iso.left(iso.size() / 2 + 1)));
        QByteArray unknown = iso;
        // Overwriting header bytes makes the kind unknown.
        unknown.replace(11, 7, "wabbit!");
        QVERIFY(writeFile(fontPath("odd.shx"), unknown));

        // Expected warnings must be announced before the call that logs them.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("font left out.*cut.shx"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown kind.*odd.shx"));
        QCOMPARE(MkShxFontManager::regFonts(), (Names{ "ltypeshp.shx" }));
        QVERIFY(MkShxFontManager::bigFonts().empty());

        QVERIFY(!MkShxFontManager::getFont("cut.shx", 10));
        // An unknown kind is still known by name: it loads and draws nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not loaded"));
        MkShxParser *odd = MkShxFontManager::getFont("odd.shx", 10);
        QVERIFY(odd);
        QCOMPARE(odd->GetType(), SHX_NONE);
    }

    void oneSharedParserPerFileName()
    {
        copyFont("iso3098.shx");
        // getFont does not scan, so until a list is asked for no file is known.
        QVERIFY(!MkShxFontManager::getFont("iso3098.shx", 20)); // no scan yet
        QCOMPARE(MkShxFontManager::regFonts().size(), size_t(1));

        // A negative height is taken as its size: -20 gives 20.
        MkShxParser *parser = MkShxFontManager::getFont("iso3098.shx", -20);
        QVERIFY(parser);
        QCOMPARE(parser->GetType(), SHX_UNIFONT);
        QCOMPARE(parser->getTextHeight(), 20.0);
        QCOMPARE(MkShxFontManager::getFont("iso3098.shx", 50), parser);
        // A later request with another height returns the same parser and leaves its height at 20.
        QCOMPARE(parser->getTextHeight(), 20.0);
        QVERIFY(!MkShxFontManager::getFont("other.shx", 20));
    }

    void aFolderWithRegularFontsOnly()
    {
        copyFont("iso3098.shx");
        const Names regular = MkShxFontManager::regFonts();
        QCOMPARE(regular, (Names{ "iso3098.shx" }));
        MkShxParser *parser = MkShxFontManager::getFont("iso3098.shx", 10);
        QVERIFY(MkShxFontManager::bigFonts().empty());
        // Asking again for the empty big list leaves the regular list and the cached parser as
        // they were.
        QVERIFY(MkShxFontManager::bigFonts().empty());
        QCOMPARE(MkShxFontManager::regFonts(), regular);
        // Rescans leave the parser cache alone.
        QCOMPARE(MkShxFontManager::getFont("iso3098.shx", 30), parser);
    }

    // The folder is scanned once; a font pasted into it shows after rescan.
    void aFontAddedShowsAfterARescan()
    {
        copyFont("iso3098.shx");
        QCOMPARE(MkShxFontManager::regFonts(), (Names{ "iso3098.shx" }));
        copyFont("ltypeshp.shx");
        // The first scan is kept, so a new file only shows after rescan.
        QCOMPARE(MkShxFontManager::regFonts(), (Names{ "iso3098.shx" }));
        MkShxFontManager::rescan();
        QCOMPARE(MkShxFontManager::regFonts().size(), size_t(2));
    }

    void aMissingFolderListsNothing()
    {
        // With the font folder gone, both lists are empty and no font loads.
        QVERIFY(QDir(m_dir->path()).rmdir("font"));
        QVERIFY(MkShxFontManager::regFonts().empty());
        QVERIFY(MkShxFontManager::bigFonts().empty());
        QVERIFY(!MkShxFontManager::getFont("iso3098.shx", 10));
    }

private:
    // Paths inside the font subfolder the manager scans.
    QString fontPath(const QString &name) const { return m_dir->filePath("font/" + name); }
    void copyFont(const QString &name) { QVERIFY(QFile::copy(kShxDir + name, fontPath(name))); }

    QScopedPointer<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(tst_MkShxFontManager)
#include "tst_MkShxFontManager.moc"
