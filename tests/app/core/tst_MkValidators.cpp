#include "MkDoubleValidator.h"
#include "MkIntValidator.h"

#include <QLineEdit>
#include <QtTest>

// The numeric validators of every parameter field.
class tst_MkValidators : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("truncated bottom") << 0.9 << 99.9 << "0" << acceptable;
        QTest::newRow("truncated top") << 0.9 << 99.9 << "99" << acceptable;
        QTest::newRow("above truncated top") << 0.9 << 99.9 << "100" << invalid;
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
        MkIntValidator validator(-2.9, 2.9, nullptr);
        QCOMPARE(validator.bottom(), -2);
        QCOMPARE(validator.top(), 2);
    }

    void helpers()
    {
        QObject owner;
        QLineEdit edit;
        edit.setInputMethodHints(Qt::ImhHiddenText);
        setIntValidator(&edit, 1, 16, &owner);
        setDigitsOnly(&edit);
        const auto *validator = qobject_cast<const MkIntValidator *>(edit.validator());
        QVERIFY(validator);
        QCOMPARE(validator->parent(), &owner);
        QCOMPARE(validator->top(), 16);
        QCOMPARE(edit.inputMethodHints(), Qt::ImhDigitsOnly);
    }
};

QTEST_MAIN(tst_MkValidators)
#include "tst_MkValidators.moc"
