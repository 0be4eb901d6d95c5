/*
 * Exercises Mk2DCodeParamPropertySetHelper, which shows one Mk2DCodeParam property as a group of
 * editable rows in a QtVariantPropertyManager. It then tests the same helper inside
 * MkItemPropertyList with undo. addProperty builds the rows from the holder's current record.
 * setValue refreshes them from a record, enabling rows and rebuilding the mask list to suit the
 * symbology and mode. valueChanged turns one row edit into a whole new record, or an invalid
 * QVariant when nothing changes, and getValue reads the rows back into a record. The holder and
 * manager are shared members, so init resets the record and clears the manager before every test.
 */
#include "Mk2DCodeParam.h"
#include "Mk2DCodeParamPropertySetHelper.h"
#include "MkGraphics2DCodeItem.h"
#include "MkItemPropertyList.h"
#include "MkScreenshot.h"
#include "MkShapeMetaTypes.h"
#include "PropertyBrowserRows.h"
#include "QtVariantPropertyManager.h"

#include <QComboBox>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

using namespace PropertyBrowserRows;

namespace {
// An object that only holds a 2D-code record.
class CodeHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Mk2DCodeParam TwoDCodeParam MEMBER param)

public:
    // The record the Q_PROPERTY reads and writes directly; the tests reset it in init.
    Mk2DCodeParam param;
};

// Builds a record that differs from the defaults only in type and mode.
Mk2DCodeParam codeParam(int type, int mode)
{
    Mk2DCodeParam param;
    param.type = type;
    param.mode = mode;
    return param;
}

// Finds a direct sub-row by its property name. It returns nullptr when there is none, and the
// callers dereference the result without checking.
QtVariantProperty *rowOf(QtVariantProperty *group, const QString &name)
{
    const QList<QtProperty *> rows = group->subProperties();
    for (QtProperty *row : rows) {
        if (row->propertyName() == name)
            return static_cast<QtVariantProperty *>(row);
    }
    return nullptr;
}
}

// The 2D-code rows alone and in the property panel.
class tst_Mk2DCodeParamPropertySetHelper : public QObject
{
    Q_OBJECT

private:
    QtVariantPropertyManager manager;
    CodeHolder holder;

    QMetaProperty metaProperty() const
    {
        // The property is looked up by name on each call; an unknown name would give an invalid
        // QMetaProperty.
        return CodeHolder::staticMetaObject.property(CodeHolder::staticMetaObject.indexOfProperty("TwoDCodeParam"));
    }

    QtVariantProperty *listed(Mk2DCodeParamPropertySetHelper &helper)
    {
        // The group row takes the property's name and receives the helper's rows as
        // sub-properties.
        QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(),
                                                       QStringLiteral("TwoDCodeParam"));
        helper.addProperty(&holder, metaProperty(), group);
        return group;
    }

    // The texts keep row order, so a comparison also checks the order in which the helper adds
    // rows.
    QStringList shown(QtVariantProperty *group)
    {
        QStringList texts;
        const QList<QtProperty *> rows = group->subProperties();
        for (QtProperty *row : rows)
            texts << row->propertyName() + '=' + row->valueText();
        return texts;
    }

