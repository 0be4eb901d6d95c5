#ifndef MKABSTRACTMARKDEVICE_H
#define MKABSTRACTMARKDEVICE_H

#include "MkMarkGraph.h"
#include "MkMarkState.h"
#include "MkPathRecord.h"

#include <QLineF>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class MkAbstractGraphicsItem;
class MkLensCorrection;
class MkShapeManager;
class QTimer;

// Base of the marking devices: the mark-state machine, path generation,
// repeat and triggered marking. It lives in the GUI thread; its own thread is
// never started, so sigMarkState reaches slotMarkState as a direct call. The
// device that talks to the controller derives from it.
class MkAbstractMarkDevice : public QThread
{
    Q_OBJECT

public:
    // Work modes sent to the controller with command 0x11.
    enum WorkMode {
        IdleMode = 0,
        MarkMode = 1,
        FocusMode = 7,
        PreviewMode = 8
    };
    // What waits for the current mark to end.
    enum Pending {
        PendingNone = 9,
        PendingTrigger = 1,
        PendingPreview = 8
    };

    // Points per graph at most; generation stops there.
    static constexpr quint64 PointCap = 50000000;
    // No path runs slower than this (mm/s).
    static constexpr double MinSpeed = 200.0;
    // Copies of a segment's last point that end every preview segment.
    static constexpr int PreviewDwell = 100;
    // Shortest interval of the repeat timer, and what a mark's duration gets
    // on top when the timer is stretched to it (ms).
    static constexpr int MinRepeatInterval = 300;
    static constexpr int RepeatMargin = 150;

    explicit MkAbstractMarkDevice(QObject *parent = nullptr);
    ~MkAbstractMarkDevice() override;

    virtual bool initDevice();
    virtual void uninitDevice();
    // Builds the paths of the next mark and reports GraphBuilt, then MarkReady.
    virtual void startMark();
    virtual void stopMark();
    // Switches the red-light preview on (work mode 8, outline paths sent
    // again after each pass) or off (work mode 0).
    virtual void setPreview(bool on);
    virtual bool isPreview() const;
    // The preview switch itself, which outlasts the real marks made during it.
    bool isPreviewOn() const;
    virtual bool isFocus() const;
    virtual void setFocus(bool on);
    virtual void setFocusValue(quint16 value);
    virtual quint16 focusValue() const;
    // Appends the path record of one mark object to the building list and
    // returns its number of points.
    virtual int buildPath(const MkMarkObject &object);
    virtual void pushPath(const MkMarkGraph &graph);
    // Sends the 16 pens and then the machine parameters; the base sends nothing.
    virtual void sendPenParams();
    virtual void setWorkMode(int mode);
    virtual int workMode() const;

    // When on, every point passes through the lens correction.
    bool lensCorrection = false;
    // Shown by the mark page on sigMissedMark.
    int missedMarks = 0;

    // The document to mark; sets its mark-unit scale and the sort direction.
    void setShapeManager(MkShapeManager *manager);
    MkShapeManager *shapeManager() const;
    // The items of the mark page; an image item among them is marked by its points.
    void setItemList(const QList<MkAbstractGraphicsItem *> &items);
    // The next startMark marks this graph (not owned) instead of the document.
    void setMarkGraph(bool on, MkMarkGraph *graph);

    void setAutoTrigger(bool on);
    bool isAutoTrigger() const;
    void setTriggerDelay(bool on, int ms);
    void setMarkDuration(int ms);
    int markDuration() const;
    void resetMarkCount();
    int markCount() const;
    // True while no real mark is in progress.
    bool isIdle() const;
    int pending() const;

    // One mark now: the text shapes advance their variable text, then the
    // mark starts, after the trigger delay or after the running preview pass.
    void triggerMark();
    // Repeat marking on a timer when the fly record asks for it, else one mark.
    void startAutoMark(bool on);
    void stopAutoMark();
    bool isAutoMarking() const;
    int repeatInterval() const;
    void stopThread();

    // Mark units per step for the pen's speed (at least MinSpeed).
    float penSpeedRatio(int pen) const;
    void buildGraph(MkMarkGraph *graph);
    // Takes the points of the first image item of the item list for the next
    // real mark; false when there is none.
    bool buildPixmapGraph();
    bool isPixmapGraphOn() const;
    void markAgain(bool real);

    // The paths of the graph built last, and those last handed to the controller.
    const MkPathRecordList &getBuildingList() const;
    const MkPathRecordList &getSendingList() const;
    quint64 pointsBuilt() const;

    // Integer line from (x0, y0) to (x1, y1), one point per step of the major axis.
    static MkPolyline rasterizeLine(int x0, int y0, int x1, int y1);
    // Moves both ends 0.5 mark units inward; a line of length 0 stays as it is.
    static void shortenLine(QLineF &line);
    // Angle at p1 between the segment from p0 and the segment to p2, 0 to 360.
    static double cornerAngle(const QPointF &p0, const QPointF &p1, const QPointF &p2);
    // Repeats the polyline's last point so that the galvo dwells at a corner:
    // the sharper the corner, the longer.
    static void appendCornerDelay(double angle, int cornerDelay, MkPolyline &polyline);
    static void appendCorrectedPolyline(const MkPolyline &polyline, QVector<MkPolyline> &list,
                                        double step, MkLensCorrection *lens);

signals:
    void sigMarkState(MkMarkState state);
    void sigMissedMark();
    void sigMarkDurationTime(int ms);
    void sigUpdateFinish();
    void sigUpdateMarkCount(int count);

public slots:
    void slotUpdateNewData();
    virtual void slotMarkState(MkMarkState state);
    void slotTriggerDelay();
    virtual void stateMarkDone();
    virtual void stateReadyMark();

protected:
    // The lens-correction object with a table, loaded or rebuilt on first use.
    static MkLensCorrection *readyLens();
    void setIdle(bool idle);
    void setPending(int value);
    void countMark();

    MkPathRecordList sendingList;
    MkPathRecordList buildingList;

private slots:
    void slotRepeatTick();

private:
    void startRealMark();
    void buildGraphs(const MkMarkGraph *graph, const MkMarkGraph *image);
    void restartRepeatTimer();

    bool idle;
    QMutex pathMutex;
    QWaitCondition pathCondition;
    QList<MkMarkObject> pathQueue;
    bool quitFlag;
    bool stopFlag;
    bool preview;
    int marks;
    MkShapeManager *manager;
    bool focusing;
    quint16 focus;
    quint64 builtPoints;
    int mode;
    int pendingRequest;
    bool markGraphOn;
    MkMarkGraph *markGraph;
    bool pixmapGraphOn;
    MkMarkGraph pixmapGraph;
    QList<MkAbstractGraphicsItem *> itemList;
    int duration;
    int interval;
    QTimer *repeatTimer;
    bool autoTrigger;
    int triggerDelay;
    bool triggerDelayOn;
    // Fill lines of the object being built are shortened (not for image points).
    bool shortenFillLines;
};

#endif // MKABSTRACTMARKDEVICE_H
