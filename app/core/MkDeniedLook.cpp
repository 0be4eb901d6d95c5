/*
 * Paints a control through a greyscale copy of its own pixmap at reduced opacity, so whatever
 * colours its style sheet gives end up grey.
 */
#include "MkDeniedLook.h"

#include <QImage>
#include <QPainter>

namespace {
// Faded enough to read as unusable on the dark bars and on white pages.
constexpr qreal Opacity = 0.45;
} // namespace

MkDeniedLook::MkDeniedLook(QObject *parent)
    : QGraphicsEffect(parent)
{
}

void MkDeniedLook::draw(QPainter *painter)
{
    QPoint offset;
    // Device coordinates and a reset world transform keep the copy at pixel scale, and the padding
    // keeps parts drawn outside the widget's rectangle.
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    QImage grey = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(line[x]);
            // Alpha is kept, so transparent parts stay transparent.
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    grey.setDevicePixelRatio(source.devicePixelRatio());
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * Opacity);
    painter->drawImage(offset, grey);
    painter->restore();
}
