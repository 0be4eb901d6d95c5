/*
 * Tests the log window that turns message records into rows of a four-column tree, from the form
 * it opens with to the texts it shows in Chinese. Each test calls myMessageOutput with records
 * built by record() and then waits on the event loop, because a record becomes a row only once the
 * GUI thread runs its queued work. Between them the tests cover the time column taken from
 * MkClock, a cap of a thousand rows, one tree update per burst, clearing, hiding on close or Esc,
 * and retranslation.
 */
#include "MkClock.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTestWait.h"
#include "MkWidgetLog.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Builds a record with no file, function or line, so only the level, category and text can reach a
// row; tests that omit the category expect "Z540.LogTest" in column 2.
Msg record(int type, const QString &text, const char *category = "Z540.LogTest")
{
    return Msg(QtMsgType(type), QMessageLogContext(nullptr, 0, nullptr, category), text);
}

// Level, category and text of a row (its time is column 0).
QStringList row(QTreeWidget *tree, int index)
{
    const QTreeWidgetItem *item = tree->topLevelItem(index);
    // An index past the last row gives an empty list, so value(n) is an empty string and a polling
    // QTRY on row 999 can wait instead of dereferencing null.
    return item ? QStringList({item->text(1), item->text(2), item->text(3)}) : QStringList();
}

// Answers for the window's own texts, as a Chinese translation would.
class TestTranslator : public QTranslator
{
public:
    // Nothing is loaded from a .qm file, so the inherited isEmpty would report true; this one
    // reports the translator as having texts.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string means "no translation here", so other contexts and unknown sources keep
        // their English text.
        if (qstrcmp(context, "MkWidgetLog") != 0)
            return QString();
        if (qstrcmp(source, "Clean") == 0)
            return QString::fromUtf8("清除");
        if (qstrcmp(source, "MkWidgetLog") == 0)
            return QString::fromUtf8("日志");
        if (qstrcmp(source, "Time") == 0)
            return QString::fromUtf8("时间");
        return QString();
    }
};
} // namespace

