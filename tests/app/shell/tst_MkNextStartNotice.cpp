// What the next start tells of the last closing: the notices file read back
// (as the program writes it, as earlier versions wrote it, and as a crafted
// one may be), and the window that shows it whole on every panel.
#include "MkLayoutCheck.h"
#include "MkNextStartNotice.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"
#include "MkWidgetNotice.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {
// Returns an empty array when the fixture cannot be opened; the data-driven test rejects empty
// bytes before using them.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(MK_TESTDATA_DIR "/notices/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file as the program writes it now, with the lines given in its group.
QByteArray current(const QByteArray &lines)
{
    // The header has Version=2 and a job file, so each row only adds the keys it is testing.
    return "[CountsNotStored]\nVersion=2\nFile=/jobs/a.sld\n" + lines;
}

// Two sources lost: a device's values and a serial number's.
MkNextStartNotice::Closing failedSave()
{
    MkNextStartNotice::Closing closing;
    closing.jobFile = QStringLiteral("/jobs/a.sld");
    closing.saveFailed = true;
    closing.changesLost = true;
    closing.cause = MkNextStartNotice::Cause::NotWritten;
    closing.reason = QStringLiteral("writing failed: No space left on device");
    closing.systemError = ENOSPC;
    // A count of 3 lists the entry among lost device values, and -1 lists it among numbers that
    // may repeat, as the expected text in whatWhenClosingKeeps shows.
    closing.lost << MkNextStartNotice::Lost{3, QStringLiteral("Text"), QStringLiteral("Udp 127.0.0.1:6002"), 3}
                 << MkNextStartNotice::Lost{5, QStringLiteral("Text"), QStringLiteral("SerialNumber 8"), -1};
    return closing;
}
} // namespace

class tst_MkNextStartNotice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void whatClosingKeepsIsToldInTheLanguageShown();
    void filesOfEarlierVersionsAreToldAsTheyMeantIt_data();
    void filesOfEarlierVersionsAreToldAsTheyMeantIt();
    void craftedValuesAreToldPlainly_data();
    void craftedValuesAreToldPlainly();
    void theWindowShowsALongNoticeWholeOnEveryPanel();

private:
    // The notices the next start posts for a notices file of these bytes.
    static QList<MkOperatorNotice::Reading> postedFor(const QByteArray &bytes)
    {
        // Writes the raw bytes where the next start looks for them. On a failed or short write it
        // returns no notices, so the caller's size check fails.
        QFile file(MkNextStartNotice::filePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        file.close();
        // Reads the notices file and posts what it tells; the tests then expect the file to be
        // gone.
        MkNextStartNotice::postKept();
        // Drains the pending notices, so each call returns only what this read posted.
        return MkOperatorNotice::getInstance()->takeToRead();
    }
    static QList<MkOperatorNotice::Reading> postedFor(const MkNextStartNotice::Closing &closing)
    {
        // Writes the file from a Closing record, as the program does when it closes, so the round
        // trip is what gets tested.
        MkNextStartNotice::notStoredAtClosing(closing);
        MkNextStartNotice::postKept();
        return MkOperatorNotice::getInstance()->takeToRead();
    }

    // Lives for the whole test case, and the program folder points into it.
    QTemporaryDir folder;
};

void tst_MkNextStartNotice::initTestCase()
{
    QVERIFY(folder.isValid());
    MkProgramFolder::setPath(folder.path());
}

void tst_MkNextStartNotice::cleanup()
{
    // Resets the language, removes any notices file that is left, and drains the queue, so each
    // test starts with English and no notices.
    MkLayoutCheck::setChinese(false);
    QFile::remove(MkNextStartNotice::filePath());
    MkOperatorNotice::getInstance()->takeToRead();
}

