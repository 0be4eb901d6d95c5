/*
 * Checks the keypad filter installed on the application: a click on a numeric field of several
 * settings pages opens an MkKeyboard, which the filter returns from keypad() while it is open.
 * Each test builds a page by kind and finds the line edit to touch. touchAndType clicks that
 * field, types through the keypad's keys and OK, and hides the keypad with its hide key when OK is
 * refused, recording what it saw in a Seen. A new settings bench is started before every test and
 * deleted after it, while one filter is installed once for the whole run. The placement rule
 * placeBeside is checked separately with fixed sizes.
 */
#include "MkKeyboard.h"
#include "MkKeypadFilter.h"
#include "MkPenParamWidget.h"
#include "MkScreenshot.h"
#include "MkSettingsPageBench.h"
#include "MkSlotNameGuard.h"
#include "MkWgtVtClassify.h"
#include "MkWgtVtEdrFixedText.h"
#include "MkWidgetItemRectEditor.h"
#include "MkWidgetLensSet.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

// A touch on a numeric field of a settings page, the pen form, an item
// editor or a variable-text page opens the keypad beside the field; its OK
// puts the value in through the field's own validator, as typing it and
// leaving the field would.
class tst_MkKeypadFilter : public QObject
{
    Q_OBJECT

private:
    // Made in init and deleted in cleanup, so each test starts with a fresh bench.
    MkSettingsPageBench *bench = nullptr;

    // Builds the page for a kind and hands its ownership to the caller. Any kind not listed, such
    // as text, gives the fixed-text page.
    static std::unique_ptr<QWidget> page(const QString &kind)
    {
        MkSlotNameGuard slotNames;
        // The lens page is loaded before it is returned.
        if (kind == QLatin1String("lens"))
            return std::unique_ptr<QWidget>(loaded(new MkWidgetLensSet));
        if (kind == QLatin1String("pens"))
            return std::unique_ptr<QWidget>(new MkPenParamWidget);
        if (kind == QLatin1String("rect"))
            return std::unique_ptr<QWidget>(new MkWidgetItemRectEditor);
        if (kind == QLatin1String("class"))
            return std::unique_ptr<QWidget>(new MkWgtVtClassify);
        return std::unique_ptr<QWidget>(new MkWgtVtEdrFixedText);
    }

    static MkWidgetLensSet *loaded(MkWidgetLensSet *lens)
    {
        lens->Load();
        return lens;
    }

    // The line edit a finger touches: the field, or a spin box's number.
    static QLineEdit *touched(QWidget *window, const QString &name)
    {
        // Returns the named widget itself when it is a line edit, or otherwise its first line edit
        // child, as inside a spin box. Returns null when no widget has the name.
        QWidget *named = window->findChild<QWidget *>(name);
        if (auto *edit = qobject_cast<QLineEdit *>(named))
            return edit;
        return named ? named->findChild<QLineEdit *>() : nullptr;
    }

    // Maps a typed character to a keypad key name: a point to Charat1, a minus to Sign, and a
    // digit d to Numberd.
    static QString keyName(QChar character)
    {
        if (character == QLatin1Char('.'))
            return QStringLiteral("Charat1");
        if (character == QLatin1Char('-'))
            return QStringLiteral("Sign");
        return QStringLiteral("Number") + character;
    }

    // Records what one touch showed: whether the keypad opened and closed, whether the field kept
    // the focus, where the keypad stood and its hint. It also holds the hint after a refused OK,
    // which stays empty when OK was accepted.
    struct Seen
    {
        bool opened = false;
        bool closed = false;
        bool fieldKeptFocus = false;
        QRect keypad;
        QString hint;
        QString refusal;
    };

