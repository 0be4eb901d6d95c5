/*
 * Plays a mark's path records onto an off-screen image, driven by a 40 ms timer whose timeout only
 * requests a repaint. Each repaint while playing runs step, then draw. step advances through the
 * records, taking each record's outline lines before its fill lines, and draw paints what step
 * appended along with the jump line. The record, line and point indices and tickCount keep the
 * place between repaints, so a tick may stop inside a polyline and resume there. Unchecking the
 * play box resets all of them.
 */
#include "MkWidgetSimulationMarking.h"
#include "ui_MkWidgetSimulationMarking.h"

#include "MkLogging.h"
#include "MkSettingsManager.h"

#include <QEvent>
#include <QLineF>
#include <QPainter>
#include <QStackedWidget>

MK_LOGGING_CATEGORY(MkWidgetSimulationMarking)

namespace {

// The jump line counted last, by any view.
QLine &lastCountedJump()
{
    static QLine line;
    return line;
}

QPoint scaledPoint(const QPoint &point, float scale)
{
    // Each coordinate is scaled, truncated toward zero and narrowed to qint16, so only results
    // within that range keep their value.
    return QPoint(qint16(int(float(point.x()) * scale)), qint16(int(float(point.y()) * scale)));
}

} // namespace

MkWidgetSimulationMarking::MkWidgetSimulationMarking(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetSimulationMarking)
{
    ui->setupUi(this);
    connect(&timer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
}

MkWidgetSimulationMarking::~MkWidgetSimulationMarking()
{
    timer.stop();
    delete ui;
}

void MkWidgetSimulationMarking::setShapeManager(MkShapeManager *value)
{
    manager = value;
}

MkShapeManager *MkWidgetSimulationMarking::shapeManager() const
{
    return manager;
}

MkSimulationMarkDevice *MkWidgetSimulationMarking::simulationDevice()
{
    return &device;
}

bool MkWidgetSimulationMarking::isPlaying() const
{
    return timer.isActive();
}

int MkWidgetSimulationMarking::jumpCount() const
{
    return jumps;
}

QVector<QPoint> MkWidgetSimulationMarking::lastPoints() const
{
    return drawnPoints;
}

QImage MkWidgetSimulationMarking::image() const
{
    return surface;
}

void MkWidgetSimulationMarking::on_spinBox_valueChanged(int arg1)
{
    pointsPerTick = arg1;
}

void MkWidgetSimulationMarking::on_checkBox_clicked(bool checked)
{
    // Play starts only from idle: the image clears, the device gets the current manager and starts
    // building, and ticks begin.
    if (checked && !timer.isActive()) {
        clearImage();
        device.setShapeManager(manager);
        device.startMark();
        timer.start(40);
        return;
    }
    // Unchecking while idle does nothing. Otherwise play stops and every position resets, so the
    // next play begins at the first record.
    if (!timer.isActive())
        return;
    timer.stop();
    device.stopThread();
    recordIndex = 0;
    outlineIndex = 0;
    lineIndex = 0;
    pointIndex = 0;
    tickCount = 0;
}

void MkWidgetSimulationMarking::on_BackBtn_clicked()
{
    if (auto *stack = qobject_cast<QStackedWidget *>(parentWidget()))
        stack->setCurrentIndex(1);
}

void MkWidgetSimulationMarking::mousePressEvent(QMouseEvent *event)
{
    // A click only schedules a repaint, which advances play by one tick if it is running.
    Q_UNUSED(event)
    update();
}

void MkWidgetSimulationMarking::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!timer.isActive())
        return;
    // step runs before draw so the points it appends are painted in the same repaint.
    step();
    draw();
}

void MkWidgetSimulationMarking::resizeEvent(QResizeEvent *event)
{
    // A resize replaces the image with a blank white one of the new size, dropping what was drawn.
    surface = QImage(size(), QImage::Format_RGB888);
    surface.fill(Qt::white);
    QWidget::resizeEvent(event);
}

void MkWidgetSimulationMarking::showEvent(QShowEvent *event)
{
    qCDebug(lcMk) << "MkWidgetSimulationMarking::showEvent";
    QWidget::showEvent(event);
}

