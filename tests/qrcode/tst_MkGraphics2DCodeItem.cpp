/*
 * Tests MkGraphics2DCodeItem, the scene item for a 2D code, together with its MkShape2DCode shape,
 * its factory registration, and saving and loading through MkShapeManager. The item forwards its
 * text and its Mk2DCodeParam record to the shape. The shape rebuilds its code path at the next
 * paint, or at once when a record is set, and isUpdate reports whether a rebuild is still pending.
 * Documents go through save into a QDataStream and come back through load. The damage tests expect
 * load to refuse bad records quickly and leave the manager empty. initTestCase registers the
 * QRCode and Rect factories that create and load depend on.
 */
#include "Mk2DCodeItemFactory.h"
#include "MkDrawEngineLib.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkRectItemFactory.h"
#include "MkSerialNumberSource.h"
#include "MkShape2DCode.h"
#include "MkShapeManager.h"
#include "MkThreadCpuTimer.h"
#include "MkVariantText.h"

#include <QDataStream>
#include <QtTest>

#include <memory>

namespace {

MkShape2DCode *shapeOf(MkAbstractGraphicsItem *item)
{
    // The cast gives nullptr when the item's shape is not a 2D-code shape.
    return dynamic_cast<MkShape2DCode *>(item->getShapeBase());
}

QList<MkGraphics2DCodeItem *> codeItems(MkShapeManager &manager)
{
    QList<MkGraphics2DCodeItem *> items;
    // Scene items come in ascending stacking order and are filtered down to code items.
    const QList<QGraphicsItem *> all = manager.scene()->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : all)
        if (auto *code = dynamic_cast<MkGraphics2DCodeItem *>(item))
            items << code;
    return items;
}

} // namespace

class tst_MkGraphics2DCodeItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void newItemHoldsTextAndNoHatch();
    void factoryIsRegisteredUnderQRCode();
    void parameterPropertyReadsAndWritesTheShape();
    void pointsAndLinesSwitchTheHatchOff();
    void unchangedTextIsIgnoredAnEmptyOneLeavesNoCode();
    void aFileWithAnEmptiedTextShowsNoCode();
    void scaleKeepsTheAspectRatio_data();
    void scaleKeepsTheAspectRatio();
    void scaleRefitsTheSelectionFrame();
    void copyTakesTheOtherCode();
    void documentRoundTrip();
    void largestCodesReopen_data();
    void largestCodesReopen();
    void aTextThatCannotBeEncodedLeavesNoSymbol();
    void damagedRecordIsRefused_data();
    void damagedRecordIsRefused();
    void variableTextFeedsTheCode();
};

void tst_MkGraphics2DCodeItem::initTestCase()
{
    qRegisterMetaType<Mk2DCodeParam>("Mk2DCodeParam");
    // Registering QRCode must succeed. The Rect factory serves the tests that mix shapes or copy
    // across types, and its result is not checked.
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::QRCode), Mk2DCodeItemFactory::getInstance()));
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), MkRectItemFactory::getInstance());
}

void tst_MkGraphics2DCodeItem::newItemHoldsTextAndNoHatch()
{
    MkGraphics2DCodeItem item;
    QVERIFY(item.Get2DCodeParam() == Mk2DCodeParam());
    // A new item starts with the fixed text "text", no hatch fill, and a default record.
    QCOMPARE(item.text(), QStringLiteral("text"));
    QCOMPARE(item.getFixedText(), QStringLiteral("text"));
    QCOMPARE(item.getFillParam().fillType, int(FillType::None));
    QCOMPARE(item.type(), int(MkGraphics2DCodeItem::Type));

    MkShape2DCode *shape = shapeOf(&item);
    QVERIFY(shape);
    QCOMPARE(shape->text(), QStringLiteral("text"));
    QVERIFY(shape->getCodePath().isEmpty()); // built at the first paint
    QVERIFY(!item.boundingRect().isEmpty());
    // The default text, as a default QR Code, is 21 modules wide.
    QCOMPARE(shape->getModuleWidth(), 21);
}

