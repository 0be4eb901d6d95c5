/*
 * Drives the numeric keypad through its named buttons and checks the typed text, the InputText
 * signal, the hint line and whether the keypad stays shown. Each test builds its own keyboard and
 * clicks keys by object name: Number0 to Number9, Charat1 for the point, Charat2 to hide, and
 * Sign, Back, Clear and OK, so the tests depend on those names. A check set with setCheck can
 * refuse the text on OK. The tests show that the refusal goes into the hint, keeps the keypad open
 * and is taken away by Clear. Screenshots and layout checks are taken at chosen states.
 */
#include "MkKeyboard.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// The numeric keypad, pressed key by key.
class tst_MkKeyboard : public QObject
{
    Q_OBJECT

private:
    // Finds the key by object name and clicks it. A missing name fails with that name as the
    // message, but QVERIFY2 returns only from this helper, not from the calling test.
    static void press(MkKeyboard &keyboard, const QString &key)
    {
        QPushButton *button = keyboard.findChild<QPushButton *>(key);
        QVERIFY2(button, qPrintable(key));
        button->click();
    }

private slots:
    void keysMakeTheText_data()
    {
        // Each row gives the keys pressed in order, the text shown afterwards, every text
        // InputText emitted, and whether the keypad is still shown.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<bool>("open");

        // OK sends the shown text once and closes the keypad: 1, point and 5 give 1.5 and one
        // signal carrying 1.5.
        QTest::newRow("1.5 and OK") << QStringList{"Number1", "Charat1", "Number5", "OK"} << "1.5"
                                    << QStringList{"1.5"} << false;
        // Back with nothing typed does nothing, so 7 alone remains.
        QTest::newRow("Back on an empty display") << QStringList{"Back", "Number7"} << "7" << QStringList() << true;
        QTest::newRow("Back takes the last key") << QStringList{"Number9", "Number8", "Back"} << "9" << QStringList()
                                                 << true;
        // Clear empties the text, and OK still emits once, with an empty string, and closes the
        // keypad.
        QTest::newRow("Clear then OK emits nothing typed")
            << QStringList{"Number3", "Clear", "OK"} << "" << QStringList{""} << false;
        // The point key adds a point on every press, even first or right after another point,
        // giving .2..
        QTest::newRow("points are not checked") << QStringList{"Charat1", "Number2", "Charat1", "Charat1"} << ".2.."
                                                << QStringList() << true;
        QTest::newRow("every digit") << QStringList{"Number0", "Number1", "Number2", "Number3", "Number4",
                                                    "Number5", "Number6", "Number7", "Number8", "Number9"}
                                     << "0123456789" << QStringList() << true;
    }