// The log window: records become rows in the GUI thread.
class tst_MkWidgetLog : public QObject
{
    Q_OBJECT

private slots:
    void theForm()
    {
        // Held for the whole test, so it is still in scope while the window is built.
        MkSlotNameGuard slotNames;
        MkWidgetLog window;
        QCOMPARE(window.objectName(), QStringLiteral("MkWidgetLog"));
        QCOMPARE(window.windowTitle(), QStringLiteral("MkWidgetLog"));
        // The exact pixel size is part of the form, not a minimum.
        QCOMPARE(window.size(), QSize(817, 511));
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        QVERIFY(tree);
        QCOMPARE(tree->columnCount(), 4);
        const QTreeWidgetItem *header = tree->headerItem();
        QCOMPARE(QStringList({header->text(0), header->text(1), header->text(2), header->text(3)}),
                 QStringList({QStringLiteral("Time"), QStringLiteral("Level"), QStringLiteral("Category"),
                              QStringLiteral("Message")}));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("btnClean"))->text(), QStringLiteral("Clean"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("btnClose"))->text(), QStringLiteral("Close"));
        // Over the main window until it is closed: the panel has no window manager.
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);

        // A row begins with its record's own time.
        MkClock::setNow(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 120)));
        // One record per level from debug to critical, each with its own category, so the
        // screenshot shows every level style side by side.
        window.myMessageOutput(record(QtInfoMsg, QStringLiteral("web socket port: 1234"), "Z540.LogMkSocketLog"));
        window.myMessageOutput(record(QtDebugMsg, QStringLiteral("MkWidgetStartup--------init Z540..."), "Z540.LogMkWidgetStartup"));
        window.myMessageOutput(record(QtWarningMsg, QString::fromUtf8("参数超出范围，已改为最小值"), "Z540.LogMkSettingsManager"));
        window.myMessageOutput(record(QtCriticalMsg, QStringLiteral("controller link lost"), "Z540.LogMkSession"));
        // The clock is reset before any row exists; row 0 still showing 14:05:09.120 proves the
        // time is taken when the record is made, not when the row is built.
        MkClock::setNow(QDateTime());
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 4, MkTestWait::LongMs);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("2024-03-03 14:05:09.120"));
        // Taken only after the four rows are present, so the image holds real content.
        QVERIFY(MkScreenshot::save(&window, QStringLiteral("log-window")));
        MK_VERIFY_LAYOUT(&window, MkLayoutCheck::Dialog, "log-window");
    }

    void aRecordBecomesARowOnlyWhenTheEventLoopRuns()
    {
        MkWidgetLog window;
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));

        // Even a call from the GUI thread only queues the record.
        window.myMessageOutput(record(QtWarningMsg, QStringLiteral("from the GUI thread")));
        QCOMPARE(tree->topLevelItemCount(), 0);
        QThread *other = QThread::create([&window] {
            window.myMessageOutput(record(QtInfoMsg, QString::fromUtf8("来自另一线程"), "Z540.LogOther"));
        });
        other->start();
        QVERIFY(other->wait(5000));
        delete other;
        // QThread::wait does not run the event loop, so the count is still 0 after both calls.
        QCOMPARE(tree->topLevelItemCount(), 0);

        // QTRY spins the event loop; rows keep the order of the calls, GUI-thread record first.
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 2, MkTestWait::LongMs);
        QCOMPARE(row(tree, 0), QStringList({QStringLiteral("Warning"), QStringLiteral("Z540.LogTest"),
                                            QStringLiteral("from the GUI thread")}));
        QCOMPARE(row(tree, 1), QStringList({QStringLiteral("Info"), QStringLiteral("Z540.LogOther"),
                                            QString::fromUtf8("来自另一线程")}));
    }

    void theOldestRowGivesWayAfterAThousand()
    {
        MkWidgetLog window;
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        window.myMessageOutput(record(QtCriticalMsg, QStringLiteral("oldest")));
        window.myMessageOutput(record(QtFatalMsg, QStringLiteral("second oldest")));
        // Starting at 2 makes the two records above plus 998 here exactly 1000.
        for (int i = 2; i < 1000; ++i)
            window.myMessageOutput(record(QtDebugMsg, QString::number(i)));
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1000, MkTestWait::LongMs);
        QCOMPARE(row(tree, 0).value(0), QStringLiteral("Critical"));

        window.myMessageOutput(record(QtInfoMsg, QStringLiteral("newest")));
        // The row count stays at 1000 before and after, so the test polls for the newest text in
        // the last row instead.
        QTRY_COMPARE_WITH_TIMEOUT(row(tree, 999).value(2), QStringLiteral("newest"), MkTestWait::LongMs);
        QCOMPARE(tree->topLevelItemCount(), 1000);
        // The Critical record is dropped and the Fatal one moves up to row 0.
        QCOMPARE(row(tree, 0), QStringList({QStringLiteral("Fatal"), QStringLiteral("Z540.LogTest"),
                                            QStringLiteral("second oldest")}));
    }

    // A burst of records costs one update of the tree, not one each: the
    // records waiting become rows in one batch, only the newest thousand.
    void aBurstBecomesRowsInOneBatch()
    {
        MkWidgetLog window;
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        int batches = 0;
        // Counts rowsInserted signals, one per batch of rows added to the model.
        connect(tree->model(), &QAbstractItemModel::rowsInserted, this, [&batches] { ++batches; });

        QThread *other = QThread::create([&window] {
            // All 3000 records are queued while the GUI thread is blocked in wait, so they arrive
            // as a single burst.
            for (int i = 0; i < 3000; ++i)
                window.myMessageOutput(record(QtInfoMsg, QStringLiteral("record %1").arg(i)));
        });
        other->start();
        QVERIFY(other->wait(10000));
        delete other;
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1000, MkTestWait::LongMs);
        // Only the newest 1000 are kept: 3000 − 1000 = 2000, so the first row is "record 2000" and
        // the last is "record 2999".
        QCOMPARE(batches, 1);
        QCOMPARE(row(tree, 0).value(2), QStringLiteral("record 2000"));
        QCOMPARE(row(tree, 999).value(2), QStringLiteral("record 2999"));

        // The next burst joins the rows kept; the oldest give way.
        for (int i = 0; i < 10; ++i)
            window.myMessageOutput(record(QtInfoMsg, QStringLiteral("later %1").arg(i)));
        QTRY_COMPARE_WITH_TIMEOUT(row(tree, 999).value(2), QStringLiteral("later 9"), MkTestWait::LongMs);
        QCOMPARE(batches, 2);
        QCOMPARE(tree->topLevelItemCount(), 1000);
        QCOMPARE(row(tree, 0).value(2), QStringLiteral("record 2010"));
    }

    void cleanEmptiesAndClosingOnlyHides()
    {
        MkWidgetLog window;
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        window.show();
        window.myMessageOutput(record(QtInfoMsg, QStringLiteral("kept")));
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1, MkTestWait::LongMs);

        // Closing hides the window without destroying it; records sent while it is hidden are
        // still collected.
        window.close();
        QVERIFY(!window.isVisible());
        window.myMessageOutput(record(QtInfoMsg, QStringLiteral("while hidden")));
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 2, MkTestWait::LongMs);

        window.findChild<QPushButton *>(QStringLiteral("btnClean"))->click();
        // Clean empties the tree at once, with no wait on the event loop.
        QCOMPARE(tree->topLevelItemCount(), 0);
        window.myMessageOutput(record(QtInfoMsg, QStringLiteral("first again")));
        // After a clean, the next record starts again at row 0.
        QTRY_COMPARE_WITH_TIMEOUT(row(tree, 0).value(2), QStringLiteral("first again"), MkTestWait::LongMs);
    }

    // On a panel without a window manager: its own Close button and Esc.
    void closesByTouchAndByEsc()
    {
        MkWidgetLog window;
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        window.myMessageOutput(record(QtInfoMsg, QStringLiteral("kept")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The shown window becomes the active modal widget, matching its ApplicationModal setting.
        QCOMPARE(QApplication::activeModalWidget(), &window);
        // The Close button hides the window and releases the modal block on the rest of the
        // application.
        window.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        QVERIFY(window.isHidden());
        QVERIFY(!QApplication::activeModalWidget());

        window.show();
        // Esc sent to the tree reaches the window and hides it too.
        QTest::keyClick(tree, Qt::Key_Escape);
        QVERIFY(window.isHidden());
        // The row queued before the first show is still there after two hides.
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1, MkTestWait::LongMs);
    }

    void theTextsFollowTheLanguage()
    {
        MkWidgetLog window;
        auto *clean = window.findChild<QPushButton *>(QStringLiteral("btnClean"));
        TestTranslator chinese;
        // Installing a translator posts a LanguageChange event, so the texts update only once the
        // event loop runs; hence the QTRY.
        QVERIFY(QCoreApplication::installTranslator(&chinese));
        QTRY_COMPARE_WITH_TIMEOUT(clean->text(), QString::fromUtf8("清除"), MkTestWait::LongMs);
        // The title and the header follow in the same update as the button.
        QCOMPARE(window.windowTitle(), QString::fromUtf8("日志"));
        QCOMPARE(window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->headerItem()->text(0),
                 QString::fromUtf8("时间"));

        // Removing the translator posts another change that brings back the source texts.
        QCoreApplication::removeTranslator(&chinese);
        QTRY_COMPARE_WITH_TIMEOUT(clean->text(), QStringLiteral("Clean"), MkTestWait::LongMs);
        QCOMPARE(window.windowTitle(), QStringLiteral("MkWidgetLog"));
    }

    void theProgramsChineseCoversTheLogWindowAndTheShutdownQuestion()
    {
        QTranslator chinese;
        // Loads the program's own translation from its resources, the file the running application
        // uses.
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCOMPARE(chinese.translate("MkWidgetLog", "Clean"), QString::fromUtf8("清除"));
        QCOMPARE(chinese.translate("MkWidgetLog", "Close"), QString::fromUtf8("关闭"));
        // The same file also holds the texts of the shutdown question under the MkLinuxService
        // context.
        QCOMPARE(chinese.translate("MkLinuxService", "shutdown"), QString::fromUtf8("关机"));
        QCOMPARE(chinese.translate("MkLinuxService", "reboot"), QString::fromUtf8("重启"));
        QCOMPARE(chinese.translate("MkLinuxService", "cancel"), QString::fromUtf8("取消"));
    }
};

// Creates the QApplication the widgets need and runs each private slot as a test; the moc include
// is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_MkWidgetLog)
#include "tst_MkWidgetLog.moc"