void tst_MkGraphics2DCodeItem::factoryIsRegisteredUnderQRCode()
{
    QCOMPARE(QString::fromLatin1(ShapeType2String(ShapeType::QRCode)), QStringLiteral("QRCode"));
    Mk2DCodeItemFactory *factory = Mk2DCodeItemFactory::getInstance();
    // The factory is a single instance, also held in s_this.
    QCOMPARE(Mk2DCodeItemFactory::getInstance(), factory);
    QCOMPARE(Mk2DCodeItemFactory::s_this, factory);

    // A name registers once.
    QVERIFY(!MkGraphicsItemFactory::regist("QRCode", MkRectItemFactory::getInstance()));
    std::unique_ptr<MkAbstractGraphicsItem> item(MkGraphicsItemFactory::create("QRCode"));
    QVERIFY(qobject_cast<MkGraphics2DCodeItem *>(item.get()));
    std::unique_ptr<MkAbstractGraphicsItem> direct(factory->create());
    QVERIFY(qobject_cast<MkGraphics2DCodeItem *>(direct.get()));
    // Each create call makes a new item.
    QVERIFY(direct.get() != item.get());
}

void tst_MkGraphics2DCodeItem::parameterPropertyReadsAndWritesTheShape()
{
    MkGraphics2DCodeItem item;
    const QMetaObject &meta = MkGraphics2DCodeItem::staticMetaObject;
    QCOMPARE(meta.className(), "MkGraphics2DCodeItem");
    QCOMPARE(meta.superClass(), &MkAbstractGraphicsItem::staticMetaObject);
    const QMetaProperty property = meta.property(meta.indexOfProperty("TwoDCodeParam"));
    QVERIFY(property.isValid());
    QCOMPARE(property.userType(), QMetaType::type("Mk2DCodeParam"));
    // The record is readable, writable, stored and designable, and it has no notify signal.
    QVERIFY(property.isReadable() && property.isWritable() && property.isStored() && property.isDesignable());
    QVERIFY(!property.hasNotifySignal());

    Mk2DCodeParam param;
    param.type = 1;
    param.mode = 1;
    param.reversal = true;
    QVERIFY(item.setProperty("TwoDCodeParam", QVariant::fromValue(param)));
    QVERIFY(item.property("TwoDCodeParam").value<Mk2DCodeParam>() == param);
    QVERIFY(shapeOf(&item)->Get2DCodeParam() == param);
    // Rebuilt before the call returned.
    QCOMPARE(shapeOf(&item)->getModuleWidth(), 12);
    // No rebuild is left pending, because setting the record already rebuilt the code.
    QVERIFY(!shapeOf(&item)->isUpdate());

    // An earlier record restores the earlier code (undo).
    const QPainterPath built = shapeOf(&item)->getCodePath();
    item.Set2DCodeParam(Mk2DCodeParam());
    item.Set2DCodeParam(param);
    // Returning to the earlier record gives back the same code path.
    QCOMPARE(shapeOf(&item)->getCodePath(), built);
}

void tst_MkGraphics2DCodeItem::pointsAndLinesSwitchTheHatchOff()
{
    // Modes 3 and 4 force the fill type to None but keep the spacing. Switching back to mode 0
    // does not bring the hatch back.
    for (int mode : {3, 4}) {
        MkGraphics2DCodeItem item;
        MkFillParam fill = item.getFillParam();
        fill.fillType = int(FillType::Line);
        fill.spac = 0.5;
        item.setFillParam(fill);

        Mk2DCodeParam param;
        param.mode = mode;
        item.Set2DCodeParam(param);
        QCOMPARE(item.getFillParam().fillType, int(FillType::None));
        QCOMPARE(item.getFillParam().spac, 0.5);

        param.mode = 0;
        item.Set2DCodeParam(param);
        QCOMPARE(item.getFillParam().fillType, int(FillType::None));
    }

    // The outline is hatched by its fill parameters.
    MkGraphics2DCodeItem item;
    MkFillParam fill = item.getFillParam();
    fill.fillType = int(FillType::Line);
    fill.spac = 0.2;
    item.setFillParam(fill);
    item.Set2DCodeParam(Mk2DCodeParam());
    // For the outline mode, setting the record rebuilds the fill lines from the item's fill
    // parameters.
    QVERIFY(!shapeOf(&item)->getFillLines().isEmpty());
}

