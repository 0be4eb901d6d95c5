/*
 * Drives the shift page through scripted sequences and checks three things after each script: the
 * bound source's list, the rows the page shows and the message texts that were raised. step turns
 * short strings into typing, row picks or button clicks, so each data row reads like an operator's
 * sequence, and listed reads back what the page shows. Other slots check the form a bind leaves,
 * the keystroke limits on the time fields, and screenshots of a refused start in both languages.
 */
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkShiftsSource.h"
#include "MkSlotNameGuard.h"
#include "MkWgtVtClassify.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

// The shift page: each button changes the source at once or says why not.
class tst_MkWgtVtClassify : public QObject
{
    Q_OBJECT

private:
    // Runs one step: "hh:mm name" types a start and a name, "pick:<row>"
    // clicks a row, anything else is a button's object name.
    static void step(MkWgtVtClassify &page, const QString &action)
    {
        // The "pick:" prefix is tested first because "pick:0" also contains a colon and would
        // otherwise be taken for a start and a name.
        if (action.startsWith(QLatin1String("pick:"))) {
            QListWidget *list = page.findChild<QListWidget *>("listWidget");
            // setCurrentRow does not emit itemClicked, so the signal is emitted by hand; that is
            // what makes the page load the picked row into the form.
            list->setCurrentRow(action.mid(5).toInt());
            emit list->itemClicked(list->currentItem());
        } else if (action.contains(QLatin1Char(':'))) {
            // For "06:00 Morning" the start is "06:00", giving hour "06", minutes "00" and content
            // "Morning". section(' ', 1) keeps everything after the first space, so "08:00 A\nB"
            // yields "A\nB" and "06:00 " yields an empty name; ": Late" leaves both time fields
            // empty.
            const QString start = action.section(QLatin1Char(' '), 0, 0);
            page.findChild<QLineEdit *>("hourEdit")->setText(start.section(QLatin1Char(':'), 0, 0));
            page.findChild<QLineEdit *>("minutesEdit")->setText(start.section(QLatin1Char(':'), 1, 1));
            page.findChild<QTextEdit *>("contentEdit")->setPlainText(action.section(QLatin1Char(' '), 1));
        } else {
            page.findChild<QPushButton *>(action)->click();
        }
    }

    // Row texts in display order, compared with the source's list to show that page and source
    // agree.
    static QStringList listed(MkWgtVtClassify &page)
    {
        QStringList lines;
        QListWidget *list = page.findChild<QListWidget *>("listWidget");
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }

private slots:
    // Each row holds the actions, the list expected in both the source and the page, and the
    // message texts expected in order; an empty boxes list means no message was shown.
    void buttonSequences_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("boxes");