void tst_MkNextStartNotice::whatClosingKeepsIsToldInTheLanguageShown()
{
    // The expected text names device values and serial numbers under separate headings. The system
    // words come apart from the reason text.
    const QList<MkOperatorNotice::Reading> posted = postedFor(failedSave());
    QCOMPARE(posted.size(), 1);
    QVERIFY(!QFile::exists(MkNextStartNotice::filePath()));
    QCOMPARE(posted.first().text(),
             QStringLiteral("When the program last closed, the job file /jobs/a.sld could not be saved.\n"
                            "The job's changes since it was last saved are lost.\n\n"
                            "Values received from devices that the file does not hold are lost:\n"
                            "\u2022 item 3 of the object list (Text), Udp 127.0.0.1:6002: 3 values\n\n"
                            "Its next mark may repeat numbers already marked:\n"
                            "\u2022 item 5 of the object list (Text), SerialNumber 8"));
    QCOMPARE(posted.first().system(), QStringLiteral("No space left on device"));
    // Worded again in the language shown: the system's words too.
    MkLayoutCheck::setChinese(true);
    // The same Reading gives Chinese once the language changes, so its words are produced when
    // asked for, not when posted.
    QVERIFY2(posted.first().text().startsWith(QString::fromUtf8(u8"程序上次关闭时，作业文件 /jobs/a.sld 未能保存。")),
             qPrintable(posted.first().text()));
    // The system words follow the language from the error number alone, not from the English
    // reason stored with it.
    QCOMPARE(posted.first().system(), QString::fromUtf8(u8"设备上没有剩余空间"));

    // A save that failed with nothing lost says so, and no more.
    MkLayoutCheck::setChinese(false);
    // With changesLost false and no lost entries, only the failed save is told, followed by two
    // lines saying nothing was lost.
    MkNextStartNotice::Closing nothingLost = failedSave();
    nothingLost.changesLost = false;
    nothingLost.lost.clear();
    const QList<MkOperatorNotice::Reading> told = postedFor(nothingLost);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().text(),
             QStringLiteral("When the program last closed, the job file /jobs/a.sld could not be saved.\n"
                            "The file holds every change of the job: none was lost.\n"
                            "No number or device value of the job was lost."));
}

void tst_MkNextStartNotice::filesOfEarlierVersionsAreToldAsTheyMeantIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("chineseSystem");
    // First-version files come from fixtures; without a reason they carry no system words, so both
    // system columns are empty.
    QTest::newRow("first version, the texts whose numbers may repeat")
        << fixture("first-version-texts.ini")
        << QString::fromUtf8(u8"When the program last closed, the job file /home/operator/jobs/labels.sld could not "
                             u8"take where the numbers of these texts stood; its next mark may repeat numbers "
                             u8"already marked:\n\u2022 item 3 of the object list (Text)\n"
                             u8"\u2022 item 7 of the object list (QR code)")
        << QString() << QString();
    // A first-version reason yields system words, checked in both languages.
    QTest::newRow("first version, a file that could not be written")
        << fixture("first-version-reason.ini")
        << "When the program last closed, the numbers of the job file /home/operator/jobs/labels.sld could not be "
           "stored: its next mark may repeat numbers already marked."
        << "No space left on device" << QString::fromUtf8(u8"设备上没有剩余空间");
    // Has no Version key. The Values=1 entry must read as the singular "1 value", and More=0 adds
    // no line about unnamed entries.
    QTest::newRow("second version, a failed save")
        << QByteArray("[CountsNotStored]\nFile=/jobs/a.sld\nChangesLost=true\nCause=NotWritten\n"
                      "Reason=writing failed: Disk quota exceeded\nLost\\1\\Item=2\nLost\\1\\Type=Text\n"
                      "Lost\\1\\Source=TcpServer 6001\nLost\\1\\Values=1\nLost\\size=1\nMore=0\n")
        << QString::fromUtf8(u8"When the program last closed, the job file /jobs/a.sld could not be saved.\n"
                             u8"The job's changes since it was last saved are lost.\n\n"
                             u8"Values received from devices that the file does not hold are lost:\n"
                             u8"\u2022 item 2 of the object list (Text), TcpServer 6001: 1 value")
        << "Disk quota exceeded" << QString::fromUtf8(u8"超出磁盘配额");
}

