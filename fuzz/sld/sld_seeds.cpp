// Writes documents like those the shape-manager tests save, as seeds for
// fuzz_sld, into the folder given as argument.
#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkSeedSources.h"
#include "MkSldFuzzSetup.h"
#include "MkStringSource.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
bool write(const QString &path, MkShapeManager &manager)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    manager.getShapeLines();
    manager.save(out);
    return out.status() == QDataStream::Ok;
}

void addEveryBasicShape(MkShapeManager &manager)
{
    const ShapeType types[] = {ShapeType::Rect, ShapeType::Ellipse, ShapeType::Polygon,
                               ShapeType::Line, ShapeType::TDOT};
    int x = 0;
    for (ShapeType type : types) {
        MkAbstractGraphicsItem *item = manager.addShape(type, QRectF(x += 40, 10, 10, 10));
        item->setPenId(x / 40 + 1);
        item->setTransformParam(QTransform().rotate(10.0 * x / 40).scale(1.2, 0.8));
        MkFillParam fill;
        fill.fillType = (x / 40) % 3;
        fill.spac = 1.5;
        fill.angle = 45;
        item->setFillParam(fill);
    }
    if (auto *polygon = dynamic_cast<MkGraphicsPolygonItem *>(manager.scene()->getItemById(2)))
        polygon->setSideCount(6);
}

void addVariableText(MkShapeManager &manager)
{
    auto *text = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
    if (!text)
        return;
    text->setFixedText(QStringLiteral("Fixed"));
    text->setEnableVariantText(true);
    auto *lot = new MkStringSource();
    lot->setText(QStringLiteral("Lot-"));
    auto *serial = new MkSerialNumberSource();
    serial->setBegin(5);
    serial->setEnd(500);
    text->getVariantText()->addSource(lot);
    text->getVariantText()->addSource(serial);
    text->getVariantText()->updateSrcList();
    text->getVariantText()->update();
    text->fromVariantTextSetText();
    MkRoundingParam arc;
    arc.isEnableRounding = true;
    text->setRoundingParam(arc);

    auto *shape = dynamic_cast<MkTextShapeBase *>(text->getShapeBase());
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    table->newItem(shape);
    auto *shared = new MkStringSource();
    shared->setText(QStringLiteral("shared"));
    table->getVariantText(shape)->addSource(shared);
}
}

// A text drawing on every kind of source.
void addEverySource(MkShapeManager &manager, const QDir &files)
{
    auto *text = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
    if (!text)
        return;
    text->setEnableVariantText(true);
    addEverySourceKind(*text->getVariantText(), files);
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QApplication *app = mkSldFuzzApplication();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    {
        MkShapeManager manager;
        ok = write(folder.filePath("seed-empty.sld"), manager) && ok;
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        ok = write(folder.filePath("seed-rect.sld"), manager) && ok;
        manager.clear();
        addEveryBasicShape(manager);
        ok = write(folder.filePath("seed-basic.sld"), manager) && ok;
        manager.clear();
        addVariableText(manager);
        ok = write(folder.filePath("seed-text.sld"), manager) && ok;
        addEveryBasicShape(manager);
        ok = write(folder.filePath("seed-all.sld"), manager) && ok;
        manager.clear();
        QTemporaryDir files;
        addEverySource(manager, QDir(files.path()));
        ok = write(folder.filePath("seed-sources.sld"), manager) && ok;
        manager.clear();
    }
    delete app;
    return ok ? 0 : 1;
}

// Qt's offscreen platform keeps a few objects until the process ends.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
