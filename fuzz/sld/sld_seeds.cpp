// Writes documents like those the shape-manager tests save, as seeds for
// fuzz_sld, into the folder given as argument.
#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkPixmap.h"
#include "MkPixmapFactory.h"
#include "MkProductionLabel.h"
#include "MkReferenceJob.h"
#include "MkSeedSources.h"
#include "MkSerialNumberSource.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkSldFuzzSetup.h"
#include "MkStringSource.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace {
// The lines are built before the save, so each seed holds the document as it is after drawing
// once. This returns false if the file cannot be opened or the stream reports an error.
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

// Shape k, counting from 1, gets x = 40k, pen k + 1, a rotation of 10k degrees and fill type k %
// 3. For the five types that gives pens 2 to 6 and fill types 1, 2, 0, 1, 2.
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
    // This does nothing unless the item with id 2 is a polygon.
    if (auto *polygon = dynamic_cast<MkGraphicsPolygonItem *>(manager.scene()->getItemById(2)))
        polygon->setSideCount(6);
}

// The text gets its own sources, "Lot-" and a serial counting from 5 to 500, whose text is taken
// once they are updated. A third source is added to the variant text manager's entry for the same
// shape. If addShape gives no text item, nothing more is added.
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

// Images in each display format, turned and mirrored, and one without a
// picture.
void addImages(MkShapeManager &manager)
{
    // The picture is transparent except for two overlapping rectangles, the second one half
    // transparent, so both the alpha and the gray levels carry data.
    QImage picture(16, 12, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.fillRect(2, 2, 8, 6, Qt::black);
        painter.fillRect(6, 4, 10, 8, QColor(90, 160, 40, 128));
    }
    for (int format = MkPixmap::Gray; format <= MkPixmap::Source; ++format) {
        // The factory is given the picture again before each image is added.
        MkPixmapFactory::getInstance()->setPixmap(QPixmap::fromImage(picture), picture.rect());
        auto *image = static_cast<MkPixmap *>(manager.addShape(ShapeType::Pixmap, QRectF(format * 30, 60, 10, 10)));
        image->setFormat(format);
        // Format f is rotated 15f degrees; format 1 is also mirrored by the negative horizontal
        // scale.
        image->setTransformParam(QTransform().rotate(15.0 * format).scale(format == 1 ? -1 : 1, 1.5));
    }
    // This image is added after the loop, with no new call to setPixmap.
    manager.addShape(ShapeType::Pixmap, QRectF(100, 60, 10, 10));
}

// A barcode of the symbology, reversed or without text for some.
void addBarCode(MkShapeManager &manager, int type)
{
    // texts is indexed by type, so type must lie within its eight entries. Types 1, 4 and 7 are
    // reversed, and only even types show their text.
    const char *texts[] = {"Z540-1", "LOT 42", "Lot 42 b", "20260042", "Z540-39", "Z540-93", "590123412345", "Z540 PDF417"};
    auto *code = static_cast<MkGraphicsBarCodeItem *>(manager.addShape(ShapeType::BarCode, QRectF(0, 90, 10, 10)));
    code->setFixedText(QString::fromLatin1(texts[type]));
    MkBarCodeParam param = code->BarCodeParam();
    param.type = type;
    param.reverse = type % 3 == 1;
    param.displayText = type % 2 == 0;
    param.height = 4;
    code->setBarCodeParam(param);
    // Coarse hatch keeps the fuzzer quick; the first keeps the default.
    if (type > 0) {
        MkFillParam fill = code->getFillParam();
        fill.spac = 0.5;
        code->setFillParam(fill);
    }
}

// A barcode on a serial number.
void addSerialBarCode(MkShapeManager &manager)
{
    // The barcode's text is "SN" followed by a serial number running from 41 to 9999, taken once
    // the sources are updated.
    auto *serial = static_cast<MkGraphicsBarCodeItem *>(manager.addShape(ShapeType::BarCode, QRectF(0, 130, 10, 10)));
    serial->setEnableVariantText(true);
    auto *lot = new MkStringSource();
    lot->setText(QStringLiteral("SN"));
    auto *number = new MkSerialNumberSource();
    number->setBegin(41);
    number->setEnd(9999);
    serial->getVariantText()->addSource(lot);
    serial->getVariantText()->addSource(number);
    serial->getVariantText()->update();
    serial->fromVariantTextSetText();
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
        // The same manager writes the seeds one after another. Each write runs before the &&, so a
        // failed seed does not stop the ones that follow.
        ok = write(folder.filePath("seed-empty.sld"), manager) && ok;
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        ok = write(folder.filePath("seed-rect.sld"), manager) && ok;
        manager.clear();
        addEveryBasicShape(manager);
        ok = write(folder.filePath("seed-basic.sld"), manager) && ok;
        manager.clear();
        addVariableText(manager);
        ok = write(folder.filePath("seed-text.sld"), manager) && ok;
        // The basic shapes are added without a clear, so seed-all holds the variable text and the
        // five shapes together.
        addEveryBasicShape(manager);
        ok = write(folder.filePath("seed-all.sld"), manager) && ok;
        manager.clear();
        // The temporary folder holds lines.txt for the text source and lasts until the end of this
        // block, after the sources seed is written.
        QTemporaryDir files;
        addEverySource(manager, QDir(files.path()));
        ok = write(folder.filePath("seed-sources.sld"), manager) && ok;
        manager.clear();
        addImages(manager);
        ok = write(folder.filePath("seed-images.sld"), manager) && ok;
        manager.clear();
        // One document per symbology, cleared after each write so that every seed holds a single
        // barcode.
        for (int type = Code128Auto; type <= Pdf417; ++type) {
            addBarCode(manager, type);
            ok = write(folder.filePath(QStringLiteral("seed-barcode-%1.sld").arg(type)), manager) && ok;
            manager.clear();
        }
        addSerialBarCode(manager);
        addImages(manager);
        ok = write(folder.filePath("seed-barcode-serial-images.sld"), manager) && ok;
        manager.clear();
    }
    // The jobs the marking tests measure, the largest documents.
    {
        MkProductionLabel label;
        // build must succeed before the document is written; a failed build still clears ok.
        ok = label.build() && write(folder.filePath("seed-production-label.sld"), *label.document()) && ok;
    }
    {
        MkReferenceJob job;
        ok = job.build() && write(folder.filePath("seed-reference-job.sld"), *job.document()) && ok;
        // The job with one of its ellipses copied as an array: near 1 MB.
        MkShapeManager *document = job.document();
        // A null document gives an empty list. If no ellipse is found, the array seed is not
        // written and ok is unchanged.
        const QList<QGraphicsItem *> items = document ? document->scene()->items() : QList<QGraphicsItem *>();
        for (QGraphicsItem *item : items) {
            auto *shape = dynamic_cast<MkAbstractGraphicsItem *>(item);
            if (shape && shape->getShapeType() == ShapeType::Ellipse) {
                shape->setSelected(true);
                // Only the first ellipse found is selected and copied, and the loop stops after
                // its seed is written.
                document->addMatrix(60, 60, 0.5, 0.5);
                ok = write(folder.filePath("seed-reference-job-array.sld"), *document) && ok;
                break;
            }
        }
    }
    // The application is deleted only after every manager and job has gone out of scope.
    delete app;
    return ok ? 0 : 1;
}
