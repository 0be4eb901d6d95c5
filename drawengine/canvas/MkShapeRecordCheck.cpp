/*
 * Checks loaded shapes and stored shape records against fixed limits and returns a reason string,
 * or null when the shape can be built. checkShape tests, in order, the polygon side count, finite
 * geometry, transforms that are plain affine, coordinates within maxExtentMm, and finally the
 * mapped size of the shape and its fill values. checkTextRecord reads a text record, font and
 * rounding ahead in a seekable stream and seeks back, then adds checks on font size, spacing, the
 * arc and an estimate of the laid-out text. checkWritten sends text shapes through their own
 * record. checkItemRecord strips the type and position and hands the rest to checkShapeRecord,
 * which needs the record read cleanly to its last byte.
 */
#include "MkShapeRecordCheck.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDataStreamUtil.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsItemFactory.h"
#include "MkFontParam.h"
#include "MkPolygonShape.h"
#include "MkRecordsOnlyScope.h"
#include "MkRoundingParam.h"
#include "MkShapeBase.h"
#include "MkShapeText.h"
#include "MkTextRecord.h"
#include "MkTextShapeBase.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QIODevice>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Every one of the nine matrix entries must be finite; a single NaN or infinity refuses the whole
// transform.
bool isFinite(const QTransform &t)
{
    const double values[] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                             t.m23(), t.m31(), t.m32(), t.m33()};
    for (double v : values) {
        if (!qIsFinite(v))
            return false;
    }
    return true;
}

// The editor only rotates, scales, shears and moves: a stored transform
// with a perspective part, or one that moves a shape beyond any field, is
// damage.
bool isPlainAffine(const QTransform &t)
{
    // m33 must be exactly 1. For example, a move of (200000, 0) fails because 200000 is over
    // maxExtentMm.
    return t.m13() == 0 && t.m23() == 0 && t.m33() == 1
           && qAbs(t.m31()) <= MkShapeRecordCheck::maxExtentMm
           && qAbs(t.m32()) <= MkShapeRecordCheck::maxExtentMm;
}

bool isFinite(const QRectF &r)
{
    return qIsFinite(r.x()) && qIsFinite(r.y()) && qIsFinite(r.width()) && qIsFinite(r.height());
}

bool withinField(double v)
{
    return qIsFinite(v) && qAbs(v) <= MkShapeRecordCheck::maxExtentMm;
}

// The size of a square of side reach drawn through the shape's transforms.
double mappedExtent(MkShapeBase &shape, const QPointF &origin, double reach)
{
    // QTransform products apply the left operand first, so the rounding transform is applied
    // before the shape's own transform.
    const QTransform transform = shape.getRoundingTransformParam() * shape.getTransformParam();
    // mapRect gives the bounding box of the mapped square. A 10 by 10 square turned 45 degrees
    // gives a box about 14.1 wide.
    const QRectF box = transform.mapRect(QRectF(origin, QSizeF(reach, reach)));
    return qMax(box.width(), box.height());
}

const char *checkExtentAndFill(MkShapeBase &shape, double extent)
{
    // Comparisons with NaN are false, so NaN would pass the size test alone; the explicit
    // qIsFinite test catches it.
    if (!qIsFinite(extent) || extent > MkShapeRecordCheck::maxExtentMm)
        return "shape larger than any field";
    const MkFillParam fill = shape.getFillParam();
    if (!qIsFinite(fill.spac) || !qIsFinite(fill.angle))
        return "fill parameters not a number";
    return nullptr;
}

}

const char *MkShapeRecordCheck::checkShape(MkShapeBase &shape)
{
    const auto *polygon = dynamic_cast<const MkPolygonShape *>(&shape);
    if (polygon && polygon->getSideCount() > maxSideCount)
        return "polygon side count out of range";
    const QRectF rect = shape.getRect();
    if (!isFinite(rect) || !isFinite(shape.getTransformParam()) || !isFinite(shape.getRoundingTransformParam()))
        return "shape geometry not a number";
    if (!isPlainAffine(shape.getTransformParam()) || !isPlainAffine(shape.getRoundingTransformParam()))
        return "shape transform out of range";
    if (!withinField(rect.x()) || !withinField(rect.y()) || !withinField(rect.width()) || !withinField(rect.height()))
        return "shape larger than any field";
    // The square uses the larger absolute side. A 30 by -50 rect gives a reach of 50, checked as a
    // 50 square from the top-left.
    const double reach = qMax(qAbs(rect.width()), qAbs(rect.height()));
    return checkExtentAndFill(shape, mappedExtent(shape, rect.topLeft(), reach));
}