// The text item and shape already hold is ignored; an empty one is taken,
// and leaves no code rather than the one before.
void tst_MkGraphics2DCodeItem::unchangedTextIsIgnoredAnEmptyOneLeavesNoCode()
{
    MkGraphics2DCodeItem item;
    MkShape2DCode *shape = shapeOf(&item);
    // Painting first clears the pending rebuild, so the checks below can tell whether a text sets
    // it again.
    shape->paint();
    QVERIFY(!shape->isUpdate());

    item.setText(QStringLiteral("text"));
    QVERIFY(!shape->isUpdate());
    QCOMPARE(item.text(), QStringLiteral("text"));

    item.setText(QStringLiteral("ABC"));
    QVERIFY(shape->isUpdate());
    QCOMPARE(item.text(), QStringLiteral("ABC"));
    QCOMPARE(shape->text(), QStringLiteral("ABC"));
    shape->paint();
    QVERIFY(!shape->getCodePath().isEmpty());

    item.setText(QString());
    QCOMPARE(item.text(), QString());
    QCOMPARE(shape->text(), QString());
    // The expected messages are registered before the paint that logs them; the test fails if they
    // do not appear.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^2D code not encoded")));
    shape->paint();
    QVERIFY(shape->getCodePath().isEmpty());
    // encodeError holds the reason no code was built.
    QCOMPARE(item.encodeError(), QStringLiteral("there is no text"));
}

// A file written while an emptied fixed text was kept beside the old code:
// the code shows that text, none, and marks nothing.
void tst_MkGraphics2DCodeItem::aFileWithAnEmptiedTextShowsNoCode()
{
    QByteArray document;
    {
        MkShapeManager manager;
        // The rectangle passed here is not what sets the code's size; the shape builds the path
        // from its text.
        auto *item = qobject_cast<MkGraphics2DCodeItem *>(manager.addShape(ShapeType::QRCode, QRectF(0, 0, 10, 10)));
        QVERIFY(item);
        item->setFixedText(QStringLiteral("OLD1"));
        shapeOf(item)->paint();
        // What the editor stored then: the field emptied, the code kept.
        shapeOf(item)->setFixedText(QString());
        QCOMPARE(shapeOf(item)->text(), QStringLiteral("OLD1"));
        QDataStream out(&document, QIODevice::WriteOnly);
        // The saved record thus holds an empty fixed text next to the text OLD1.
        manager.save(out);
    }
    MkShapeManager manager;
    QDataStream in(document);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^2D code not encoded")));
    QVERIFY(manager.load(in));
    const QList<MkGraphics2DCodeItem *> items = codeItems(manager);
    QCOMPARE(items.size(), 1);
    // Loading takes the empty fixed text over the stored code text, so the item comes back with no
    // text, no path and an empty outline.
    QCOMPARE(items.first()->getFixedText(), QString());
    QCOMPARE(items.first()->text(), QString());
    QVERIFY(shapeOf(items.first())->getCodePath().isEmpty());
    QVERIFY(manager.getShapeLines().objects.first().outline.isEmpty());
}

void tst_MkGraphics2DCodeItem::scaleKeepsTheAspectRatio_data()
{
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("m11");
    QTest::addColumn<double>("m22");
    // Each row follows one rule: both axes take the larger magnitude, and each keeps its own sign.
    // For example, 2 and 1 give 2 and 2, while -1 and 1 give -1 and 1.
    QTest::newRow("wider") << 2.0 << 1.0 << 2.0 << 2.0;
    QTest::newRow("taller") << 1.0 << 3.0 << 3.0 << 3.0;
    QTest::newRow("mirrored") << -1.0 << 1.0 << -1.0 << 1.0;
    QTest::newRow("uniform") << 1.5 << 1.5 << 1.5 << 1.5;
    QTest::newRow("unchanged") << 1.0 << 1.0 << 1.0 << 1.0;
}

void tst_MkGraphics2DCodeItem::scaleKeepsTheAspectRatio()
{
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(double, m11);
    QFETCH(double, m22);

    MkGraphics2DCodeItem item;
    item.scale(sx, sy);
    // The check reads the item's transform, not its bounding rectangle.
    QCOMPARE(item.getTransformParam().m11(), m11);
    QCOMPARE(item.getTransformParam().m22(), m22);
}

