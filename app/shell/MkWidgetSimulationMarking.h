#ifndef MKWIDGETSIMULATIONMARKING_H
#define MKWIDGETSIMULATIONMARKING_H

#include "MkSimulationMarkDevice.h"

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QTimer>
#include <QVector>
#include <QWidget>

class MkShapeManager;

namespace Ui {
class MkWidgetSimulationMarking;
}

// Plays back, point by point, the paths a mark of the document would send.
// Every 40 ms repaint appends the next speed + 1 points to an image that
// keeps what it shows until play, a restart or a resize clears it.
class MkWidgetSimulationMarking : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetSimulationMarking(QWidget *parent = nullptr);
    ~MkWidgetSimulationMarking() override;

    // The document to play; not owned. Handed to the device at play.
    void setShapeManager(MkShapeManager *manager);
    MkShapeManager *shapeManager() const;

    MkSimulationMarkDevice *simulationDevice();
    bool isPlaying() const;
    // Jumps longer than 3 pixels this view has counted; a jump line the
    // program counted last is not counted again.
    int jumpCount() const;
    // The points the last repaint appended, as drawn (before scaling).
    QVector<QPoint> lastPoints() const;
    QImage image() const;

public slots:
    void on_spinBox_valueChanged(int arg1);
    void on_checkBox_clicked(bool checked);
    void on_BackBtn_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void step();
    // Appends points of the polyline from the point index on; false when
    // the tick ended inside it.
    bool appendPoints(const MkPolyline &polyline);
    // Steps through one list of polylines of the record; false when the
    // tick ended inside it.
    bool stepLines(const QVector<MkPolyline> &lines, quint64 &index);
    void draw();
    void clearImage();

    Ui::MkWidgetSimulationMarking *ui;
    QTimer timer;
    quint64 recordIndex = 0;
    quint64 outlineIndex = 0;
    quint64 lineIndex = 0;
    quint64 pointIndex = 0;
    int pointsPerTick = 2;
    int tickCount = 0;
    QVector<QPoint> newPoints;
    QVector<QPoint> drawnPoints;
    MkSimulationMarkDevice device;
    MkShapeManager *manager = nullptr;
    QImage surface;
    QLine jumpLine;
    int jumps = 0;
    float scale = 6.0f;
};

#endif // MKWIDGETSIMULATIONMARKING_H