const char *MkShapeRecordCheck::checkTextRecord(QDataStream &stream)
{
    QIODevice *device = stream.device();
    // A stream with no device, a sequential device or an earlier failure cannot be read ahead and
    // put back, so it is passed with null.
    if (!device || device->isSequential() || stream.status() != QDataStream::Ok)
        return nullptr;
    const qint64 start = device->pos();
    // Read only: the real load attaches the devices and opens the files.
    MkTextRecord record;
    MkFontParam font;
    MkRoundingParam arc;
    record.read(stream);
    stream >> font >> arc;
    // The status is taken before the seek. The seek runs whether or not the read succeeded, so the
    // caller always resumes at the original position.
    const bool complete = stream.status() == QDataStream::Ok;
    device->seek(start);
    if (!complete)
        return "text record cut short";

    MkTextShapeBase &probe = record.shape();
    if (const char *why = checkShape(probe))
        return why;
    const QFont &qfont = font.font;
    // A font gives its size in pixels or in points; the other one is -1.
    const int pixels = qfont.pixelSize();
    const double points = qfont.pointSizeF();
    // A font keeps one of the two sizes and leaves the other at -1. For example, pixelSize 12 with
    // points -1 passes, points -2 fails, and both at -1 fails because no size is set.
    if (pixels > maxFontSize || pixels < -1 || points > maxFontSize || !qIsFinite(points)
        || (points < 0 && points != -1) || (pixels == -1 && points == -1))
        return "font size out of range";
    if (!withinField(font.wordSpac) || !withinField(font.rowSpac) || !withinField(font.shxFont.height))
        return "font spacing out of range";
    if (!withinField(arc.diameter) || !qIsFinite(arc.startAngle) || !qIsFinite(arc.spanAngle)
        || !qIsFinite(arc.itemRotate))
        return "text arc out of range";

    // Roughly how far the laid-out text reaches, in the shape's own units.
    const QString text = probe.text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFontMetricsF metrics(qfont);
    // Spacings are millimetres, laid out in the shape's units through the
    // scale of its transform.
    const QTransform &t = probe.getTransformParam();
    // The smaller axis length of the transform is used. A scale of 0.5 gives a spacingScale of 2,
    // while a scale of 4 keeps 1, so spacings are never shrunk.
    const double scale = qMin(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const double spacingScale = scale > 0 ? qMax(1.0, 1.0 / scale) : 1.0;
    const double wordSpacing = qAbs(font.wordSpac) * spacingScale;
    const double rowSpacing = qAbs(font.rowSpac) * spacingScale;
    double width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line) + line.size() * wordSpacing);
    const double lineHeight = qMax(qAbs(metrics.height()), qAbs(font.shxFont.height));
    // The larger of two estimates is kept: the widest line plus one line height per character, or
    // the stacked rows. For example, 2 lines with lineHeight 10 and rowSpacing 2 give 24.
    double reach = qMax(width + lineHeight * text.size(), lines.size() * (lineHeight + rowSpacing));
    if (arc.isEnableRounding)
        reach = 2 * (qAbs(arc.diameter) + reach);
    // The layout steps from line to line in whole units.
    if (!qIsFinite(reach) || reach > maxLayoutUnits)
        return "text layout out of range";
    // Unlike checkShape, this square starts at the origin, not at the rect's top-left.
    return checkExtentAndFill(probe, mappedExtent(probe, QPointF(), reach));
}

const char *MkShapeRecordCheck::checkWritten(MkShapeBase &shape)
{
    // Text shapes are judged through their written record, so the check sees what a reader would
    // load back.
    if (dynamic_cast<MkShapeText *>(&shape)) {
        const QByteArray record = shape.record();
        QDataStream in(record);
        MkDataStreamUtil::setStreamVersion(in);
        return checkTextRecord(in);
    }
    // A hatch too large for the hatcher is declined when it is built; the
    // document still opens.
    return checkShape(shape);
}

const char *MkShapeRecordCheck::checkShapeRecord(ShapeType type, const QByteArray &record)
{
    // The scope is held until return, so it covers both building the item and reading its record.
    const MkRecordsOnlyScope recordsOnly;
    const char *name = ShapeType2String(type);
    // The name "unknown" is refused without asking the factory. The unique_ptr deletes the built
    // item on every return path.
    std::unique_ptr<MkAbstractGraphicsItem> item(std::strcmp(name, "unknown") == 0 ? nullptr
                                                                                   : MkGraphicsItemFactory::create(name));
    if (!item)
        return "unknown item type";
    QDataStream in(record);
    MkDataStreamUtil::setStreamVersion(in);
    item->readRecord(in);
    if (in.status() != QDataStream::Ok)
        return "item record damaged";
    // A record that reads cleanly but leaves bytes over is still refused.
    return in.atEnd() ? nullptr : "bytes after the item record";
}

const char *MkShapeRecordCheck::checkItemRecord(const QByteArray &record)
{
    QDataStream in(record);
    MkDataStreamUtil::setStreamVersion(in);
    // The item head is a one-byte type and then a QPointF position; what follows is the shape
    // record.
    quint8 type = 0;
    QPointF pos;
    in >> type >> pos;
    if (in.status() != QDataStream::Ok)
        return "item record cut short";
    if (!qIsFinite(pos.x()) || !qIsFinite(pos.y()))
        return "item position not a number";
    // The device's position after the head is the byte offset where the shape record starts within
    // the array.
    const int head = int(in.device()->pos());
    return checkShapeRecord(static_cast<ShapeType>(type), record.mid(head));
}
