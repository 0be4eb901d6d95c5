/*
 * Tests the time page with the clock fixed at 09:05:07 and a temporary program folder, so the
 * "time" template file is written there. setSource() shows a time source's template list, AM text,
 * leading-zero choice and hour and minute offsets. Each edit updates the preview in "content" and
 * in the source, and apply() writes the templates back to the file. step() runs scripted edits
 * such as "row:5" or "text:1:h" against the page's widgets. The AM and PM texts stay in the source
 * that was edited, while the templates become the default for sources created later.
 */
#include "MkClock.h"
#include "MkProgramFolder.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTimeSource.h"
#include "MkWgtVtTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// The time page at 09:05:07, with the factory "time" file in a program
// folder of its own.
class tst_MkWgtVtTime : public QObject
{
    Q_OBJECT

private:
    // Program folder for this test run; removed with its "time" file when the test object is
    // destroyed.
    QTemporaryDir folder;

    template <typename T>
    static T *child(QWidget &page, const QString &name)
    {
        return page.findChild<T *>(name);
    }

    // One step: "zero", "row:<n>", "code:<entry>:<code>",
    // "text:<entry>:<text>", "am:<text>", "hours:<n>".
    static void step(QWidget &page, const QString &action)
    {
        const QStringList parts = action.split(QLatin1Char(':'));
        // Entry 0 maps to the bare widget name and entry n to "_n+1": "text:1:h" edits
        // "lineEdit_2" and "code:0:3" edits "comboBox".
        const QString entry = parts.value(1) == QLatin1String("0") ? QString() : QStringLiteral("_%1").arg(parts.value(1).toInt() + 1);
        if (parts.at(0) == QLatin1String("zero")) {
            child<QRadioButton>(page, "Leadingzero")->click();
        } else if (parts.at(0) == QLatin1String("row")) {
            QListWidget *list = child<QListWidget>(page, "listWidget");
            list->setCurrentRow(parts.at(1).toInt());
            // setCurrentRow() does not emit itemClicked, so the signal is sent by hand to make the
            // page react as it does to a click.
            emit list->itemClicked(list->currentItem());
        } else if (parts.at(0) == QLatin1String("code")) {
            child<QComboBox>(page, QStringLiteral("comboBox") + entry)->setCurrentIndex(parts.at(2).toInt());
        } else if (parts.at(0) == QLatin1String("text")) {
            QLineEdit *edit = child<QLineEdit>(page, QStringLiteral("lineEdit") + entry);
            // Selecting everything first makes the typed keys replace the old text instead of
            // adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, parts.at(2));
        } else if (parts.at(0) == QLatin1String("am")) {
            child<QLineEdit>(page, "AMField")->setText(parts.at(1));
        } else if (parts.at(0) == QLatin1String("hours")) {
            child<QSpinBox>(page, "spinBox_hour")->setValue(parts.at(1).toInt());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        MkClock::setNow(QDateTime(QDate(2024, 5, 7), QTime(9, 5, 7)));
    }

    void cleanupTestCase()
    {
        MkClock::setNow(QDateTime());
        MkProgramFolder::setPath(QString());
    }

    void previews_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("row");

        // Row 0 without leading zeros shows 9/5/7.
        QTest::newRow("factory row 0") << QStringList() << "9/5/7" << "24/minute/second";
        QTest::newRow("leading zero") << QStringList{"zero"} << "09/05/07" << "24/minute/second";
        QTest::newRow("period") << QStringList{"row:5"} << "9:5:7AM" << "12:minute:secondAM/PM";
        QTest::newRow("own AM text") << QStringList{"row:5", "am:上午"} << "9:5:7上午" << "12:minute:secondAM/PM";
        // A 5-hour offset gives 14:05, which row 5 shows as 2:5:7PM.
        QTest::newRow("PM after noon") << QStringList{"row:5", "hours:5"} << "2:5:7PM" << "12:minute:secondAM/PM";
        // Row 1 counts hours on a 12-hour clock: 9 plus 15 is 24, which wraps to 0 and is shown as
        // 12.
        QTest::newRow("12-hour clock past midnight") << QStringList{"row:1", "hours:15"} << "12/5/7"
                                                      << "12/minute/second";
        // 9 minus 10 is -1, which wraps to 23 on the day before.
        QTest::newRow("wraps at midnight") << QStringList{"hours:-10"} << "23/5/7" << "24/minute/second";
        // Setting the first field to entry 3 shows the seconds there, so the preview starts with
        // 7.
        QTest::newRow("second field") << QStringList{"code:0:3"} << "7/5/7" << "second/minute/second";
        QTest::newRow("entry text") << QStringList{"text:1:h"} << "9/5h7" << "24/minutehsecond";
    }