void tst_MkGraphics2DCodeItem::scaleRefitsTheSelectionFrame()
{
    MkGraphicsScene scene;
    auto *item = new MkGraphics2DCodeItem;
    scene.addItem(item);
    auto *frame = new MkGraphicsResizeItem(QRectF());
    scene.addItem(frame);
    frame->setSelectItem({item});
    item->setResizeItem(frame);

    // While the frame resizes its children it does not follow them; the code
    // refits it anyway, since it may not take the size it was given.
    frame->setEnableResizeFromChild(false);
    // The frame must end up as large as the item's scene rectangle, and the resize-from-child flag
    // must keep its value either way.
    item->scale(2.0, 1.0);
    QCOMPARE(frame->rect().size(), item->mapRectToScene(item->boundingRect()).size());
    QVERIFY(!frame->isEnableResizeFromChild());

    frame->setEnableResizeFromChild(true);
    item->scale(1.0, 0.5);
    QCOMPARE(frame->rect().size(), item->mapRectToScene(item->boundingRect()).size());
    QVERIFY(frame->isEnableResizeFromChild());
}

void tst_MkGraphics2DCodeItem::copyTakesTheOtherCode()
{
    MkGraphics2DCodeItem source;
    source.setText(QStringLiteral("copied text"));
    Mk2DCodeParam param;
    param.type = 3;
    param.mode = 1;
    source.Set2DCodeParam(param);

    MkGraphics2DCodeItem target;
    // The target's id is set before the copy, to check that copy keeps it.
    target.getShapeBase()->setId(12);
    // copy takes the text, the record and the built path, while the target keeps its own separate
    // shape.
    target.copy(&source);
    QCOMPARE(target.getShapeBase()->getId(), 12);
    QCOMPARE(target.text(), QStringLiteral("copied text"));
    QVERIFY(target.Get2DCodeParam() == param);
    QVERIFY(!shapeOf(&target)->isUpdate());
    QCOMPARE(shapeOf(&target)->getCodePath(), shapeOf(&source)->getCodePath());
    QVERIFY(shapeOf(&target) != shapeOf(&source));

    // Another kind of item is refused.
    std::unique_ptr<MkAbstractGraphicsItem> rect(MkGraphicsItemFactory::create("Rect"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another type")));
    // The warning is expected, and the target keeps its text.
    target.copy(rect.get());
    QCOMPARE(target.text(), QStringLiteral("copied text"));
}

void tst_MkGraphics2DCodeItem::documentRoundTrip()
{
    QByteArray document;
    Mk2DCodeParam param;
    param.type = 1;
    param.mode = 2;
    param.del = 2;
    param.ratio = 0.8;
    QPainterPath savedPath;
    {
        MkShapeManager manager;
        // Rectangles before and after the code item check that load consumes exactly the code
        // item's record. The code item is expected back with id 1.
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        auto *item = qobject_cast<MkGraphics2DCodeItem *>(manager.addShape(ShapeType::QRCode, QRectF(0, 0, 10, 10)));
        QVERIFY(item);
        QCOMPARE(item->getShapeType(), ShapeType::QRCode);
        item->setText(QStringLiteral(u"文档 Z540"));
        item->Set2DCodeParam(param);
        item->setPos(12.0, 34.0);
        item->setPenId(5);
        savedPath = shapeOf(item)->getCodePath();
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));

        QDataStream out(&document, QIODevice::WriteOnly);
        manager.save(out);
    }

    MkShapeManager manager;
    QDataStream in(document);
    QVERIFY(manager.load(in));
    // Load must leave the stream in good order and at its end, having read exactly what save
    // wrote.
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(manager.getShapeList().size(), 3);

    const QList<MkGraphics2DCodeItem *> items = codeItems(manager);
    QCOMPARE(items.size(), 1);
    MkGraphics2DCodeItem *loaded = items.first();
    QCOMPARE(loaded->getShapeType(), ShapeType::QRCode);
    QCOMPARE(loaded->pos(), QPointF(12.0, 34.0));
    QCOMPARE(loaded->getPenId(), 5);
    QCOMPARE(loaded->getShapeBase()->getId(), 1);
    QCOMPARE(loaded->text(), QStringLiteral(u"文档 Z540"));
    QVERIFY(loaded->Get2DCodeParam() == param);
    // This text as a Data Matrix is 16 modules wide.
    QCOMPARE(shapeOf(loaded)->getModuleWidth(), 16);
    QCOMPARE(shapeOf(loaded)->getCodePath(), savedPath);
    // The path comes back equal to the saved one, with no rebuild pending.
    QVERIFY(!shapeOf(loaded)->isUpdate());
}