    // Touches the field and answers the keypad: the keys, OK, and when OK
    // is refused, the hide key.
    Seen touchAndType(QLineEdit *field, const QString &keys)
    {
        Seen seen;
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
        // A field that opens nothing is seen unopened.
        if (!QTest::qWaitFor([this] { return filter->keypad() != nullptr; }, 300))
            return seen;
        // The keypad pointer is taken from the filter, which returns null again once the keypad
        // closes.
        MkKeyboard *keypad = filter->keypad();
        seen.opened = true;
        // The frame geometry includes the window frame, so the overlap check uses the whole
        // keypad.
        seen.keypad = keypad->frameGeometry();
        seen.hint = keypad->hint();
        // For a spin box the focus belongs to the spin box, not its inner line edit, so the owner
        // is checked.
        QWidget *box = qobject_cast<QAbstractSpinBox *>(field->parentWidget()) ? field->parentWidget() : field;
        seen.fieldKeptFocus = box->hasFocus();
        for (const QChar character : keys)
            keypad->findChild<QPushButton *>(keyName(character))->click();
        keypad->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        // A keypad still open after OK means the value was refused. Its hint then holds the
        // reason, and Charat2 hides it.
        if (filter->keypad()) {
            seen.refusal = keypad->hint();
            MkScreenshot::save(keypad, QStringLiteral("keypad-refused"));
            keypad->findChild<QPushButton *>(QStringLiteral("Charat2"))->click();
        }
        seen.closed = !filter->keypad();
        return seen;
    }

    // Set once in initTestCase and shared by every test.
    MkKeypadFilter *filter = nullptr;

private slots:
    void initTestCase()
    {
        // Installing a second time returns the same filter, so the application holds a single one.
        filter = MkKeypadFilter::install(qApp);
        QCOMPARE(MkKeypadFilter::install(qApp), filter);
    }

    void init()
    {
        bench = new MkSettingsPageBench;
        // A bench that fails to start fails the test before any page is built.
        QVERIFY(bench->start());
    }

    void cleanup()
    {
        delete bench;
        bench = nullptr;
    }

    void aTouchOpensTheKeypadBesideTheField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        // The keys to type, and the hint the keypad shows before any key is pressed.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shown"); // empty: refused, the field unchanged
        QTest::addColumn<QString>("refusal");