    void previews()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, preview);
        QFETCH(QString, row);
        MkSlotNameGuard slotNames;
        MkWgtVtTime page;
        MkTimeSource source;
        page.setSource(&source);
        for (const QString &action : qAsConst(actions))
            step(page, action);
        QCOMPARE(child<QLineEdit>(page, "content")->text(), preview);
        // The source's update() gives the same text as the preview, so the page writes to the
        // source as each edit is made.
        QCOMPARE(source.update(), preview);
        QCOMPARE(child<QListWidget>(page, "listWidget")->currentItem()->text(), row);
    }

    void bindingShowsTheSourceAndWritesNothing()
    {
        MkTimeSource source;
        source.setIndex(6);
        source.setAm(QStringLiteral("am"));
        source.setIsLeadingZero(true);
        // A -5 minute offset moves 09:05:07 to 09:00:07, as the preview below shows.
        source.setDeviationMinutes(-5);
        MkWgtVtTime page;
        page.setSource(&source);
        QCOMPARE(child<QListWidget>(page, "listWidget")->currentRow(), 6);
        QCOMPARE(child<QLineEdit>(page, "AMField")->text(), QStringLiteral("am"));
        QCOMPARE(child<QSpinBox>(page, "spinBox_minute")->value(), -5);
        QVERIFY(child<QRadioButton>(page, "Leadingzero")->isChecked());
        QCOMPARE(child<QLineEdit>(page, "content")->text(), QStringLiteral("09:00:07合格"));
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-time")));
    }

    // "ok" rewrites the template file with the edited templates; the AM and
    // PM texts stay in the edited source.
    void aConfirmMakesTheTemplatesTheDefault()
    {
        const QString file = MkProgramFolder::filePath(QStringLiteral("time"));
        MkWgtVtTime page;
        {
            MkTimeSource edited;
            page.setSource(&edited);
            step(page, QStringLiteral("row:2"));
            step(page, QStringLiteral("text:2:!"));
            step(page, QStringLiteral("am:上午"));
            QVERIFY(page.apply());
        }
        MkTimeSource later;
        // The text typed for entry 2 ("!") is stored as text 2 of template 2 and read back by a
        // new source.
        QCOMPARE(later.getTimeTemplate(2).texts.value(2), QStringLiteral("!"));
        // A new source still has the AM text "AM", because the edited AM text is not written to
        // the file.
        QCOMPARE(later.getAm(), QStringLiteral("AM"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QByteArray am;
        QDataStream stream(&am, QIODevice::WriteOnly);
        // QDataStream writes a QString as a 4-byte length followed by the characters; mid(4) keeps
        // only the characters to search for in the file.
        stream << QStringLiteral("上午");
        QVERIFY(!written.readAll().contains(am.mid(4)));
        // Removes the template file so that later tests start from the factory templates.
        QFile::remove(file);
    }

    void applyWithoutATimeSourceSaysWhy()
    {
        MkWgtVtTime page;
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("No time source to save"));
    }

    // A source without templates is not confirmed: the file keeps its
    // templates for the sources that come later.
    void aSourceWithoutTemplatesIsRefused()
    {
        MkTimeSource empty;
        empty.setListTimeTemplate({});
        MkWgtVtTime page;
        page.setSource(&empty);
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("The time source has no template"));
        MkTimeSource later;
        // A new source still finds 8 templates, so the refused apply() did not write the empty
        // list to the file.
        QCOMPARE(later.getListTimeTemplate().size(), 8);
    }
};

QTEST_MAIN(tst_MkWgtVtTime)
#include "tst_MkWgtVtTime.moc"