void tst_MkGraphics2DCodeItem::largestCodesReopen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("length");
    QTest::newRow("QR Code, 2000 digits") << 0 << 2000;
    QTest::newRow("Data Matrix, 1500 digits") << 1 << 1500;
    QTest::newRow("Aztec Code, 1500 digits") << 3 << 1500;
    QTest::newRow("Han Xin Code, 2000 digits") << 4 << 2000;
}

// The largest codes, 50 mm wide and filled at the finest spacing the fill
// editor offers, save and reopen with the same code and hatch.
void tst_MkGraphics2DCodeItem::largestCodesReopen()
{
    QFETCH(int, type);
    QFETCH(int, length);
    QString digits;
    // (i * 7) % 10 cycles through 0 7 4 1 8 5 2 9 6 3, so the digits are not one long repeated
    // run.
    for (int i = 0; i < length; ++i)
        digits += QChar(u'0' + (i * 7) % 10);

    QByteArray document;
    QPainterPath savedPath;
    int savedFillLines = 0;
    {
        MkShapeManager manager;
        auto *item = qobject_cast<MkGraphics2DCodeItem *>(manager.addShape(ShapeType::QRCode, QRectF(0, 0, 10, 10)));
        QVERIFY(item);
        item->setText(digits);
        Mk2DCodeParam param;
        param.type = type;
        item->Set2DCodeParam(param);
        // Scaling the 10-unit symbol five times gives the 50 mm width.
        item->setTransformParam(QTransform::fromScale(5, 5));
        MkFillParam fill = item->getFillParam();
        fill.fillType = int(FillType::Line);
        fill.spac = 0.01;
        item->setFillParam(fill);
        // setUpdate(1) forces the paint to rebuild the path and hatch under the new text,
        // transform and fill.
        item->getShapeBase()->setUpdate(1);
        item->getShapeBase()->paint();
        QVERIFY(item->encodeError().isEmpty());
        QVERIFY(shapeOf(item)->getModuleWidth() > 60);
        // The shape must have made the fill rather than declined it at this spacing.
        QVERIFY(!item->getShapeBase()->isFillDeclined());
        savedPath = shapeOf(item)->getCodePath();
        savedFillLines = item->getShapeBase()->getFillLines().size();
        QVERIFY(savedFillLines > 0);
        QDataStream out(&document, QIODevice::WriteOnly);
        manager.save(out);
    }

    MkShapeManager manager;
    QDataStream in(document);
    QVERIFY(manager.load(in));
    const QList<MkGraphics2DCodeItem *> items = codeItems(manager);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->text(), digits);
    QCOMPARE(shapeOf(items.first())->getCodePath(), savedPath);
    // After loading, a paint rebuilds the hatch, which must have as many lines as before.
    items.first()->getShapeBase()->paint();
    QCOMPARE(items.first()->getShapeBase()->getFillLines().size(), savedFillLines);
}

void tst_MkGraphics2DCodeItem::aTextThatCannotBeEncodedLeavesNoSymbol()
{
    MkShapeManager manager;
    auto *item = qobject_cast<MkGraphics2DCodeItem *>(manager.addShape(ShapeType::QRCode, QRectF(0, 0, 10, 10)));
    QVERIFY(item);
    // 8000 letters are more than the code can hold, so encoding fails and encodeError is set.
    item->setText(QString(8000, QLatin1Char('x')));
    item->getShapeBase()->paint();
    QVERIFY(!item->encodeError().isEmpty());
    // The object is still listed for marking, but with no outline and no fill lines.
    const MkMarkGraph graph = manager.getShapeLines();
    QCOMPARE(graph.objects.size(), 1);
    QVERIFY(graph.objects.first().outline.isEmpty());
    QVERIFY(graph.objects.first().fillLines.isEmpty());
}

void tst_MkGraphics2DCodeItem::damagedRecordIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("huge multiples") << "multiples";
    QTest::newRow("ratio not a number") << "ratio";
    QTest::newRow("path count beyond the stream") << "path";
    QTest::newRow("record cut short") << "cut";
}

