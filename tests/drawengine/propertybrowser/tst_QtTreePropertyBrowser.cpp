/*
 * Qt Test suite that checks the tree property browser's display-name translation, its row text and
 * tooltips, its enabled state, its touch-sized geometry and how its browser items follow a
 * QtVariantPropertyManager. Translation tests load a Chinese .qm file from the resources into a
 * shared QTranslator. They install it on the application, and cleanup removes it after every test
 * function and data row, so each row starts untranslated. The widget tests build a manager and add
 * its properties to a QtTreePropertyBrowser. They then reach the browser's internal
 * QtPropertyEditorView child and find rows by their column-0 text through rowOf.
 */
#include "MkTestWait.h"
#include "QtBrowserItem.h"
#include "QtPropertyDisplayName.h"
#include "QtPropertyEditorDelegate.h"
#include "QtPropertyEditorView.h"
#include "QtTreePropertyBrowser.h"
#include "QtVariantProperty.h"
#include "QtVariantPropertyManager.h"

#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTranslator>
#include <QtTest>

namespace {
// Resource path of the compiled translation; if the file is not in the resources,
// QTranslator::load fails and installChinese's first check fails.
const QString engineTranslation = QStringLiteral(":/Translation/MkDrawEngineLib_zh.qm");

// Returns a row only when exactly one item anywhere in the tree carries this name, so a caller's
// QVERIFY catches both a missing row and two rows that would show the same name.
QTreeWidgetItem *rowOf(QtPropertyEditorView *view, const QString &text)
{
    // MatchRecursive also searches child rows, such as the X and Y children under pos, and column
    // 0 is the name column.
    const QList<QTreeWidgetItem *> found = view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.size() == 1 ? found.first() : nullptr;
}
}

// The tree browser: display names, tips, enabled state, geometry, and how it
// follows the manager.
class tst_QtTreePropertyBrowser : public QObject
{
    Q_OBJECT

private:
    // One translator object shared by all tests; it is loaded again on each install and detached
    // by cleanup.
    QTranslator chinese;

    // A failing QVERIFY here returns only from this helper, so the calling test keeps running but
    // is already recorded as failed.
    void installChinese()
    {
        QVERIFY(chinese.load(engineTranslation));
        QVERIFY(QCoreApplication::installTranslator(&chinese));
    }

private slots:
    // Runs after every test function and every data row; removeTranslator just returns false when
    // nothing was installed, so tests that never translate are unaffected.
    void cleanup()
    {
        QCoreApplication::removeTranslator(&chinese);
    }