void MkWidgetSimulationMarking::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void MkWidgetSimulationMarking::step()
{
    // The paths of the last play are not played while the new ones build.
    if (device.isBuilding())
        return;
    const MkPathRecordList list = device.getBuildingList();
    // Past the last record, with auto checked, play restarts on a cleared image and the device
    // marks again. Without auto the tick does nothing, but the timer keeps running.
    if (recordIndex >= quint64(list.records.size())) {
        if (ui->cb_auto->isChecked()) {
            recordIndex = 0;
            outlineIndex = 0;
            lineIndex = 0;
            pointIndex = 0;
            clearImage();
            emit device.sigMarkState(Marking);
            device.startMark();
        }
        return;
    }
    const MkPathRecord &record = list.records.at(int(recordIndex));
    // The scale comes from the record's pen and serves both its jump line and its points.
    scale = device.penSpeedRatio(record.pen);
    // A false return means this tick's point budget ran out inside these lines; the indices stay
    // for the next tick.
    if (!stepLines(record.outlineLines, outlineIndex))
        return;
    if (!stepLines(record.fillLines, lineIndex))
        return;
    ++recordIndex;
    outlineIndex = 0;
    lineIndex = 0;
    pointIndex = 0;
}

bool MkWidgetSimulationMarking::stepLines(const QVector<MkPolyline> &lines, quint64 &index)
{
    while (index < quint64(lines.size())) {
        const MkPolyline &polyline = lines.at(int(index));
        if (polyline.isEmpty()) {
            ++index;
            continue;
        }
        // The jump runs from the previous polyline's last point (P1) to this one's first (P2). P2
        // is set before appending so a tick ending inside this polyline still draws the jump into
        // it.
        jumpLine.setP2(scaledPoint(polyline.first(), scale));
        if (!appendPoints(polyline))
            return false;
        ++index;
        jumpLine.setP1(scaledPoint(polyline.last(), scale));
    }
    return true;
}

bool MkWidgetSimulationMarking::appendPoints(const MkPolyline &polyline)
{
    const int flags = MkSettingsManager::galvoAxisFlags();
    while (pointIndex < quint64(polyline.size())) {
        const QPoint point = polyline.at(int(pointIndex));
        int x = point.x();
        int y = point.y();
        // Bit 1 swaps the axes with negation, then bit 2 negates x and bit 4 negates y. For
        // example, (3, 5) with bits 1 and 2 becomes (-5, -3), then (5, -3).
        if (flags & 1) {
            const int swapped = x;
            x = -y;
            y = -swapped;
        }
        if (flags & 2)
            x = -x;
        if (flags & 4)
            y = -y;
        newPoints.append(QPoint(qint16(x), qint16(y)));
        ++pointIndex;
        // The check follows the append, and tickCount carries across polylines within a tick. With
        // pointsPerTick 2, counts 0 and 1 pass, and the third point finds 2, resets the count and
        // ends the tick with pointIndex already past it.
        if (tickCount >= pointsPerTick) {
            tickCount = 0;
            return false;
        }
        ++tickCount;
    }
    // The reset comes only after the whole polyline is appended, so the next polyline starts at
    // its first point.
    pointIndex = 0;
    return true;
}

void MkWidgetSimulationMarking::draw()
{
    if (surface.size() != size()) {
        surface = QImage(size(), QImage::Format_RGB888);
        surface.fill(Qt::white);
    }
    QPainter painter(&surface);
    const QRect area = surface.rect();
    const QPoint centre = area.center();
    painter.setPen(Qt::green);
    painter.drawLine(centre.x(), area.top(), centre.x(), area.bottom());
    painter.drawLine(area.left(), centre.y(), area.right(), centre.y());
    // Green axes cross the centre, and the painter then moves there, so point (0, 0) lands at the
    // centre.
    painter.translate(centre);

    if (ui->cb_CL->isChecked()) {
        // Jumps longer than 3 pixels get their length and the running count in blue. Every jump
        // line is drawn in red, even a short one.
        const int length = int(QLineF(jumpLine).length());
        if (length > 3) {
            if (jumpLine != lastCountedJump()) {
                lastCountedJump() = jumpLine;
                ++jumps;
            }
            painter.setPen(Qt::blue);
            painter.drawText(jumpLine.p1(), QStringLiteral("%1, %2").arg(length).arg(jumps));
        }
        painter.setPen(Qt::red);
        painter.drawLine(jumpLine);
    }

    painter.setPen(Qt::black);
    for (const QPoint &point : qAsConst(newPoints)) {
        qCDebug(lcMk) << point;
        // Points are kept unscaled and scaled here with rounding. For example, (5, -3) at scale 6
        // lands 30 right and 18 up of the centre.
        painter.drawPoint(QPoint(qRound(point.x() * scale), qRound(point.y() * scale)));
    }
    painter.end();
    // The buffer empties so the next tick draws only its own points, while lastPoints keeps this
    // tick's points.
    drawnPoints = newPoints;
    newPoints.clear();

    QPainter view(this);
    // The image keeps earlier ticks' points, so the widget shows the whole play so far.
    view.drawImage(0, 0, surface);
}

void MkWidgetSimulationMarking::clearImage()
{
    // A null image, as before the first resize, is first created at the current size.
    if (surface.isNull())
        surface = QImage(size(), QImage::Format_RGB888);
    surface.fill(Qt::white);
}