private slots:
    void initTestCase()
    {
        // Runs once, before any test builds rows or wraps a record in a QVariant.
        MkShapeMetaTypes::registerTypes();
    }

    void init()
    {
        holder.param = Mk2DCodeParam();
        // Clearing the manager drops the rows of the previous test, whose helper and groups are
        // gone.
        manager.clear();
    }

    void aDefaultRecordShowsItsRows()
    {
        Mk2DCodeParamPropertySetHelper helper(&manager);
        QtVariantProperty *group = listed(helper);
        // The expected list fixes both the row order and each default's text. The bool reversal
        // row shows no text, and ratio shows two decimals.
        QCOMPARE(shown(group), (QStringList{ "type=QRCode", "version=Defualt", "mask=Defualt", "ecc=Defualt",
                                             "mode=OutLine", "reversal=", "del=0", "ratio=1.00", "xMultiple=1",
                                             "yMultiple=1" }));
        // The empty text above is a false value, not a missing one.
        QCOMPARE(rowOf(group, "reversal")->value(), QVariant(false));
        // For the default QR Code, version offers 11 names and mask offers 9.
        QCOMPARE(rowOf(group, "version")->attributeValue("enumNames").toStringList().size(), 11);
        QCOMPARE(rowOf(group, "mask")->attributeValue("enumNames").toStringList().size(), 9);
        // The ratio steps by 0.1, and xMultiple allows at most 10.
        QCOMPARE(rowOf(group, "ratio")->attributeValue("singleStep"), QVariant(0.1));
        QCOMPARE(rowOf(group, "xMultiple")->attributeValue("maximum"), QVariant(10));
    }

    void namesFollowTheLibrarysTranslation()
    {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/mkqrcodelib_zh.qm")));
        // The translator is installed only while the rows are built and is removed before the
        // checks. The names are taken while building, so the rows stay in Chinese afterwards.
        QCoreApplication::installTranslator(&chinese);
        Mk2DCodeParamPropertySetHelper helper(&manager);
        QtVariantProperty *group = listed(helper);
        QCoreApplication::removeTranslator(&chinese);
        QCOMPARE(rowOf(group, "mask")->valueText(), QString::fromUtf8("默认"));
        QCOMPARE(rowOf(group, "mode")->attributeValue("enumNames").toStringList(),
                 (QStringList{ QString::fromUtf8("轮廓"), QString::fromUtf8("矩形"), QString::fromUtf8("椭圆"),
                               QString::fromUtf8("点"), QString::fromUtf8("线") }));
        // The symbology names are not translated.
        QCOMPARE(rowOf(group, "type")->valueText(), QStringLiteral("QRCode"));
    }

    void valuesOutsideARowsRangeShowClamped()
    {
        // Each of these values is outside its row's range: ratio above 1, xMultiple below 1, del
        // below 0.
        holder.param.ratio = 2.5;
        holder.param.xMultiple = 0;
        holder.param.del = -3;
        Mk2DCodeParamPropertySetHelper helper(&manager);
        QtVariantProperty *group = listed(helper);
        // Each row shows its value clamped to its range, e.g. 2.5 as 1.00, 0 as 1 and -3 as 0.
        QCOMPARE(rowOf(group, "ratio")->valueText(), QStringLiteral("1.00"));
        QCOMPARE(rowOf(group, "xMultiple")->value(), QVariant(1));
        QCOMPARE(rowOf(group, "del")->value(), QVariant(0));
        // The clamping affects only the display; the holder's record keeps 2.5.
        QCOMPARE(holder.param.ratio, 2.5);
    }

    void rowsFollowTheSymbologyAndMode_data()
    {
        // Each row of data gives a type and mode, the enabled state expected for mask, ecc, ratio
        // and both multiples, and the expected length of the mask list.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("ecc");
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<bool>("multiples");
        QTest::addColumn<int>("maskNames");
        QTest::newRow("QR Code, outline") << 0 << 0 << true << true << false << false << 9;
        // Both Data Matrix types disable mask and ecc; Aztec Code keeps only ecc.
        QTest::newRow("Data Matrix") << 1 << 0 << false << false << false << false << 9;
        QTest::newRow("GS1 Data Matrix") << 2 << 0 << false << false << false << false << 9;
        QTest::newRow("Aztec Code") << 3 << 0 << false << true << false << false << 9;
        // Han Xin Code is the one type whose mask list has 5 names instead of 9.
        QTest::newRow("Han Xin Code") << 4 << 0 << true << true << false << false << 5;
        QTest::newRow("DotCode") << 5 << 0 << true << true << false << false << 9;
        // Ratio is enabled only for rectangles and ellipses, and the multiples also for points;
        // line runs enable neither.
        QTest::newRow("rectangles") << 0 << 1 << true << true << true << true << 9;
        QTest::newRow("ellipses") << 0 << 2 << true << true << true << true << 9;
        QTest::newRow("points") << 0 << 3 << true << true << false << true << 9;
        QTest::newRow("line runs") << 0 << 4 << true << true << false << false << 9;
    }

    void rowsFollowTheSymbologyAndMode()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, mask);
        QFETCH(bool, ecc);
        QFETCH(bool, ratio);
        QFETCH(bool, multiples);
        QFETCH(int, maskNames);
        Mk2DCodeParamPropertySetHelper helper(&manager);
        QtVariantProperty *group = listed(helper);
        // The refresh is driven through setValue with a whole record, as the panel does.
        helper.setValue(group, QVariant::fromValue(codeParam(type, mode)));
        QCOMPARE(rowOf(group, "mask")->isEnabled(), mask);
        QCOMPARE(rowOf(group, "ecc")->isEnabled(), ecc);
        QCOMPARE(rowOf(group, "ratio")->isEnabled(), ratio);
        QCOMPARE(rowOf(group, "xMultiple")->isEnabled(), multiples);
        QCOMPARE(rowOf(group, "yMultiple")->isEnabled(), multiples);
        QCOMPARE(rowOf(group, "mask")->attributeValue("enumNames").toStringList().size(), maskNames);
        // The type row holds the type number itself as its enum index.
        QCOMPARE(rowOf(group, "type")->value(), QVariant(type));
    }

    void aNewMaskListResetsTheIndexUntilTheNextRefresh()
    {
        Mk2DCodeParamPropertySetHelper helper(&manager);
        QtVariantProperty *group = listed(helper);
        // Han Xin Code with mask 3: the type change replaces the mask list in the first refresh.
        Mk2DCodeParam hanXin = codeParam(4, 0);
        hanXin.mask = 3;
        helper.setValue(group, QVariant::fromValue(hanXin));
        QCOMPARE(rowOf(group, "mask")->attributeValue("enumNames").toStringList(),
                 (QStringList{ "Defualt", "Mask1", "Mask2", "Mask3", "Mask4" }));
        // While the list is being replaced, the mask index falls back to 0 even though the record
        // says 3.
        QCOMPARE(rowOf(group, "mask")->value(), QVariant(0));
        // A second refresh with the same record keeps the list, so index 3 is applied and shows
        // Mask3.
        helper.setValue(group, QVariant::fromValue(hanXin));
        QCOMPARE(rowOf(group, "mask")->valueText(), QStringLiteral("Mask3"));
    }

    void anEditGivesTheWholeRecord_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("value");
        // Each row gives a row name and a new value, and the record valueChanged should return for
        // it.
        QTest::addColumn<QVariant>("expected"); // invalid: nothing to write
        QTest::newRow("mode 4") << "mode" << QVariant(4) << QVariant::fromValue(codeParam(0, 4));
        // A value equal to the current one, mode 0 on a default record, yields an invalid
        // QVariant.
        QTest::newRow("mode unchanged") << "mode" << QVariant(0) << QVariant();
        QTest::newRow("type") << "type" << QVariant(4) << QVariant::fromValue(codeParam(4, 0));
        Mk2DCodeParam ratio;
        ratio.ratio = 0.5;
        QTest::newRow("ratio") << "ratio" << QVariant(0.5) << QVariant::fromValue(ratio);
        Mk2DCodeParam reversed;
        reversed.reversal = true;
        QTest::newRow("reversal") << "reversal" << QVariant(true) << QVariant::fromValue(reversed);
        // A name the helper has no row for is ignored in the same way.
        QTest::newRow("no such row") << "size" << QVariant(4) << QVariant();
    }

    void anEditGivesTheWholeRecord()
    {
        QFETCH(QString, row);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        Mk2DCodeParamPropertySetHelper helper(&manager);
        // The holder's record is the default one set by init, so each expected record is a default
        // with one field changed.
        const QVariant result = helper.valueChanged(&holder, metaProperty(), row, value);
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid())
            QVERIFY(result.value<Mk2DCodeParam>() == expected.value<Mk2DCodeParam>());
    }

    void getValueReadsTheRows()
    {
        Mk2DCodeParamPropertySetHelper helper(&manager);
        QtVariantProperty *group = listed(helper);
        // The values are written straight into the rows; getValue must build the record from them.
        rowOf(group, "mode")->setValue(4);
        rowOf(group, "ratio")->setValue(0.4);
        const Mk2DCodeParam read = helper.getValue(group).value<Mk2DCodeParam>();
        QCOMPARE(read.mode, 4);
        QCOMPARE(read.ratio, 0.4);
        // A row left untouched reads back its default.
        QCOMPARE(read.xMultiple, 1);
    }

    // A 2D-code item edited through the panel, with undo and redo.
    void aCodeItemInThePanel()
    {
        QUndoStack stack;
        MkItemPropertyList panel;
        panel.resize(720, 900);
        panel.setUndoStack(&stack);
        // The helper is registered for the record's metatype, so the panel uses it for any
        // property of that type.
        panel.addPropertySetHelper(qMetaTypeId<Mk2DCodeParam>(),
                                   new Mk2DCodeParamPropertySetHelper(panel.getVariantManager()));
        auto *browser = panel.findChild<QtTreePropertyBrowser *>();

        MkGraphics2DCodeItem item;
        Mk2DCodeParam param;
        param.mask = 3;
        item.Set2DCodeParam(param);
        panel.setObject(&item);
        // The item shows these three top-level properties, in this order.
        QCOMPARE(names(browser->topLevelItems()), (QStringList{ "pos", "fillParam", "TwoDCodeParam" }));
        // updateProperty refreshes the rows from the item. Under the default outline mode, the
        // ratio row is disabled.
        panel.updateProperty();
        QVERIFY(!variant(row(browser, "TwoDCodeParam", "ratio"))->isEnabled());

        auto *mode = openEditor<QComboBox>(browser, row(browser, "TwoDCodeParam", "mode"));
        QVERIFY(mode);
        // Index 2 selects ellipses. The edit reaches the item at once as a single undo command,
        // and after a refresh ratio is enabled.
        mode->setCurrentIndex(2);
        QCOMPARE(item.Get2DCodeParam().mode, 2);
        QCOMPARE(stack.count(), 1);
        panel.updateProperty();
        QVERIFY(variant(row(browser, "TwoDCodeParam", "ratio"))->isEnabled());
        // Undo and redo restore the mode on the item itself, not only in the rows.
        stack.undo();
        QCOMPARE(item.Get2DCodeParam().mode, 0);
        stack.redo();
        QCOMPARE(item.Get2DCodeParam().mode, 2);

        // Switched to Han Xin Code, the code keeps its mask while the list changes.
        auto *type = openEditor<QComboBox>(browser, row(browser, "TwoDCodeParam", "type"));
        // Index 4 is Han Xin Code, whose mask list is shorter than QR Code's.
        type->setCurrentIndex(4);
        QCOMPARE(stack.count(), 2);
        panel.updateProperty();
        // Two refreshes are needed: the first replaces the mask list and resets its index, and the
        // second shows Mask3.
        panel.updateProperty();
        QCOMPARE(item.Get2DCodeParam().type, 4);
        QCOMPARE(item.Get2DCodeParam().mask, 3);
        // The refreshes push no undo command and do not write the reset index back, so the item's
        // mask stays 3.
        QCOMPARE(stack.count(), 2);
        QCOMPARE(variant(row(browser, "TwoDCodeParam", "mask"))->valueText(), QStringLiteral("Mask3"));

        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // pos and fillParam are collapsed so the screenshot shows the 2D-code rows.
        browser->setExpanded(row(browser, "pos"), false);
        browser->setExpanded(row(browser, "fillParam"), false);
        QVERIFY(MkScreenshot::save(&panel, QStringLiteral("property-panel-2dcode")));
    }
};

QTEST_MAIN(tst_Mk2DCodeParamPropertySetHelper)
#include "tst_Mk2DCodeParamPropertySetHelper.moc"