    void keysMakeTheText()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QStringList, emitted);
        QFETCH(bool, open);

        // Made before the keyboard and held to the end of the test, so it is in place while the
        // keyboard is built and used.
        MkSlotNameGuard slotNames;
        MkKeyboard keyboard;
        keyboard.show();
        QStringList texts;
        // Collects each InputText text in order, to compare with the emitted column.
        connect(&keyboard, &MkKeyboard::InputText, [&texts](const QString &text) { texts << text; });
        for (const QString &key : keys)
            press(keyboard, key);
        QCOMPARE(keyboard.text(), shown);
        // The InputText label shows the same text that text() returns.
        QCOMPARE(keyboard.findChild<QLabel *>(QStringLiteral("InputText"))->text(), shown);
        QCOMPARE(texts, emitted);
        // In these rows only OK hides the keypad.
        QCOMPARE(keyboard.isVisible(), open);
    }

    // The sign key shows for signed numbers and turns the sign over; the
    // point key goes for whole numbers.
    void signAndPointFollowTheNumber()
    {
        MkKeyboard keyboard;
        keyboard.show();
        auto *sign = keyboard.findChild<QPushButton *>(QStringLiteral("Sign"));
        auto *point = keyboard.findChild<QPushButton *>(QStringLiteral("Charat1"));
        QVERIFY(sign && point);
        // By default the sign key is hidden and the point key is enabled.
        QVERIFY(!sign->isVisible());
        QVERIFY(point->isEnabled());

        keyboard.setNegativeAllowed(true);
        keyboard.setDecimalAllowed(false);
        QVERIFY(sign->isVisible());
        QVERIFY(!point->isEnabled());
        // Sign turns 4 into -4, and a second press turns it back into 4.
        press(keyboard, QStringLiteral("Number4"));
        press(keyboard, QStringLiteral("Sign"));
        QCOMPARE(keyboard.text(), QStringLiteral("-4"));
        press(keyboard, QStringLiteral("Sign"));
        QCOMPARE(keyboard.text(), QStringLiteral("4"));
        // A long hint is set so the layout check sees the signed keypad with a full hint line.
        keyboard.setHint(QStringLiteral("-99999.00 to 99999.00"));
        MK_VERIFY_LAYOUT(&keyboard, MkLayoutCheck::Dialog, "keyboard-signed");
    }

    // A check refuses a text on OK: the keypad stays open with the reason
    // as its hint, keeps the text, and takes a corrected one.
    void aCheckKeepsTheKeypadOpen()
    {
        MkKeyboard keyboard;
        keyboard.setHint(QStringLiteral("1 to 100"));
        keyboard.setCheck([](const QString &text) {
            // The check returns an empty string to accept and a reason to refuse: 150 gives "150
            // is too large".
            return text.toInt() > 100 ? QStringLiteral("%1 is too large").arg(text) : QString();
        });
        keyboard.show();
        QSignalSpy input(&keyboard, &MkKeyboard::InputText);
        QCOMPARE(keyboard.hint(), QStringLiteral("1 to 100"));
        for (const char *key : {"Number1", "Number5", "Number0", "OK"})
            press(keyboard, QLatin1String(key));
        // The refused OK leaves the keypad shown, emits nothing, keeps 150 and puts the reason in
        // the hint.
        QVERIFY(keyboard.isVisible());
        QCOMPARE(input.count(), 0);
        QCOMPARE(keyboard.text(), QStringLiteral("150"));
        QCOMPARE(keyboard.hint(), QStringLiteral("150 is too large"));
        QVERIFY(MkScreenshot::save(&keyboard, QStringLiteral("keyboard-refused")));
        // Back leaves 15, which the check accepts, so OK emits 15 once and hides the keypad.
        press(keyboard, QStringLiteral("Back"));
        press(keyboard, QStringLiteral("OK"));
        QVERIFY(!keyboard.isVisible());
        QCOMPARE(input.count(), 1);
        QCOMPARE(input.at(0).at(0).toString(), QStringLiteral("15"));
    }

    // A refusal shows in the room the hint line keeps, whole: no key moves,
    // whether a range showed before or not. Clear takes the refusal away
    // and the range shows again.
    void aRefusalMovesNoKey_data()
    {
        QTest::addColumn<QString>("range");
        QTest::newRow("range shown") << "-99999.00 to 99999.00";
        QTest::newRow("no range") << "";
    }

    void aRefusalMovesNoKey()
    {
        QFETCH(QString, range);
        MkKeyboard keyboard;
        keyboard.setHint(range);
        keyboard.setCheck([](const QString &text) {
            return QStringLiteral("%1 is not allowed: at most 2 decimals (-99999.00 to 99999.00)").arg(text);
        });
        keyboard.show();
        // Key places are read only after the window is exposed, so they are real screen positions.
        QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
        // Maps each key's object name to its rectangle on the screen, so a move or resize of any
        // key shows as a difference.
        const auto places = [&keyboard] {
            QMap<QString, QRect> keys;
            for (QPushButton *key : keyboard.findChildren<QPushButton *>())
                keys.insert(key->objectName(), QRect(key->mapToGlobal(QPoint(0, 0)), key->size()));
            return keys;
        };
        const QMap<QString, QRect> before = places();

        // 1.23456 is typed, and the check refuses it with a long reason.
        for (const char *key : {"Number1", "Charat1", "Number2", "Number3", "Number4", "Number5", "Number6", "OK"})
            press(keyboard, QLatin1String(key));
        QVERIFY(keyboard.isVisible());
        QCOMPARE(keyboard.hint(), QStringLiteral("1.23456 is not allowed: at most 2 decimals (-99999.00 to 99999.00)"));
        // A short wait lets a layout pass run before the places are compared.
        QTest::qWait(50);
        QCOMPARE(places(), before);
        auto *hint = keyboard.findChild<QLabel *>(QStringLiteral("Hint"));
        QVERIFY(hint->isVisible());
        // The hint label is tall enough for its whole wrapped text at its width, so the reason is
        // not cut off.
        QVERIFY(hint->heightForWidth(hint->width()) <= hint->height());
        QVERIFY(MkScreenshot::save(&keyboard, QStringLiteral("keyboard-refused-") + (range.isEmpty() ? "bare" : "range")));

        // Clear empties the text and brings back the hint set earlier, which is the empty string
        // in the no-range row.
        press(keyboard, QStringLiteral("Clear"));
        QCOMPARE(keyboard.text(), QString());
        QCOMPARE(keyboard.hint(), range);
        QTest::qWait(50);
        QCOMPARE(places(), before);
    }

    void digitKeysCarryTheirDigitAsId()
    {
        MkKeyboard keyboard;
        // The ten digit keys sit in one button group whose ids are their digits: id 7 is Number7,
        // with the text 7.
        auto *group = keyboard.findChild<QButtonGroup *>(QStringLiteral("buttonGroup"));
        QVERIFY(group);
        QCOMPARE(group->buttons().size(), 10);
        for (int digit = 0; digit <= 9; ++digit) {
            QAbstractButton *key = group->button(digit);
            QVERIFY(key);
            QCOMPARE(key->objectName(), QStringLiteral("Number%1").arg(digit));
            QCOMPARE(key->text(), QString::number(digit));
        }
    }

    void hideKeyKeepsTheText()
    {
        MkKeyboard keyboard;
        keyboard.show();
        QSignalSpy input(&keyboard, &MkKeyboard::InputText);
        press(keyboard, QStringLiteral("Number4"));
        press(keyboard, QStringLiteral("Number2"));
        QVERIFY(MkScreenshot::save(&keyboard, QStringLiteral("keyboard")));
        MK_VERIFY_LAYOUT(&keyboard, MkLayoutCheck::Dialog, "keyboard");
        // Charat2 hides the keypad without emitting, and showing it again still shows 42.
        press(keyboard, QStringLiteral("Charat2"));
        QVERIFY(!keyboard.isVisible());
        QCOMPARE(input.count(), 0);
        keyboard.show();
        QCOMPARE(keyboard.text(), QStringLiteral("42"));
    }

    void chineseKeepsWhatWasTyped()
    {
        MkKeyboard keyboard;
        // A digit is typed before the language changes, to show that the change keeps the text.
        press(keyboard, QStringLiteral("Number1"));
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/mkkeyboard_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        // Delivers the posted LanguageChange events now, so the button texts change before they
        // are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Texts are read while the translation is installed and compared only after it is removed,
        // so a failed compare cannot leave the translator installed.
        const QString ok = keyboard.findChild<QPushButton *>(QStringLiteral("OK"))->text();
        const QString clear = keyboard.findChild<QPushButton *>(QStringLiteral("Clear"))->text();
        QVERIFY(MkScreenshot::save(&keyboard, QStringLiteral("keyboard-chinese")));
        QCoreApplication::removeTranslator(&chinese);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(ok, QString::fromUtf8("确定"));
        QCOMPARE(clear, QString::fromUtf8("清除"));
        QCOMPARE(keyboard.text(), QStringLiteral("1"));
        // Removing the translation brings the English OK back.
        QCOMPARE(keyboard.findChild<QPushButton *>(QStringLiteral("OK"))->text(), QStringLiteral("OK"));
    }
};

QTEST_MAIN(tst_MkKeyboard)
#include "tst_MkKeyboard.moc"