void tst_MkGraphics2DCodeItem::damagedRecordIsRefused()
{
    QFETCH(QString, damage);

    const QString text = QStringLiteral("DAMAGE-ME");
    QByteArray document;
    {
        MkShapeManager manager;
        auto *item = qobject_cast<MkGraphics2DCodeItem *>(manager.addShape(ShapeType::QRCode, QRectF(0, 0, 10, 10)));
        item->setText(text);
        item->Set2DCodeParam(Mk2DCodeParam());
        QDataStream out(&document, QIODevice::WriteOnly);
        manager.save(out);
    }
    // The record ends with ... ratio, reversal, type, version, xMultiple, yMultiple.
    const int yMultipleAt = document.size() - 4;
    const int xMultipleAt = document.size() - 8;
    // The ratio, a double, starts 8 + 4 + 4 + 1 + 8 = 25 bytes before the end, past the two
    // multiples, version, type and the one-byte reversal.
    const int ratioAt = document.size() - 8 - 4 - 4 - 1 - 8;
    QByteArray encodedText;
    {
        QDataStream out(&encodedText, QIODevice::WriteOnly);
        out << text;
    }
    // The path count is taken to start one byte past the end of the serialised text, found by its
    // last occurrence in the document.
    const int pathCountAt = document.lastIndexOf(encodedText) + encodedText.size() + 1;

    auto put = [&document](int at, const QByteArray &bytes) { document.replace(at, bytes.size(), bytes); };
    // Writes a value through QDataStream the same way the document stores it, so it can be pasted
    // over the original bytes.
    auto encoded = [](auto value) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << value;
        return bytes;
    };
    if (damage == QLatin1String("multiples")) {
        // Both multiples are set to 100000; load must refuse them with a warning that names the
        // multiples.
        put(xMultipleAt, encoded(qint32(100000)));
        put(yMultipleAt, encoded(qint32(100000)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("multiples")));
    } else if (damage == QLatin1String("ratio")) {
        put(ratioAt, encoded(qQNaN()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ratio")));
    } else if (damage == QLatin1String("path")) {
        // The largest qint32 path count claims far more paths than the stream holds. Load must
        // fail without working through them.
        put(pathCountAt, encoded(qint32(0x7fffffff)));
    } else {
        // Chopping 6 bytes removes yMultiple and half of xMultiple.
        document.chop(6);
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("document not loaded")));

    MkShapeManager manager;
    QDataStream in(document);
    // The timer counts this thread's CPU time, so a long loop fails the check and waiting does
    // not.
    MkThreadCpuTimer work;
    QVERIFY(!manager.load(in));
    QVERIFY(work.elapsedMs() < 2000);
    // A refused document must leave no partly loaded shape behind.
    QVERIFY(manager.getShapeList().isEmpty());
}

void tst_MkGraphics2DCodeItem::variableTextFeedsTheCode()
{
    MkGraphics2DCodeItem item;
    auto *shape = shapeOf(&item);
    MkVariantText variable;
    auto *serial = new MkSerialNumberSource;
    // The serial source counts from 100 up to 999.
    serial->setBegin(100);
    serial->setEnd(999);
    variable.addSource(serial);
    shape->cloneVariantText(&variable);
    item.setEnableVariantText(true);
    shape->paint();
    const QPainterPath before = shape->getCodePath();

    // Each mark advances the variable text on the shape.
    shape->fromVariantTextUpdateText();
    // The first advance gives the first serial number, 100, and marks the code for rebuilding.
    QCOMPARE(shape->text(), QStringLiteral("100"));
    QVERIFY(shape->isUpdate());
    shape->paint();
    QVERIFY(shape->getCodePath() != before);

    // Advanced without the item's knowledge (which took the variable text's
    // value before its first, none), the shape still returns to the fixed
    // text when the variable text is switched off.
    QCOMPARE(item.text(), QString());
    item.setEnableVariantText(false);
    // Switching the variable text off puts the fixed text back on the shape.
    QCOMPARE(shape->text(), QStringLiteral("text"));

    // As the program does it: advance, then show the value on the item.
    item.setEnableVariantText(true);
    shape->fromVariantTextUpdateText();
    // fromVariantTextSetText copies the shape's current value, here the second number 101, onto
    // the item.
    item.fromVariantTextSetText();
    QCOMPARE(item.text(), QStringLiteral("101"));
    QCOMPARE(shape->text(), QStringLiteral("101"));
    item.setEnableVariantText(false);
    // Switching off again restores the fixed text on both the item and the shape.
    QCOMPARE(item.text(), QStringLiteral("text"));
    QCOMPARE(shape->text(), QStringLiteral("text"));
}

QTEST_MAIN(tst_MkGraphics2DCodeItem)
#include "tst_MkGraphics2DCodeItem.moc"