    // Each row pairs a raw property key with the exact name expected once the Chinese translation
    // is active; some different keys share one expected name.
    void everyKeyShowsItsChineseName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("text") << QStringLiteral("text") << QString::fromUtf8("文本");
        QTest::newRow("pos") << QStringLiteral("pos") << QString::fromUtf8("位置");
        QTest::newRow("X") << QStringLiteral("X") << QString::fromUtf8("水平");
        QTest::newRow("Y") << QStringLiteral("Y") << QString::fromUtf8("垂直");
        QTest::newRow("fillParam") << QStringLiteral("fillParam") << QString::fromUtf8("填充");
        QTest::newRow("fillType") << QStringLiteral("fillType") << QString::fromUtf8("类型");
        QTest::newRow("spac") << QStringLiteral("spac") << QString::fromUtf8("间隙");
        QTest::newRow("angle") << QStringLiteral("angle") << QString::fromUtf8("角度");
        QTest::newRow("isEnableBorder") << QStringLiteral("isEnableBorder") << QString::fromUtf8("启用边框");
        QTest::newRow("roundingParam") << QStringLiteral("roundingParam") << QString::fromUtf8("圆弧化");
        QTest::newRow("isEnableRounding") << QStringLiteral("isEnableRounding") << QString::fromUtf8("启用");
        QTest::newRow("startAngle") << QStringLiteral("startAngle") << QString::fromUtf8("开始角度");
        QTest::newRow("spanAngle") << QStringLiteral("spanAngle") << QString::fromUtf8("跨度");
        QTest::newRow("diameter") << QStringLiteral("diameter") << QString::fromUtf8("直径");
        QTest::newRow("itemRotate") << QStringLiteral("itemRotate") << QString::fromUtf8("旋转角度");
        QTest::newRow("font") << QStringLiteral("font") << QString::fromUtf8("字体");
        QTest::newRow("Family") << QStringLiteral("Family") << QString::fromUtf8("族");
        QTest::newRow("Pixel Size") << QStringLiteral("Pixel Size") << QString::fromUtf8("尺寸");
        QTest::newRow("Bold") << QStringLiteral("Bold") << QString::fromUtf8("粗体");
        QTest::newRow("Italic") << QStringLiteral("Italic") << QString::fromUtf8("斜体");
        QTest::newRow("Underline") << QStringLiteral("Underline") << QString::fromUtf8("下划线");
        QTest::newRow("Strikeout") << QStringLiteral("Strikeout") << QString::fromUtf8("删除线");
        QTest::newRow("Kerning") << QStringLiteral("Kerning") << QString::fromUtf8("字距");
        QTest::newRow("LaserPower") << QStringLiteral("LaserPower") << QString::fromUtf8("激光功率");
        QTest::newRow("PulseWidth") << QStringLiteral("PulseWidth") << QString::fromUtf8("脉宽");
        QTest::newRow("RunSpeed") << QStringLiteral("RunSpeed") << QString::fromUtf8("加工速度");
        QTest::newRow("LaserFrequency") << QStringLiteral("LaserFrequency") << QString::fromUtf8("激光频率");
        QTest::newRow("OpenDelay") << QStringLiteral("OpenDelay") << QString::fromUtf8("开光延时");
        QTest::newRow("ShutDelay") << QStringLiteral("ShutDelay") << QString::fromUtf8("关光延时");
        QTest::newRow("EffectWaitTime") << QStringLiteral("EffectWaitTime") << QString::fromUtf8("功率设置生效时间");
        QTest::newRow("CornerDelay") << QStringLiteral("CornerDelay") << QString::fromUtf8("拐角延时");
        QTest::newRow("OpenBehind") << QStringLiteral("OpenBehind") << QString::fromUtf8("开光滞后");
        QTest::newRow("ChangeCornerDelay") << QStringLiteral("ChangeCornerDelay") << QString::fromUtf8("拐角延时可变");
        QTest::newRow("MopaPulse") << QStringLiteral("MopaPulse") << QString::fromUtf8("Mopa脉宽");
        QTest::newRow("JumpSpeed") << QStringLiteral("JumpSpeed") << QString::fromUtf8("跳转速度");
        QTest::newRow("JumpPosDelay") << QStringLiteral("JumpPosDelay") << QString::fromUtf8("跳转位置延时");
        QTest::newRow("FirstJumpDelay") << QStringLiteral("FirstJumpDelay") << QString::fromUtf8("首次跳转延时");
        QTest::newRow("StartLineDelay") << QStringLiteral("StartLineDelay") << QString::fromUtf8("首笔延时");
        QTest::newRow("LineEndsDelay") << QStringLiteral("LineEndsDelay") << QString::fromUtf8("线段两端延时");
        QTest::newRow("ShapeEndDelay") << QStringLiteral("ShapeEndDelay") << QString::fromUtf8("结束延时");
        QTest::newRow("PointTime") << QStringLiteral("PointTime") << QString::fromUtf8("打点时间");
        QTest::newRow("FJAutoDelay") << QStringLiteral("FJAutoDelay") << QString::fromUtf8("自动延时");
        QTest::newRow("TwoDCodeParam") << QStringLiteral("TwoDCodeParam") << QString::fromUtf8("二维码");
        QTest::newRow("mode") << QStringLiteral("mode") << QString::fromUtf8("模式");
        QTest::newRow("version") << QStringLiteral("version") << QString::fromUtf8("版本");
        QTest::newRow("mask") << QStringLiteral("mask") << QString::fromUtf8("掩码");
        QTest::newRow("type") << QStringLiteral("type") << QString::fromUtf8("类型");
        QTest::newRow("ecc") << QStringLiteral("ecc") << QString::fromUtf8("纠错等级");
        QTest::newRow("xMultiple") << QStringLiteral("xMultiple") << QString::fromUtf8("x倍数");
        QTest::newRow("yMultiple") << QStringLiteral("yMultiple") << QString::fromUtf8("y倍数");
        QTest::newRow("del") << QStringLiteral("del") << QString::fromUtf8("中空");
        QTest::newRow("ratio") << QStringLiteral("ratio") << QString::fromUtf8("比例");
        QTest::newRow("reversal") << QStringLiteral("reversal") << QString::fromUtf8("反转");
        QTest::newRow("shxFont") << QStringLiteral("shxFont") << QString::fromUtf8("单线字体");
        QTest::newRow("zhName") << QStringLiteral("zhName") << QString::fromUtf8("中文字体");
        QTest::newRow("enName") << QStringLiteral("enName") << QString::fromUtf8("英文字体");
        // Together with the Height row below, this shows the lookup is case sensitive: the two
        // keys differ only by case and expect different names.
        QTest::newRow("height") << QStringLiteral("height") << QString::fromUtf8("高");
        QTest::newRow("fontType") << QStringLiteral("fontType") << QString::fromUtf8("字体类型");
        QTest::newRow("singleLine") << QStringLiteral("singleLine") << QString::fromUtf8("单线字体");
        QTest::newRow("doubleLine") << QStringLiteral("doubleLine") << QString::fromUtf8("双线字体");
        QTest::newRow("lineSpan") << QStringLiteral("lineSpan") << QString::fromUtf8("行间距");
        QTest::newRow("BarCode") << QStringLiteral("BarCode") << QString::fromUtf8("条码");
        QTest::newRow("BarCodeType") << QStringLiteral("BarCodeType") << QString::fromUtf8("条码类型");
        QTest::newRow("Height") << QStringLiteral("Height") << QString::fromUtf8("高度");
        QTest::newRow("ModuleWid") << QStringLiteral("ModuleWid") << QString::fromUtf8("模块宽度");
        QTest::newRow("Reverse") << QStringLiteral("Reverse") << QString::fromUtf8("反转");
        QTest::newRow("HideText") << QStringLiteral("HideText") << QString::fromUtf8("显示文本");
        QTest::newRow("FontSize") << QStringLiteral("FontSize") << QString::fromUtf8("字体大小");
        QTest::newRow("BarSpaceReverse") << QStringLiteral("BarSpaceReverse") << QString::fromUtf8("条空反转");
    }

    // Checks both sides of the switch: before installing, the key passes through unchanged; after
    // installing, the translated name appears. This relies on cleanup having removed the previous
    // row's translator.
    void everyKeyShowsItsChineseName()
    {
        QFETCH(QString, key);
        QFETCH(QString, chinese);
        QCOMPARE(translatedPropertyName(key), key);
        installChinese();
        QCOMPARE(translatedPropertyName(key), chinese);
    }

    // Names that are not exact keys, including case variants, an unknown name, a trailing space
    // and a null string, must come back unchanged even with the translator active.
    void otherNamesShowThemselves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("capital P") << QStringLiteral("Pos");
        QTest::newRow("all capitals") << QStringLiteral("HEIGHT");
        QTest::newRow("not a key") << QStringLiteral("SideCount");
        QTest::newRow("trailing space") << QStringLiteral("text ");
        // A null QString compares equal to an empty one, so this row only needs the empty value
        // echoed back.
        QTest::newRow("empty") << QString();
    }

    void otherNamesShowThemselves()
    {
        QFETCH(QString, name);
        installChinese();
        QCOMPARE(translatedPropertyName(name), name);
    }

    // The translator is installed before any property is created, so every row lookup below uses
    // translated names.
    void rowsShowDisplayNameValueAndTips()
    {
        installChinese();
        QtVariantPropertyManager manager;
        QtTreePropertyBrowser browser;
        auto *view = browser.findChild<QtPropertyEditorView *>();
        QVERIFY(view);

        // A QPointF property gets two child properties, X and Y, which appear as child rows.
        QtVariantProperty *pos = manager.addProperty(QMetaType::QPointF, QStringLiteral("pos"));
        pos->setValue(QPointF(25, 12.5));
        QtVariantProperty *height = manager.addProperty(QMetaType::Double, QStringLiteral("height"));
        QtVariantProperty *barHeight = manager.addProperty(QMetaType::Double, QStringLiteral("Height"));
        barHeight->setDescriptionToolTip(QStringLiteral("bar height in mm"));
        QtVariantProperty *sides = manager.addProperty(QMetaType::Int, QStringLiteral("SideCount"));
        for (QtProperty *property : { static_cast<QtProperty *>(pos), static_cast<QtProperty *>(height),
                                      static_cast<QtProperty *>(barHeight), static_cast<QtProperty *>(sides) })
            browser.addProperty(property);

        QTreeWidgetItem *posRow = rowOf(view, QString::fromUtf8("位置"));
        QVERIFY(posRow);
        // The value column shows each coordinate with two decimals: 25 becomes 25.00 and 12.5
        // becomes 12.50.
        QCOMPARE(posRow->text(1), QStringLiteral("(25.00, 12.50)"));
        // With no description set, the name column's tooltip falls back to the raw key instead of
        // the translated name.
        QCOMPARE(posRow->toolTip(0), QStringLiteral("pos"));
        QCOMPARE(posRow->childCount(), 2);
        QCOMPARE(posRow->child(0)->text(0), QString::fromUtf8("水平"));
        QCOMPARE(posRow->child(1)->text(0), QString::fromUtf8("垂直"));
        // Rows that have children start out expanded.
        QVERIFY(posRow->isExpanded());

        // The keys height and Height become two separate rows with different names, and rowOf's
        // exactly-one rule confirms that neither name is duplicated.
        QVERIFY(rowOf(view, QString::fromUtf8("高")));
        QTreeWidgetItem *barRow = rowOf(view, QString::fromUtf8("高度"));
        QVERIFY(barRow);
        // A description tooltip, when set, replaces the raw-key fallback.
        QCOMPARE(barRow->toolTip(0), QStringLiteral("bar height in mm"));
        // An untranslated key shows its raw name both as the row text and as the tooltip.
        QCOMPARE(rowOf(view, QStringLiteral("SideCount"))->toolTip(0), QStringLiteral("SideCount"));

        // A rename or a new value redraws the row.
        sides->setPropertyName(QStringLiteral("text"));
        sides->setValue(5);
        // After the rename to the key text, the same row is found under its translated name, with
        // the new integer shown plainly as 5.
        QTreeWidgetItem *renamed = rowOf(view, QString::fromUtf8("文本"));
        QVERIFY(renamed);
        QCOMPARE(renamed->text(1), QStringLiteral("5"));
    }

    // No translator is installed here, so the row is found under the raw key font.
    void disabledPropertiesShowDisabled()
    {
        QtVariantPropertyManager manager;
        QtTreePropertyBrowser browser;
        auto *view = browser.findChild<QtPropertyEditorView *>();
        // The QFont property brings its own child rows; child(1) is the second of them.
        QtVariantProperty *font = manager.addProperty(QMetaType::QFont, QStringLiteral("font"));
        browser.addProperty(font);
        QTreeWidgetItem *fontRow = rowOf(view, QStringLiteral("font"));
        QVERIFY(!fontRow->isDisabled());

        // Disabling the parent property also disables the child rows.
        font->setEnabled(false);
        QVERIFY(fontRow->isDisabled());
        QVERIFY(fontRow->child(0)->isDisabled());
        // Asking the browser to edit a child of a disabled property must not open an editor in the
        // value column.
        browser.editItem(browser.topLevelItem(font)->children().at(1));
        QVERIFY(!view->isPersistentEditorOpen(fontRow->child(1), 1));

        font->setEnabled(true);
        QVERIFY(!fontRow->isDisabled());
        QVERIFY(!fontRow->child(0)->isDisabled());
    }

    void viewIsSizedForTouch()
    {
        QtVariantPropertyManager manager;
        QtTreePropertyBrowser browser;
        // Fixed size so that the eleven rows added below, at 95 pixels each (1045 in total),
        // cannot fit in 300 and must bring up the vertical scroll bar.
        browser.resize(400, 300);
        QtVariantProperty *row = manager.addProperty(QMetaType::Double, QStringLiteral("angle"));
        browser.addProperty(row);
        browser.show();
        // Widths and visibility are only meaningful once the window is actually shown on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&browser));

        auto *view = browser.findChild<QtPropertyEditorView *>();
        // Checks for the exact class name, which a subclass would not match.
        QCOMPARE(view->metaObject()->className(), "QtPropertyEditorView");
        QCOMPARE(view->styleSheet(), QStringLiteral("QtPropertyEditorView::item{height:75px;}"));
        // Minimum and maximum are both 200, so the scroll bar's width is fixed.
        QCOMPARE(view->verticalScrollBar()->minimumWidth(), 200);
        QCOMPARE(view->verticalScrollBar()->maximumWidth(), 200);
        for (int i = 0; i < 10; ++i)
            browser.addProperty(manager.addProperty(QMetaType::Int, QString::number(i)));
        // Polls because the scroll bar appears only after layout runs, giving up after
        // MkTestWait::LongMs.
        QTRY_VERIFY_WITH_TIMEOUT(view->verticalScrollBar()->isVisible(), MkTestWait::LongMs);
        QCOMPARE(view->verticalScrollBar()->width(), 200);

        // Qt's own hint is 75 high by the style sheet; the delegate adds 3 x 20.
        const QModelIndex index = view->model()->index(0, 0);
        // The option is taken from the view so that the style sheet's item height also applies to
        // the plain delegate's hint.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        // A stock delegate gives the baseline hint that the browser's delegate is compared
        // against.
        QStyledItemDelegate plain;
        const QSize styled = plain.sizeHint(option, index);
        QCOMPARE(styled.height(), 75);
        QVERIFY(qobject_cast<QtPropertyEditorDelegate *>(view->itemDelegate()));
        // The browser's delegate adds 3 to the width and 20 to the height of the styled hint.
        QCOMPARE(view->itemDelegate()->sizeHint(option, index), styled + QSize(3, 20));
        // The real row height is 75 plus 20, which gives 95.
        QCOMPARE(view->visualRect(index).height(), 95);
    }

    void browserFollowsTheManager()
    {
        QtVariantPropertyManager manager;
        QtTreePropertyBrowser browser;
        // Before any change, the browser reports the view's own indentation.
        QCOMPARE(browser.indentation(), browser.findChild<QtPropertyEditorView *>()->indentation());
        browser.setIndentation(10);
        QCOMPARE(browser.indentation(), 10);

        QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("fillParam"));
        QtVariantProperty *angle = manager.addProperty(QMetaType::Double, QStringLiteral("angle"));
        // The first add returns a browser item; adding the same top-level property again returns
        // null.
        QtBrowserItem *groupItem = browser.addProperty(group);
        QVERIFY(groupItem);
        QVERIFY(!browser.addProperty(group));
        QCOMPARE(browser.topLevelItem(group), groupItem);

        // Adding a sub-property on the property itself creates the child browser item without any
        // call on the browser.
        group->addSubProperty(angle);
        QCOMPARE(groupItem->children().size(), 1);
        QCOMPARE(groupItem->children().first()->property(), angle);
        QCOMPARE(groupItem->children().first()->parent(), groupItem);
        QCOMPARE(browser.items(angle).size(), 1);

        // Inserting after null puts angle first among the top-level properties, so angle now has
        // two items: its new top-level one and its child under the group.
        browser.insertProperty(angle, nullptr);
        QCOMPARE(browser.properties(), (QList<QtProperty *>{ angle, group }));
        QCOMPARE(browser.items(angle).size(), 2);

        // Removing the sub-property drops only the child item; the top-level angle item stays
        // until the property is deleted.
        group->removeSubProperty(angle);
        QVERIFY(groupItem->children().isEmpty());
        // Deleting the property removes its remaining top-level item from the browser.
        delete angle;
        QCOMPARE(browser.properties(), QList<QtProperty *>{ group });

        // clear empties the browser, but the group property still belongs to the manager.
        browser.clear();
        QVERIFY(browser.properties().isEmpty());
        QVERIFY(browser.topLevelItems().isEmpty());
        QCOMPARE(manager.properties(), QSet<QtProperty *>{ group });
    }
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_QtTreePropertyBrowser)
#include "tst_QtTreePropertyBrowser.moc"