void tst_MkNextStartNotice::filesOfEarlierVersionsAreToldAsTheyMeantIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, system);
    QFETCH(QString, chineseSystem);
    // A missing fixture fails here, not as a confusing mismatch in the text.
    QVERIFY(!bytes.isEmpty());
    const QList<MkOperatorNotice::Reading> posted = postedFor(bytes);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().text(), text);
    QCOMPARE(posted.first().system(), system);
    // Only rows with Chinese system words switch the language; cleanup switches it back.
    if (!chineseSystem.isEmpty()) {
        MkLayoutCheck::setChinese(true);
        QCOMPARE(posted.first().system(), chineseSystem);
    }
}

void tst_MkNextStartNotice::craftedValuesAreToldPlainly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Nothing told: the file says nothing was lost.
    QTest::addColumn<bool>("told");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    // A shared tail that gives entry 1 a type, a source and an array size of 1, in the QSettings
    // array layout of the INI format.
    const QByteArray device = "Lost\\1\\Type=Text\nLost\\1\\Source=Udp 127.0.0.1:6002\nLost\\size=1\n";
    // The smallest 32-bit int is not an item number, so the entry is named as a text of the job.
    QTest::newRow("an item number below one")
        << current("Lost\\1\\Item=-2147483648\nLost\\1\\Values=3\n" + device) << true
        << QStringList{"a text of the job, Udp 127.0.0.1:6002: 3 values"} << QStringList{"-2147483648"};
    // This value is beyond a 32-bit int, so the entry again falls back to a text of the job and
    // the number is never echoed.
    QTest::newRow("an item number past any list")
        << current("Lost\\1\\Item=99999999999\nLost\\1\\Values=3\n" + device) << true
        << QStringList{"a text of the job, Udp"} << QStringList{"99999999999"};
    // An empty File key leaves the sentence without a name and without the double space an empty
    // name would leave.
    QTest::newRow("no file name")
        << QByteArray("[CountsNotStored]\nVersion=2\nFile=\nSaveFailed=true\n") << true
        << QStringList{"When the program last closed, the job file could not be saved."} << QStringList{"file  "};
    // An unknown cause is not echoed, and the wording of the known causes does not appear either.
    QTest::newRow("a cause unknown")
        << current("SaveFailed=true\nCause=Melted\nReason=\n") << true
        << QStringList{"could not be saved."} << QStringList{"Melted", "changed outside", "removed"};
    // Values too large for an int are told as "many values". A More count beyond an int is told
    // without its number.
    QTest::newRow("counts past any queue")
        << current("Lost\\1\\Item=4\nLost\\1\\Values=99999999999\nMore=4000000000\n" + device) << true
        << QStringList{"item 4 of the object list (Text), Udp 127.0.0.1:6002: many values", "More are not named."}
        << QStringList{"99999999999", "4000000000"};
    // QSettings turns the \x escapes into a control character and a line separator; these are
    // dropped, and the source reads "Udp 6002". An unknown type gets no parenthesis.
    QTest::newRow("a type unknown, a source with control characters")
        << current("Lost\\1\\Item=4\nLost\\1\\Type=Banana\nLost\\1\\Source=Udp\\x7\\x2028 6002\nLost\\1\\Values=2\n"
                   "Lost\\size=1\n")
        << true << QStringList{"item 4 of the object list, Udp 6002: 2 values"} << QStringList{"Banana", "\x07"};
    // Only entry 1 is written, so a huge size adds no invented entries, and a negative More count
    // adds no line.
    QTest::newRow("a size past the sources written")
        << current("Lost\\1\\Item=4\nLost\\1\\Values=2\nLost\\1\\Type=Text\nLost\\size=2147483647\nMore=-3\n")
        << true << QStringList{"item 4 of the object list (Text): 2 values"}
        << QStringList{"-3", "2147483647", "a text of the job", "more", "More"};
    // An unknown system error number is not shown as a number.
    QTest::newRow("a system error number past any")
        << current("SaveFailed=true\nReason=the disk is tired\nSystemError=999999\n") << true
        << QStringList{"could not be saved."} << QStringList{"999999"};
    // When no save failed and zero values were lost, nothing is posted, and the file is still
    // removed.
    QTest::newRow("nothing lost, no save failed")
        << current("SaveFailed=false\nLost\\1\\Item=4\nLost\\1\\Values=0\nLost\\size=1\n") << false << QStringList()
        << QStringList();
}