        QTest::newRow("add sorts by start")
            << QStringList{"22:00 Night", "AddBtn", "06:00 Morning", "AddBtn"}
            << QStringList{"[06:00]-Morning", "[22:00]-Night"} << QStringList();
        QTest::newRow("same start refused")
            << QStringList{"06:00 Morning", "AddBtn", "06:00 Day", "AddBtn"} << QStringList{"[06:00]-Morning"}
            << QStringList{"Operation failed: Time conflict,add failed"};
        QTest::newRow("empty content refused") << QStringList{"06:00 ", "AddBtn"} << QStringList()
                                               << QStringList{"Operation failed: Please enter content"};
        // Empty hour and minute fields are expected to be read as 00:00.
        QTest::newRow("empty start is midnight") << QStringList{": Late", "AddBtn"} << QStringList{"[00:00]-Late"}
                                                 << QStringList();
        QTest::newRow("rename at the same start")
            << QStringList{"06:00 Morning", "AddBtn", "pick:0", "06:00 Early", "ModifyBtn"}
            << QStringList{"[06:00]-Early"} << QStringList();
        QTest::newRow("move to a free start, empty name allowed")
            << QStringList{"06:00 Morning", "AddBtn", "pick:0", "07:30 ", "ModifyBtn"} << QStringList{"[07:30]-"}
            << QStringList();
        // Picking a row and modifying it with the form unchanged is expected to be refused and to
        // leave the row as it was.
        QTest::newRow("modify to nothing new")
            << QStringList{"06:00 Morning", "AddBtn", "pick:0", "ModifyBtn"} << QStringList{"[06:00]-Morning"}
            << QStringList{"Operation failed: Content replay,modify falied"};
        QTest::newRow("modify onto another start")
            << QStringList{"06:00 Morning", "AddBtn", "14:00 Day", "AddBtn", "pick:1", "06:00 Day", "ModifyBtn"}
            << QStringList{"[06:00]-Morning", "[14:00]-Day"}
            << QStringList{"Operation failed: Time conflict,modify failed"};
        QTest::newRow("remove the picked row")
            << QStringList{"06:00 Morning", "AddBtn", "14:00 Day", "AddBtn", "pick:0", "RemoveBtn"}
            << QStringList{"[14:00]-Day"} << QStringList();
        // Right after an add no row is current, so remove and modify are expected to change
        // nothing and raise no message.
        QTest::newRow("no row after add: remove and modify do nothing")
            << QStringList{"06:00 Morning", "AddBtn", "RemoveBtn", "ModifyBtn"} << QStringList{"[06:00]-Morning"}
            << QStringList();
        QTest::newRow("a name of several lines") << QStringList{"08:00 A\nB", "AddBtn"}
                                                 << QStringList{"[08:00]-A\nB"} << QStringList();
        // Only times of day: what is wrong is said, nothing is added.
        QTest::newRow("hour 24 refused") << QStringList{"24:00 Night", "AddBtn"} << QStringList()
                                         << QStringList{"Operation failed: The hour must be from 0 to 23: shifts "
                                                        "start from 00:00 to 23:59"};
        QTest::newRow("minute 60 refused") << QStringList{"23:60 Night", "AddBtn"} << QStringList()
                                           << QStringList{"Operation failed: The minutes must be from 0 to 59: "
                                                          "shifts start from 00:00 to 23:59"};
        QTest::newRow("modify to hour 99 refused")
            << QStringList{"06:00 Day", "AddBtn", "pick:0", "99:30 Day", "ModifyBtn"} << QStringList{"[06:00]-Day"}
            << QStringList{"Operation failed: The hour must be from 0 to 23: shifts start from 00:00 to 23:59"};
        QTest::newRow("last minute of the day") << QStringList{"23:59 Night", "AddBtn"}
                                                << QStringList{"[23:59]-Night"} << QStringList();
    }

    // The message that says what is wrong with a start, in both languages,
    // over the page at the panel's smallest size.
    void aWrongStartIsExplained()
    {
        MkShiftsSource source;
        MkWgtVtClassify page;
        page.setSource(&source);
        page.resize(800, 480);
        // First screenshot, taken before any translator is installed.
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-class-800x480")));
        // Registers the z540_zh resource so that the :/Translation path below can be loaded.
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        // Delivers the LanguageChange event posted by installTranslator at once, so the next
        // screenshot shows retranslated text without running an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-class-800x480-zh")));
        // Each pass types the out-of-range start 23:75 and presses add: first under the Chinese
        // translator, then in English once it is removed. A fresh driver per pass must see exactly
        // one message.
        for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
            if (language == QLatin1String("en")) {
                QCoreApplication::removeTranslator(&chinese);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            }
            step(page, QStringLiteral("23:75 Night"));
            MkModalDriver driver(QMessageBox::Yes);
            driver.saveBoxesAs(QStringLiteral("variant-text-class-refused-") + language);
            step(page, QStringLiteral("AddBtn"));
            QCOMPARE(driver.boxes().size(), 1);
        }
        // Neither refused add reached the source.
        QVERIFY(source.getList().isEmpty());
    }

    // The fields take no hour beyond 23 and no minute beyond 59.
    void fieldsTakeOnlyTimesOfDay()
    {
        MkWgtVtClassify page;
        QLineEdit *hour = page.findChild<QLineEdit *>("hourEdit");
        QLineEdit *minutes = page.findChild<QLineEdit *>("minutesEdit");
        // Clearing first means keyClicks starts from an empty field. The expected results show
        // each field rejecting the keystroke that would leave an invalid value: "24" stays "2" and
        // "99" stays "9".
        hour->clear();
        minutes->clear();
        QTest::keyClicks(hour, QStringLiteral("24"));
        QTest::keyClicks(minutes, QStringLiteral("99"));
        QCOMPARE(hour->text(), QStringLiteral("2"));
        QCOMPARE(minutes->text(), QStringLiteral("9"));
    }

    void buttonSequences()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, boxes);
        MkSlotNameGuard slotNames;
        MkWgtVtClassify page;
        MkShiftsSource source;
        page.setSource(&source);
        // Created before the steps run, so every message they raise is answered Yes and collected
        // by boxes(), which is then compared in order with the row's texts.
        MkModalDriver driver(QMessageBox::Yes);
        for (const QString &action : qAsConst(actions))
            step(page, action);
        QCOMPARE(source.getList(), expected);
        QCOMPARE(listed(page), expected);
        QCOMPARE(driver.boxes(), boxes);
    }

    // The content field is filled before binding, to show that setSource clears it and sets the
    // hour back to "00". Picking row 1 then loads that shift's start and name into the form.
    void bindingResetsTheFormAndListsTheShifts()
    {
        MkShiftsSource source;
        source.addItem({QTime(6, 0), QStringLiteral("早班")});
        source.addItem({QTime(14, 0), QStringLiteral("中班")});
        source.addItem({QTime(22, 0), QStringLiteral("夜班")});
        MkWgtVtClassify page;
        page.findChild<QTextEdit *>("contentEdit")->setPlainText(QStringLiteral("left over"));
        page.setSource(&source);
        QCOMPARE(page.findChild<QLineEdit *>("hourEdit")->text(), QStringLiteral("00"));
        QCOMPARE(page.findChild<QTextEdit *>("contentEdit")->toPlainText(), QString());
        QCOMPARE(listed(page), source.getList());
        step(page, QStringLiteral("pick:1"));
        QCOMPARE(page.findChild<QLineEdit *>("hourEdit")->text(), QStringLiteral("14"));
        QCOMPARE(page.findChild<QTextEdit *>("contentEdit")->toPlainText(), QStringLiteral("中班"));
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-class")));
    }
};

QTEST_MAIN(tst_MkWgtVtClassify)
#include "tst_MkWgtVtClassify.moc"
