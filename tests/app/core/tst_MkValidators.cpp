/*
 * Checks the numeric validators of parameter fields by running each validator's validate on an
 * input, with the cursor at its end, and comparing the result with an expected state. initTestCase
 * points the program folder at a temporary directory and reloads the range manager so it creates
 * factory ranges. factoryRange reads from that instance, so initTestCase must run before
 * factoryRanges. validatorOf picks the double or the integer validator by the range's decimal
 * count, while decimal and integer test hand-picked bounds directly. The last two tests check that
 * integer bounds truncate toward zero and that the helpers attach an integer validator owned by
 * the given parent and leave only digits-only hints.
 */
#include "MkDoubleValidator.h"
#include "MkIntValidator.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The numeric validators of every parameter field.
class tst_MkValidators : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the folder the range manager was loaded from stays on
    // disk until the last test has run.
    QTemporaryDir folder;

    // A parameter's validator as the settings pages make it from Range.xml.
    static std::unique_ptr<QValidator> validatorOf(const MkRange &range)
    {
        // A decimal count of 0 selects the integer validator; any other count selects the double
        // one with that many decimals.
        if (range.getDecimal() != 0)
            return std::make_unique<MkDoubleValidator>(range.getMin(), range.getMax(), range.getDecimal(), nullptr);
        return std::make_unique<MkIntValidator>(range.getMin(), range.getMax(), nullptr);
    }

    static MkRange factoryRange(const QString &name)
    {
        const MkParamRangeManager *ranges = MkParamRangeManager::getInstance();
        const QHash<QString, MkRange> known{
            {"endPulseWidth", ranges->getLaserRange().getEndPulseWidth()},
            {"openTimeFiber", ranges->getLaserRange().getOpenTimeFiber()},
            {"pulseFreq", ranges->getLaserRange().getPulseFreq()},
            {"redRunSpeed", ranges->getFlyRange().getRedRunSpeed()},
            {"bufferCount", ranges->getFlyRange().getBufferCount()},
            {"galvoScale0", ranges->getGalvoRange().getGalvoScale0()},
            {"galvoDistor0", ranges->getGalvoRange().getGalvoDistor0()},
            {"workSize", ranges->getGalvoRange().getWorkSize()},
        };
        // A name missing from the table yields a default-constructed MkRange, which the
        // max-above-min check in factoryRanges then fails.
        return known.value(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        // Releasing the instance first makes the next getInstance build a fresh manager against
        // the new folder, so load is expected to create factory ranges rather than read old ones.
        MkParamRangeManager::release();
        QCOMPARE(MkParamRangeManager::getInstance()->load(), MkParamRangeManager::FactoryCreated);
    }

    // Values are compared with the range, not counted in digits: at the
    // bounds they pass, beyond them they cannot be typed; below a bottom
    // above 0 they wait for more digits.
    void factoryRanges_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        // Kept as ints so the state column, QFETCH and QCOMPARE all work on plain integers.
        const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
                  acceptable = QValidator::Acceptable;
        QTest::newRow("IO pulse width, bottom") << "endPulseWidth" << "0" << acceptable;
        QTest::newRow("IO pulse width, inside") << "endPulseWidth" << "57" << acceptable;
        QTest::newRow("IO pulse width, top") << "endPulseWidth" << "100" << acceptable;
        QTest::newRow("IO pulse width, beyond top") << "endPulseWidth" << "101" << invalid;
        QTest::newRow("IO pulse width, as many digits as top") << "endPulseWidth" << "999" << invalid;
        QTest::newRow("fiber turn-on, top") << "openTimeFiber" << "60000" << acceptable;
        QTest::newRow("fiber turn-on, beyond top") << "openTimeFiber" << "60001" << invalid;
        QTest::newRow("fiber turn-on, as many digits as top") << "openTimeFiber" << "99999" << invalid;
        QTest::newRow("fiber turn-on, below bottom") << "openTimeFiber" << "-1" << invalid;
        QTest::newRow("pulse frequency, below bottom") << "pulseFreq" << "0" << intermediate;
        QTest::newRow("pulse frequency, beyond top") << "pulseFreq" << "6" << invalid;
        // Worked case for the bottom-above-0 rule: 20 is below the bottom of 200, yet one more
        // digit turns it into 200, so it waits as Intermediate.
        QTest::newRow("preview speed, on the way up") << "redRunSpeed" << "20" << intermediate;
        QTest::newRow("preview speed, bottom") << "redRunSpeed" << "200" << acceptable;
        QTest::newRow("preview speed, top") << "redRunSpeed" << "5000" << acceptable;
        QTest::newRow("preview speed, beyond top") << "redRunSpeed" << "5001" << invalid;
        QTest::newRow("buffer, bottom") << "bufferCount" << "-50000" << acceptable;
        QTest::newRow("buffer, beyond bottom") << "bufferCount" << "-50001" << invalid;
        QTest::newRow("buffer, beyond top") << "bufferCount" << "50001" << invalid;
        QTest::newRow("ratio, top") << "galvoScale0" << "1000.000" << acceptable;
        QTest::newRow("ratio, beyond top") << "galvoScale0" << "1000.001" << invalid;
        QTest::newRow("ratio, inside") << "galvoScale0" << "99.5" << acceptable;
        QTest::newRow("barrel, bottom") << "galvoDistor0" << "-100" << acceptable;
        QTest::newRow("barrel, beyond bottom") << "galvoDistor0" << "-100.001" << invalid;
        QTest::newRow("work size, top") << "workSize" << "1000.00" << acceptable;
        QTest::newRow("work size, beyond top") << "workSize" << "1000.01" << invalid;
    }

    void factoryRanges()
    {
        QFETCH(QString, range);
        QFETCH(QString, input);
        QFETCH(int, state);
        const MkRange limits = factoryRange(range);
        // Guards against a row whose name factoryRange does not know, whose default range would
        // make the row meaningless.
        QVERIFY(limits.getMax() > limits.getMin());
        const std::unique_ptr<QValidator> validator = validatorOf(limits);
        // Cursor at the end, as after typing the whole input; validate takes both arguments by
        // reference.
        int pos = input.size();
        QCOMPARE(int(validator->validate(input, pos)), state);
    }

    void decimal_data()
    {
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
                  acceptable = QValidator::Acceptable;
        QTest::newRow("exponent") << 0.0 << 10000.0 << "1e3" << invalid;
        QTest::newRow("capital exponent") << 0.0 << 10000.0 << "1E3" << invalid;
        QTest::newRow("plus") << -10.0 << 10.0 << "+5" << invalid;
        QTest::newRow("group separator") << 0.0 << 10000.0 << "1,000" << invalid;
        QTest::newRow("above top") << 0.0 << 100.0 << "100.5" << invalid;
        QTest::newRow("top") << 0.0 << 100.0 << "100" << acceptable;
        QTest::newRow("too many decimals") << 0.0 << 100.0 << "12.345" << invalid;
        // Unlike the integer validator, whose same rows give Intermediate, the double validator
        // rejects an empty or too-small start when the bottom is 5.
        QTest::newRow("empty below bottom") << 5.0 << 100.0 << "" << invalid;
        QTest::newRow("first digit below bottom") << 5.0 << 100.0 << "1" << invalid;
        QTest::newRow("lone minus") << -10.0 << 10.0 << "-" << intermediate;
        QTest::newRow("inside") << -10.0 << 10.0 << "-2.5" << acceptable;
    }

    void decimal()
    {
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(QString, input);
        QFETCH(int, state);
        // Two decimals for every row, so 12.345 has one too many while -2.5 fits.
        MkDoubleValidator validator(bottom, top, 2, nullptr);
        int pos = input.size();
        QCOMPARE(int(validator.validate(input, pos)), state);
    }

    void integer_data()
    {
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
                  acceptable = QValidator::Acceptable;
        QTest::newRow("exponent") << 0.0 << 10000.0 << "1e3" << invalid;
        QTest::newRow("plus") << 0.0 << 100.0 << "+5" << invalid;
        QTest::newRow("group separator") << 0.0 << 10000.0 << "1,000" << invalid;
        QTest::newRow("empty") << 5.0 << 100.0 << "" << intermediate;
        QTest::newRow("first digit below bottom") << 5.0 << 100.0 << "1" << intermediate;
        // Bounds 0.9 and 99.9 become 0 and 99 in the integer validator, so 0 and 99 pass and 100
        // lies past the top.
        QTest::newRow("truncated bottom") << 0.9 << 99.9 << "0" << acceptable;
        QTest::newRow("truncated top") << 0.9 << 99.9 << "99" << acceptable;
        QTest::newRow("above truncated top") << 0.9 << 99.9 << "100" << invalid;
        // Range -100 to -10: -5 is above the top, yet one more digit gives -50, inside, so it is
        // Intermediate.
        QTest::newRow("more digits than the top, negative range") << -100.0 << -10.0 << "-5" << intermediate;
        QTest::newRow("below a negative bottom") << -100.0 << -10.0 << "-101" << invalid;
    }

    void integer()
    {
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(QString, input);
        QFETCH(int, state);
        MkIntValidator validator(bottom, top, nullptr);
        int pos = input.size();
        QCOMPARE(int(validator.validate(input, pos)), state);
    }

    void boundsTruncateTowardZero()
    {
        // Truncation gives -2 for -2.9, where flooring would give -3.
        MkIntValidator validator(-2.9, 2.9, nullptr);
        QCOMPARE(validator.bottom(), -2);
        QCOMPARE(validator.top(), 2);
    }

    void helpers()
    {
        QObject owner;
        QLineEdit edit;
        // This hint is set first so the final compare shows setDigitsOnly replaces the hints
        // rather than adding to them.
        edit.setInputMethodHints(Qt::ImhHiddenText);
        setIntValidator(&edit, 1, 16, &owner);
        setDigitsOnly(&edit);
        const auto *validator = qobject_cast<const MkIntValidator *>(edit.validator());
        QVERIFY(validator);
        // The validator's parent is the owner passed in, not the line edit it validates.
        QCOMPARE(validator->parent(), &owner);
        QCOMPARE(validator->top(), 16);
        QCOMPARE(edit.inputMethodHints(), Qt::ImhDigitsOnly);
    }
};

// QTEST_MAIN is used because helpers builds a QLineEdit, which needs a widget application.
QTEST_MAIN(tst_MkValidators)
#include "tst_MkValidators.moc"
