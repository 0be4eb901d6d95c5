/*
 * Pins the value behaviour of Mk2DCodeParam: its default field values, an exact field-by-field ==
 * and !=, a round trip through QVariant after metatype registration, and the Chinese translation
 * the library ships as a Qt resource. The translation test installs the translator only around the
 * calls that need it and removes it before returning. Later code in the same process therefore
 * sees the untranslated names.
 */
#include "Mk2DCodeParam.h"
#include "MkQRCodeLib.h"

#include <QFile>
#include <QTranslator>
#include <QVariant>
#include <QtTest>

class tst_Mk2DCodeParam : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void equalityComparesEveryFieldExactly();
    void travelsInAVariant();
    void libraryCarriesItsChineseTranslation();
};

void tst_Mk2DCodeParam::defaults()
{
    const Mk2DCodeParam param;
    QCOMPARE(param.mode, 0);
    QCOMPARE(param.version, 0);
    QCOMPARE(param.mask, 0);
    QCOMPARE(param.type, 0);
    QCOMPARE(param.ecc, 0);
    QCOMPARE(param.xMultiple, 1);
    QCOMPARE(param.yMultiple, 1);
    QCOMPARE(param.del, 0);
    // The ratio is compared exactly, not fuzzily; the default must be exactly 1.0.
    QCOMPARE(param.ratio, 1.0);
    QCOMPARE(param.reversal, false);
}

void tst_Mk2DCodeParam::equalityComparesEveryFieldExactly()
{
    const Mk2DCodeParam base;
    QVERIFY(base == Mk2DCodeParam());

    Mk2DCodeParam ratio;
    // 1e-15 is several units in the last place above 1.0, so the two doubles really differ.
    // Equality must not treat them as close enough.
    ratio.ratio = 1.0 + 1e-15;
    QVERIFY(!(base == ratio));
    // Both operators are checked, since != could disagree with == if it were written separately.
    QVERIFY(base != ratio);

    // Each lambda changes one of the nine non-ratio fields away from its default; ratio was
    // covered above.
    const QVector<std::function<void(Mk2DCodeParam &)>> changes = {
        [](Mk2DCodeParam &p) { p.mode = 1; },      [](Mk2DCodeParam &p) { p.version = 2; },
        [](Mk2DCodeParam &p) { p.mask = 3; },      [](Mk2DCodeParam &p) { p.type = 4; },
        [](Mk2DCodeParam &p) { p.ecc = 1; },       [](Mk2DCodeParam &p) { p.xMultiple = 2; },
        [](Mk2DCodeParam &p) { p.yMultiple = 2; }, [](Mk2DCodeParam &p) { p.del = 3; },
        [](Mk2DCodeParam &p) { p.reversal = true; },
    };
    for (const auto &change : changes) {
        Mk2DCodeParam changed;
        change(changed);
        QVERIFY(!(base == changed));
        // A copy of each changed record must compare equal to it, so copying keeps every field.
        Mk2DCodeParam copy(changed);
        QVERIFY(copy == changed);
    }
}

void tst_Mk2DCodeParam::travelsInAVariant()
{
    // The type is registered under its name, so looking it up by string gives the same id as the
    // template.
    qRegisterMetaType<Mk2DCodeParam>("Mk2DCodeParam");
    QCOMPARE(QMetaType::type("Mk2DCodeParam"), qMetaTypeId<Mk2DCodeParam>());

    Mk2DCodeParam param;
    // Non-default values ensure the QVariant round trip cannot pass by returning a
    // default-constructed record.
    param.type = 9;
    param.ratio = 0.75;
    const QVariant value = QVariant::fromValue(param);
    QCOMPARE(value.userType(), qMetaTypeId<Mk2DCodeParam>());
    QVERIFY(value.value<Mk2DCodeParam>() == param);
}

void tst_Mk2DCodeParam::libraryCarriesItsChineseTranslation()
{
    MkQRCodeLib library;
    Q_UNUSED(library)
    QTranslator translator;
    // load fails when the resource is not present, and the test stops here.
    QVERIFY(translator.load(QStringLiteral(":/Translation/mkqrcodelib_zh.qm")));
    // These source strings are the exact keys the library translates, spelled as they stand.
    QCOMPARE(translator.translate("QObject", "Defualt"), QStringLiteral(u"默认"));
    QCOMPARE(translator.translate("QObject", "OutLine"), QStringLiteral(u"轮廓"));
    QCOMPARE(translator.translate("QObject", "Line"), QStringLiteral(u"线"));

    // The names the 2D-code editor lists, in the operator's language.
    QCOMPARE(Mk2DCodeParam::modeNames(), QStringList({QStringLiteral("OutLine"), QStringLiteral("Rectangle"),
                                                      QStringLiteral("Ellipse"), QStringLiteral("Point"),
                                                      QStringLiteral("Line")}));
    // modeNames translates each time it is called, so the same call lists the source names before
    // the translator is installed and the translations after it.
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(Mk2DCodeParam::modeNames(), QStringList({QStringLiteral(u"轮廓"), QStringLiteral(u"矩形"),
                                                      QStringLiteral(u"椭圆"), QStringLiteral(u"点"),
                                                      QStringLiteral(u"线")}));
    // automaticName gives the translation of the same Defualt key checked above.
    QCOMPARE(Mk2DCodeParam::automaticName(), QStringLiteral(u"默认"));
    // Removing the translator returns the process to source names for any later test.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_GUILESS_MAIN(tst_Mk2DCodeParam)
#include "tst_Mk2DCodeParam.moc"