void tst_MkNextStartNotice::craftedValuesAreToldPlainly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, told);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    const QList<MkOperatorNotice::Reading> posted = postedFor(bytes);
    // Every row, even a crafted one, consumes the notices file.
    QVERIFY(!QFile::exists(MkNextStartNotice::filePath()));
    QCOMPARE(posted.size(), told ? 1 : 0);
    if (!told)
        return;
    // Joining the text and the system words lets each check cover both.
    const QString text = posted.first().text() + QLatin1Char('\n') + posted.first().system();
    for (const QString &words : shown)
        QVERIFY2(text.contains(words), qPrintable(text));
    for (const QString &words : notShown)
        QVERIFY2(!text.contains(words), qPrintable(text));
}

// The most a notice names (every source lost, more counted) over a long
// path, read whole at every panel size in both languages: it scrolls.
void tst_MkNextStartNotice::theWindowShowsALongNoticeWholeOnEveryPanel()
{
    MkNextStartNotice::Closing closing = failedSave();
    // A long path, so the dialog has to wrap or scroll it.
    closing.jobFile = QStringLiteral("/media/usb-stick-of-the-night-shift/jobs/2026/december/labels-for-the-"
                                     "customer-with-a-very-long-name.sld");
    closing.lost.clear();
    // This gives five entries more than maxNamed. Every third entry (i = 0, 3, …) has -1 and
    // counts as a number that may repeat; the rest are device values with 250 each.
    for (int i = 0; i < MkNextStartNotice::maxNamed + 5; ++i)
        closing.lost << MkNextStartNotice::Lost{i + 1, QStringLiteral("Text"),
                                                QStringLiteral("TcpServer %1").arg(6001 + i), i % 3 ? 250 : -1};
    const QList<MkOperatorNotice::Reading> posted = postedFor(closing);
    QCOMPARE(posted.size(), 1);

    MkWidgetNotice window;
    window.setNotice(posted.first());
    QCOMPARE(window.text(), posted.first().text());
    // The five entries beyond maxNamed are counted, not named.
    QVERIFY(window.text().endsWith(QStringLiteral("5 more are not named.")));
    QCOMPARE(window.systemWords(), QStringLiteral("No space left on device"));
    // Checks the dialog's layout under the name given, at the default panel.
    MK_VERIFY_LAYOUT(&window, MkLayoutCheck::Dialog, "next-start-notice-long");

    // On the smallest panel it scrolls, the whole text within reach.
    qApp->setStyleSheet(MkPanelScreen::styleSheet(MkPanelScreen::smallest()));
    MkLayoutCheck::layOut(&window, MkLayoutCheck::Dialog, MkPanelScreen::smallest());
    auto *scroll = window.findChild<QScrollArea *>("scrollNotice");
    auto *label = window.findChild<QLabel *>("labelText");
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    // The label is at least as tall as its wrapped text needs, so the whole text can be reached by
    // scrolling and none is cut off.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QVERIFY(window.findChild<QLabel *>("labelSystem")->isVisible());
    // The application style sheet is cleared so later tests start without it.
    qApp->setStyleSheet(QString());

    // Worded again when the language changes.
    MkLayoutCheck::setChinese(true);
    QVERIFY2(window.text().contains(QString::fromUtf8(u8"未能保存")), qPrintable(window.text()));
    QCOMPARE(window.systemWords(), QString::fromUtf8(u8"设备上没有剩余空间"));

    auto *close = window.findChild<QPushButton *>("btnClose");
    // The close button must be at least the touch size tall.
    QVERIFY(close->height() >= MkPanelScreen::TouchSize);
    close->click();
    QVERIFY(!window.isVisible());
    // Closing accepts the dialog and hides it.
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_MkNextStartNotice)
#include "tst_MkNextStartNotice.moc"