        const QString notAllowed = QStringLiteral("%1 is not allowed (%2)");
        // The lens range 0.00 to 1000.00 takes 150.5 and refuses 1200 with the plain wording.
        QTest::newRow("settings page") << "lens" << "WorkScopeEdit" << "150.5" << "0.00 to 1000.00" << "150.5" << "";
        QTest::newRow("settings page, out of range") << "lens" << "WorkScopeEdit" << "1200" << "0.00 to 1000.00" << ""
                                                     << notAllowed.arg("1200", "0.00 to 1000.00");
        // Too many decimals has its own wording, which names the allowed count of 2.
        QTest::newRow("settings page, too many decimals")
            << "lens" << "WorkScopeEdit" << "1.234" << "0.00 to 1000.00" << ""
            << "1.234 is not allowed: at most 2 decimals (0.00 to 1000.00)";
        QTest::newRow("settings page, signed") << "lens" << "BucketXEdit" << "-2.5" << "-100.000 to 1000.000" << "-2.5"
                                               << "";
        QTest::newRow("pens page") << "pens" << "dspLaserPower" << "55" << "1 to 100" << "55" << "";
        QTest::newRow("pens page, out of range") << "pens" << "dspLaserPower" << "150" << "1 to 100" << ""
                                                 << notAllowed.arg("150", "1 to 100");
        QTest::newRow("pens page, below the range") << "pens" << "dspLaserPower" << "0" << "1 to 100" << ""
                                                    << notAllowed.arg("0", "1 to 100");
        // The spin box shows its own format, so -12.5 reads -12.50 once it is put in.
        QTest::newRow("item editor") << "rect" << "spinBoxX" << "-12.5" << "-99999.00 to 99999.00" << "-12.50" << "";
        QTest::newRow("item editor, out of range") << "rect" << "spinBoxX" << "100000" << "-99999.00 to 99999.00"
                                                   << "" << notAllowed.arg("100000", "-99999.00 to 99999.00");
        QTest::newRow("item editor, too many decimals")
            << "rect" << "spinBoxX" << "1.234" << "-99999.00 to 99999.00" << ""
            << "1.234 is not allowed: at most 2 decimals (-99999.00 to 99999.00)";
        QTest::newRow("variable-text page") << "class" << "hourEdit" << "7" << "0 to 23" << "7" << "";
        QTest::newRow("variable-text page, out of range") << "class" << "hourEdit" << "24" << "0 to 23" << ""
                                                          << notAllowed.arg("24", "0 to 23");
    }

    void aTouchOpensTheKeypadBesideTheField()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, hint);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);

        std::unique_ptr<QWidget> window = page(kind);
        window->resize(600, 420);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QLineEdit *edit = touched(window.get(), field);
        QVERIFY2(edit, qPrintable(field));
        QVERIFY(MkKeypadFilter::isNumericField(edit));
        const QString before = edit->text();
        // Pen 1's laser power is kept so the test can show that a refused value leaves the pen
        // unchanged.
        const int power = MkSettingsManager::getInstance()->getPens()->at(1).getLaserPower();

        const Seen seen = touchAndType(edit, keys);
        QVERIFY(seen.opened);
        QVERIFY(seen.closed);
        QVERIFY(seen.fieldKeptFocus);
        // The hint is read before any key is pressed, so it is the field's range.
        QCOMPARE(seen.hint, hint);
        // Beside the field, on the screen.
        QWidget *box = qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) ? edit->parentWidget() : edit;
        const QRect fieldOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        // The keypad overlaps no part of the field and lies wholly on the field's screen.
        QVERIFY(!seen.keypad.intersects(fieldOnScreen));
        QVERIFY(edit->screen()->geometry().contains(seen.keypad));

        // An empty shown column means a refused value: the reason must match, and neither the text
        // nor pen 1 may change.
        if (shown.isEmpty()) {
            QCOMPARE(seen.refusal, refusal);
            QCOMPARE(edit->text(), before);
            QCOMPARE(MkSettingsManager::getInstance()->getPens()->at(1).getLaserPower(), power);
            return;
        }
        QCOMPARE(seen.refusal, QString());
        QCOMPARE(edit->text(), shown);
        if (kind == QLatin1String("pens")) {
            // The form's own edit ran: the pen has the value.
            QCOMPARE(MkSettingsManager::getInstance()->getPens()->at(1).getLaserPower(), shown.toInt());
        }
        // For a decimal spin box the value itself is checked: -12.50 gives -12.5.
        if (auto *decimal = qobject_cast<QDoubleSpinBox *>(edit->parentWidget()))
            QCOMPARE(decimal->value(), shown.toDouble());
    }

    // Fields that take no number, or cannot be changed, open nothing; a
    // physical keyboard types into a numeric field as before.
    void otherFieldsAndKeysOpenNothing()
    {
        // The kind text falls through to the fixed-text page, whose lineEdit is not numeric.
        std::unique_ptr<QWidget> text = page(QStringLiteral("text"));
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(text.get()));
        QLineEdit *plain = text->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        QVERIFY(plain && !MkKeypadFilter::isNumericField(plain));
        QVERIFY(!touchAndType(plain, QString()).opened);

        std::unique_ptr<QWidget> shift = page(QStringLiteral("class"));
        shift->show();
        QVERIFY(QTest::qWaitForWindowExposed(shift.get()));
        QLineEdit *hour = touched(shift.get(), QStringLiteral("hourEdit"));
        // A read-only or a disabled numeric field opens nothing, and each state is undone before
        // the next is tried.
        hour->setReadOnly(true);
        QVERIFY(!touchAndType(hour, QString()).opened);
        hour->setReadOnly(false);
        hour->setEnabled(false);
        QVERIFY(!touchAndType(hour, QString()).opened);
        hour->setEnabled(true);

        // Typing on a physical keyboard opens no modal widget and goes straight into the field.
        hour->setFocus();
        hour->selectAll();
        QTest::keyClicks(hour, QStringLiteral("12"));
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(hour->text(), QStringLiteral("12"));
        // The validator still refuses what it refused.
        QTest::keyClicks(hour, QStringLiteral("9"));
        QCOMPARE(hour->text(), QStringLiteral("12"));
    }

    // The keypad never takes the focus: keys typed go to the field while it
    // is open; it closes when the field loses the focus, and a touch on
    // another numeric field brings it there.
    void theFieldKeepsTheKeyboard()
    {
        std::unique_ptr<QWidget> shift = page(QStringLiteral("class"));
        shift->show();
        QVERIFY(QTest::qWaitForWindowExposed(shift.get()));
        QLineEdit *hour = touched(shift.get(), QStringLiteral("hourEdit"));
        QLineEdit *minutes = touched(shift.get(), QStringLiteral("minutesEdit"));
        QTest::mouseClick(hour, Qt::LeftButton, Qt::NoModifier, hour->rect().center());
        // Polls events for up to WaitMs until the keypad is open.
        QTRY_VERIFY_WITH_TIMEOUT(filter->keypad(), MkMarkTestBench::WaitMs);
        QCOMPARE(QApplication::focusWidget(), hour);
        hour->selectAll();
        // A key sent to the page window goes to the focused field, replacing the selected text
        // with 9, while the keypad stays open.
        QTest::keyClick(shift->windowHandle(), Qt::Key_9);
        QCOMPARE(hour->text(), QStringLiteral("9"));
        QVERIFY(filter->keypad());

        // Moving the focus to minutes closes the keypad, and a click on minutes opens one with its
        // own range.
        minutes->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!filter->keypad(), MkMarkTestBench::WaitMs);
        QTest::mouseClick(minutes, Qt::LeftButton, Qt::NoModifier, minutes->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(filter->keypad(), MkMarkTestBench::WaitMs);
        QCOMPARE(filter->keypad()->hint(), QStringLiteral("0 to 59"));
        // A click on hour while the keypad is open moves it to hour, shown by the hint 0 to 23.
        // The compare reads an empty string while no keypad exists.
        QTest::mouseClick(hour, Qt::LeftButton, Qt::NoModifier, hour->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(filter->keypad() ? filter->keypad()->hint() : QString(), QStringLiteral("0 to 23"),
                                  MkMarkTestBench::WaitMs);
        // Losing the focus closes the keypad.
        hour->clearFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!filter->keypad(), MkMarkTestBench::WaitMs);
    }

    // OK with nothing typed changes nothing; the keypad may be left by its
    // hide key.
    void nothingTypedChangesNothing()
    {
        std::unique_ptr<QWidget> shift = page(QStringLiteral("class"));
        shift->show();
        QVERIFY(QTest::qWaitForWindowExposed(shift.get()));
        QLineEdit *hour = touched(shift.get(), QStringLiteral("hourEdit"));
        // OK with nothing typed keeps 5, and write with an empty text returns false.
        hour->setText(QStringLiteral("5"));
        const Seen seen = touchAndType(hour, QString());
        QVERIFY(seen.opened && seen.closed);
        QCOMPARE(hour->text(), QStringLiteral("5"));
        QVERIFY(!MkKeypadFilter::write(hour, QString()));
    }

    void theKeypadGoesBesideTheField_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QPoint>("place");
        // The keypad is 240 by 300 on an 800 by 480 screen, with a 4-pixel gap. A field from 100
        // ending at 300 puts the keypad right of it at x 304, level with the field's top.
        QTest::newRow("room on the right") << QRect(100, 100, 200, 40) << QPoint(304, 100);
        // A field from 600 to 790 leaves no room on the right, so the keypad goes left: 600 - 4 -
        // 240 = 356.
        QTest::newRow("right edge: on the left") << QRect(600, 100, 190, 40) << QPoint(356, 100);
        // At the field's top, 440 + 300 passes 480, so y is raised to 480 - 300 = 180.
        QTest::newRow("low: moved up onto the screen") << QRect(100, 440, 200, 40) << QPoint(304, 180);
        // There is no room on either side, so the keypad goes below: 50 + 40 + 4 = 94, at x 0.
        QTest::newRow("a full-width field: below it") << QRect(0, 50, 800, 40) << QPoint(0, 94);
        // There is no room below 440, so the keypad goes above: 400 - 4 - 300 = 96.
        QTest::newRow("a full-width field low down: above it") << QRect(0, 400, 800, 40) << QPoint(0, 96);
    }

    void theKeypadGoesBesideTheField()
    {
        QFETCH(QRect, field);
        QFETCH(QPoint, place);
        const QSize keypad(240, 300);
        // placeBeside takes the keypad size, the field and the screen rectangle, and returns the
        // keypad's top-left corner.
        QCOMPARE(MkKeypadFilter::placeBeside(keypad, field, QRect(0, 0, 800, 480)), place);
    }
};

QTEST_MAIN(tst_MkKeypadFilter)
#include "tst_MkKeypadFilter.moc"
