/*
 * Tests the date page with the clock and the program folder fixed in initTestCase, so previews are
 * the same on every run and the date file the page writes stays in a temporary directory. step
 * turns short strings into clicks, field-code choices, typing, name edits and day offsets. Each
 * data row's preview is compared three ways: with the page's preview field, with the source's own
 * update, and with the selected template row. Other slots check that binding and retranslating
 * write nothing, that apply rewrites the template file for sources made later, and how apply
 * refuses a source or reports a failed save.
 */
#include "MkClock.h"
#include "MkDateSource.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkWgtVtDate.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
// Puts every text of the page in brackets, so a test sees what a language
// change retranslates.
class BracketTranslator : public QTranslator
{
public:
    // Says the translator has content, since nothing is ever loaded into it.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Only the page's own context is bracketed. The empty string returned for any other
        // context means no translation, so those texts stay as written.
        if (qstrcmp(context, "MkWgtVtDate") != 0)
            return QString();
        return QLatin1Char('[') + QString::fromUtf8(source) + QLatin1Char(']');
    }
};
} // namespace

// The date page on 7 May 2024 (a Tuesday), with the factory "date" file in
// a program folder of its own.
class tst_MkWgtVtDate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

    template <typename T>
    static T *child(QWidget &page, const QString &name)
    {
        T *widget = page.findChild<T *>(name);
        if (!widget)
            qWarning("no %s", qPrintable(name));
        return widget;
    }

    static QString entryName(const char *base, int entry)
    {
        // Entry 0 uses the bare name and entry n uses base_(n+1): entry 1 becomes "comboBox_2" and
        // entry 2 becomes "lineEdit_3".
        return entry == 0 ? QLatin1String(base) : QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(entry + 1);
    }

    // One step: "zero" clicks leading zero, "row:<n>" clicks a template,
    // "code:<entry>:<code>" picks a field, "text:<entry>:<text>" types an
    // entry's text, "name:<edit>:<text>" sets a name, "days:<n>" the offset.
    static void step(QWidget &page, const QString &action)
    {
        // Because the action is split on every colon, a typed text or name can never contain one.
        // "name:MayEdit:" gives an empty third part and so sets an empty name.
        const QStringList parts = action.split(QLatin1Char(':'));
        if (parts.at(0) == QLatin1String("zero")) {
            child<QRadioButton>(page, "leadingzeroBtn")->click();
        } else if (parts.at(0) == QLatin1String("row")) {
            QListWidget *list = child<QListWidget>(page, "listWidget");
            list->setCurrentRow(parts.at(1).toInt());
            emit list->itemClicked(list->currentItem());
        } else if (parts.at(0) == QLatin1String("code")) {
            child<QComboBox>(page, entryName("comboBox", parts.at(1).toInt()))->setCurrentIndex(parts.at(2).toInt());
        } else if (parts.at(0) == QLatin1String("text")) {
            QLineEdit *edit = child<QLineEdit>(page, entryName("lineEdit", parts.at(1).toInt()));
            // Selecting all first makes the typed text replace the entry's old text instead of
            // being appended to it.
            edit->selectAll();
            QTest::keyClicks(edit, parts.at(2));
        } else if (parts.at(0) == QLatin1String("name")) {
            child<QLineEdit>(page, parts.at(1))->setText(parts.at(2));
        } else if (parts.at(0) == QLatin1String("days")) {
            child<QSpinBox>(page, "spinBox_day")->setValue(parts.at(1).toInt());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        // The fixed date also fixes the previews below; cleanupTestCase sets both the clock and
        // the folder back to empty values.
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

        // Worked examples: "days:25" moves 7 May to 1 June, giving 2024/6/1. "code:0:6" makes
        // entry 0 print only its text, which drops the year and leaves "/5/7". Setting code 3 on
        // entry 1 and then emptying the May name leaves "2024//7".
        QTest::newRow("factory row 0") << QStringList() << "2024/5/7" << "year/month/day";
        QTest::newRow("leading zero") << QStringList{"zero"} << "2024/05/07" << "year/month/day";
        QTest::newRow("leading zero off again") << QStringList{"zero", "zero"} << "2024/5/7" << "year/month/day";
        QTest::newRow("prefix entry") << QStringList{"row:4"} << "生成日期2024/5/7" << "生成日期year/month/day";
        QTest::newRow("custom prints its text only") << QStringList{"code:0:6"} << "/5/7" << "/month/day";
        QTest::newRow("entry text") << QStringList{"text:0:-"} << "2024-5/7" << "year-month/day";
        QTest::newRow("weekday name") << QStringList{"row:3", "name:TueEdit:Tue."} << "Tue." << "week";
        QTest::newRow("empty month name") << QStringList{"code:1:3", "name:MayEdit:"} << "2024//7" << "year/ENmonth/day";
        QTest::newRow("day offset") << QStringList{"days:25"} << "2024/6/1" << "year/month/day";
    }

    void previews()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, preview);
        QFETCH(QString, row);
        MkSlotNameGuard slotNames;
        MkWgtVtDate page;
        MkDateSource source;
        page.setSource(&source);
        for (const QString &action : qAsConst(actions))
            step(page, action);
        // The same string is expected from the page's preview field and from the source's own
        // update.
        QCOMPARE(child<QLineEdit>(page, "contentEdit")->text(), preview);
        QCOMPARE(source.update(), preview);
        QCOMPARE(child<QListWidget>(page, "listWidget")->currentItem()->text(), row);
    }

    void bindingShowsTheSourceAndWritesNothing()
    {
        MkDateSource source;
        // The source is prepared with template 2, a one-year offset, leading zeros and the "Mon"
        // name removed. The map and templates are copied so the test can show afterwards that
        // binding changed neither.
        source.setIndex(2);
        source.setDeviationYears(1);
        source.setIsLeadingZero(true);
        source.getQmapField().remove(QStringLiteral("Mon"));
        const QMap<QString, QString> names = source.getQmapField();
        const QVector<MkDateSource::DateTemplate> templates = source.getVecDateTemplate();

        MkWgtVtDate page;
        page.setSource(&source);
        QCOMPARE(child<QListWidget>(page, "listWidget")->currentRow(), 2);
        QCOMPARE(child<QSpinBox>(page, "spinBox_year")->value(), 1);
        QVERIFY(child<QRadioButton>(page, "leadingzeroBtn")->isChecked());
        // 2024 plus the one-year offset, with leading zeros, as template 2 lays it out.
        QCOMPARE(child<QLineEdit>(page, "contentEdit")->text(), QStringLiteral("2025-05-07"));
        QCOMPARE(child<QLineEdit>(page, "JanEdit")->text(), QStringLiteral("January"));
        // A name missing from the map is shown as an empty field.
        QCOMPARE(child<QLineEdit>(page, "MonEdit")->text(), QString());
        QCOMPARE(source.getQmapField(), names);
        QCOMPARE(source.getVecDateTemplate(), templates);
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-date")));
    }

    // "ok" rewrites the template file: later sources start from the edit,
    // with their own index, offsets and leading zero.
    void aConfirmMakesTheEditTheDefault()
    {
        // The page outlives the edited source, so the later source is built only after the first
        // is destroyed; the expectations show that it gets template 1's text and the July name
        // from the file, but starts at index 0 with a day offset of 0.
        MkWgtVtDate page;
        {
            MkDateSource edited;
            page.setSource(&edited);
            step(page, QStringLiteral("row:1"));
            step(page, QStringLiteral("text:0:."));
            step(page, QStringLiteral("name:JulyEdit:Jul"));
            step(page, QStringLiteral("days:3"));
            QVERIFY(page.apply());
        }
        MkDateSource later;
        QCOMPARE(later.getDateTemplate(1).texts.value(0), QStringLiteral("."));
        QCOMPARE(later.getQmapField().value(QStringLiteral("JulyEN")), QStringLiteral("Jul"));
        QCOMPARE(later.getIndex(), 0);
        QCOMPARE(later.getDeviationDays(), 0);
        // Removes the rewritten file so that later tests do not start from this edit.
        QFile::remove(MkProgramFolder::filePath(QStringLiteral("date")));
    }

    void aLanguageChangeLeavesTheSourceAlone()
    {
        MkDateSource source;
        MkWgtVtDate page;
        page.setSource(&source);
        step(page, QStringLiteral("row:7"));
        // Snapshot of template 7 before any field change, compared again at the end.
        const QVector<MkDateSource::DateTemplate> templates = source.getVecDateTemplate();
        BracketTranslator brackets;
        QApplication::installTranslator(&brackets);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // The combo text is retranslated, but the name field keeps its data ("January"), because
        // names are source values and not page texts.
        QCOMPARE(child<QComboBox>(page, "comboBox")->currentText(), QStringLiteral("[Month]"));
        QCOMPARE(child<QLineEdit>(page, "JanEdit")->text(), QStringLiteral("January"));
        step(page, QStringLiteral("code:1:3"));
        QCOMPARE(source.getDateTemplate(7).fieldCodes.value(1), 3);
        QApplication::removeTranslator(&brackets);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Entry 1's field code in template 7 was 4 to begin with: setting it back makes the
        // templates equal the snapshot again, which shows that neither language change wrote
        // anything into them.
        step(page, QStringLiteral("code:1:4"));
        QCOMPARE(source.getVecDateTemplate(), templates);
        QCOMPARE(source.getIndex(), 7);
        QCOMPARE(child<QComboBox>(page, "comboBox")->currentIndex(), 2);
        QCOMPARE(child<QLineEdit>(page, "contentEdit")->text(), QStringLiteral("5.7.2024"));
    }

    void applyWithoutADateSourceSaysWhy()
    {
        MkWgtVtDate page;
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("No date source to save"));
    }

    // A source without templates is not confirmed: the file keeps its
    // templates for the sources that come later.
    void aSourceWithoutTemplatesIsRefused()
    {
        // The file's bytes are read before apply and compared afterwards, to show a refused apply
        // leaves it untouched.
        const QString file = MkProgramFolder::filePath(QStringLiteral("date"));
        MkDateSource empty;
        empty.setVecDateTemplate({});
        MkWgtVtDate page;
        page.setSource(&empty);
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("The date source has no template"));
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    // A template file that cannot be written: the source keeps the edit, and
    // the operator is told that the others will not have it.
    void aTemplateSaveThatFailsIsANotice()
    {
        const QString file = MkProgramFolder::filePath(QStringLiteral("date"));
        MkDateSource source;
        // Putting a folder where the file should go makes writing the file fail.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file)); // a folder where the file goes
        // Clears any notices left by earlier tests, so that only this apply's notice is counted.
        MkOperatorNotice::getInstance()->take();
        MkWgtVtDate page;
        page.setSource(&source);
        step(page, QStringLiteral("text:0:."));
        QVERIFY(page.apply());
        QCOMPARE(source.getDateTemplate(0).texts.value(0), QStringLiteral("."));
        const QList<MkOperatorNotice::Text> notices = MkOperatorNotice::getInstance()->take();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first()().startsWith(QStringLiteral("The date templates were not saved (")),
                 qPrintable(notices.first()()));
        // Removes the folder so the file's path is free again.
        QVERIFY(QDir(file).removeRecursively());
    }
};

QTEST_MAIN(tst_MkWgtVtDate)
#include "tst_MkWgtVtDate.moc"
