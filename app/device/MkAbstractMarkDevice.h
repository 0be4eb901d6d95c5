#ifndef MKABSTRACTMARKDEVICE_H
#define MKABSTRACTMARKDEVICE_H

#include "MkJobPreparation.h"
#include "MkJobValues.h"
#include "MkMarkGraph.h"
#include "MkMarkState.h"
#include "MkPathBuilder.h"
#include "MkPathRecord.h"
#include "MkRepeatCache.h"
#include "MkStoreBeforeSend.h"

#include <QLineF>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>

class MkAbstractGraphicsItem;
class MkJobCheck;
class MkJobStream;
class MkLensCorrection;
class MkRepeatTimer;
class MkShapeManager;
class QAbstractItemModel;
class QTimer;

// Base of the marking devices: the mark-state machine, path generation,
// repeat and triggered marking. It lives in the GUI thread; its own thread is
// never started, so sigMarkState reaches slotMarkState as a direct call. The
// paths of a mark are built in a worker thread of their own, after which
// GraphBuilt and MarkReady are reported. A repeat mark takes the counts of
// the objects that did not change and the first record, when its object did
// not change, from the mark before; a streamed job so known is reported (and
// its first record handed on) before startMark returns. The device that
// talks to the controller derives from it.
//
// What the pages hold on to:
// - isLinkUp() and sigLinkStateChanged: whether marks can reach the controller;
// - sigMarkFailed and lastFailure(): a mark that was refused or did not end
//   with the controller's mark done, and why (MarkFailure);
// - sigMarkState, sigUpdateMarkCount (marks done), sigMarkDurationTime;
// - sigLensFileDamaged: lens.ctf could not be read and was put aside.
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
    // Why a mark was refused or ended without the controller's mark done.
    enum MarkFailure {
        NoFailure = 0,
        // Refused: the controller is not connected.
        LinkDown,
        // Refused: a mark is still in progress.
        Busy,
        // Refused before anything was sent: more points than PointCap.
        TooLarge,
        // Nothing to mark: the job yields no points.
        EmptyJob,
        // The connection to the controller was lost during the mark.
        LinkLost,
        // The controller did not report the mark done in time.
        NoReply,
        // Stopped by the operator, or the program closed.
        Stopped,
        // Refused before anything was sent: an item of the job cannot be
        // built (the text names it and says why).
        UnbuildableItem,
        // Refused before anything was sent: a pen of the job has no usable
        // speed (the text names the pen).
        UnusablePen,
        // Refused before anything was sent: an item of the job reaches past
        // the marking field (the text names it and says how far).
        OutsideField,
        // Refused before anything was sent: what the job takes (its serial
        // numbers) could not be stored (the text says why).
        NotStored,
        // Refused before anything was sent: more path records (objects) than
        // one job may hold (recordLimit; the text says how many).
        TooManyRecords,
        // Refused before anything advanced: a text fed by a device has no
        // value to mark (the text names it and its device).
        NoDeviceValue,
        // Refused: the program is closing.
        Closing
    };
    // Whether a refusal for reason holds the device values of the items it
    // names at the heads of their queues, for the operator to set aside.
    static bool holdsValues(MarkFailure reason);

    Q_ENUM(MarkFailure)

    // Points per job at most; a larger job is refused.
    static constexpr quint64 PointCap = 50000000;
    // No path runs slower than this (mm/s).
    static constexpr double MinSpeed = 200.0;
    // Copies of a segment's last point that end every preview segment.
    static constexpr int PreviewDwell = MkPathBuilder::PreviewDwell;
    // A real mark of more points is never held whole: its records go once
    // sent, an object of more points is built and sent in parts, and the
    // builder stays at most this many points ahead of the link.
    static constexpr quint64 BuildAhead = quint64(1) << 19;

    explicit MkAbstractMarkDevice(QObject *parent = nullptr);
    ~MkAbstractMarkDevice() override;

    virtual bool initDevice();
    virtual void uninitDevice();
    // Builds the paths of the next mark in a worker thread; GraphBuilt and
    // MarkReady follow when they are built. What comes before, on the GUI
    // thread (the document's mark graph and its checks), runs in slices
    // while the event loop runs (isPreparing): a small job is on its way to
    // the worker before this returns.
    virtual void startMark();
    // Ends whatever runs at once: the build, the trigger delay, the frames not
    // yet sent; the controller is put back into work mode 0. A real mark so
    // ended is reported as Stopped.
    virtual void stopMark();
    // Switches the red-light preview on (work mode 8, outline paths sent
    // again after each pass) or off: off stops what runs (stopMark), a real
    // mark made during the preview too.
    virtual void setPreview(bool on);
    // Switches the preview off but lets a real mark in flight complete; the
    // preview does not resume after it.
    void endPreview();
    virtual bool isPreview() const;
    // The preview switch itself, which outlasts the real marks made during it.
    bool isPreviewOn() const;
    virtual bool isFocus() const;
    virtual void setFocus(bool on);
    virtual void setFocusValue(quint16 value);
    virtual quint16 focusValue() const;
    // Appends the path record of one mark object to the building list and
    // returns its number of points (in the calling thread).
    virtual int buildPath(const MkMarkObject &object);
    virtual void pushPath(const MkMarkGraph &graph);
    // Sends the 16 pens and then the machine parameters; the base sends nothing.
    virtual void sendPenParams();
    // The user's settings are loaded and applied (the main window calls it
    // after every load): from now on a device that talks to a controller
    // sends them, at once and on every connect. Before, it sends no
    // parameter at all: the store holds no one's values yet.
    virtual void settingsLoaded();
    bool hasSettings() const;
    virtual void setWorkMode(int mode);
    virtual int workMode() const;

    // How far the mark in progress has gone out to the controller: frames
    // written of all the job sends, then waiting once every one is out and
    // only the controller's mark done is awaited. frames is 0 while nothing
    // goes out (nothing runs, or the job is still being counted).
    struct SendProgress
    {
        int framesSent = 0;
        int frames = 0;
        bool waiting = false;
    };
    virtual SendProgress sendProgress() const;

    // Whether marks can reach the controller; a device without a controller
    // link always can.
    virtual bool isLinkUp() const;
    // The mark-unit scale the device sets on its document at each mark.
    virtual float markScale() const;

    // A text worded anew in the interface's language each time it is asked for.
    typedef std::function<QString()> Wording;

    // The reason of the last mark refused or failed; NoFailure once a later
    // mark is done.
    MarkFailure lastFailure() const;
    QString lastFailureText() const;
    // The same text for whoever shows it on: worded again after a language
    // change, also once a later mark has cleared the failure.
    Wording lastFailureWording() const;
    static QString failureText(MarkFailure failure);
    // Why lens.ctf was put aside, empty while it reads.
    QString lensFileProblem() const;

    // A value from a device that stands at the head of its queue in an item
    // that made the last mark refused (it cannot be built, or lies outside
    // the field): the refusal names it (MkJobValues::heldValueText), and it
    // waits there, never skipped by itself, until the operator sets it aside.
    using HeldValue = MkJobValues::HeldValue;
    // The values of the last refusal; none once a mark starts again.
    QList<HeldValue> heldValues() const;
    // Drops the held values from the heads of their queues, each logged
    // with its source, so that the next mark takes the values behind them;
    // the number set aside. Nothing is marked.
    int setAsideHeldValues();

    // When on, every point passes through the lens correction.
    bool lensCorrection = false;
    // Triggers that came while the controller was not connected; shown by
    // the mark page on sigMissedMark.
    int missedMarks = 0;

    // The document to mark; sets its mark-unit scale and the sort direction.
    void setShapeManager(MkShapeManager *manager);
    MkShapeManager *shapeManager() const;
    // The items of the mark page; the image items among them are marked by their points.
    void setItemList(const QList<MkAbstractGraphicsItem *> &items);
    // The next startMark marks this graph (not owned) instead of the document.
    void setMarkGraph(bool on, MkMarkGraph *graph);
    // The lens page's test figure (not owned; kept until the test ends)
    // marked once in place of the document, or with redLight shown by the
    // red light until setPreview(false). The controller hears nothing before
    // the figure is built. Refused, with nothing sent or changed, while the
    // controller is not connected (LinkDown) or anything runs (Busy);
    // NoFailure once started.
    MarkFailure startFigure(MkMarkGraph *graph, bool redLight);
    // What startFigure would refuse now (NoFailure: it would start).
    MarkFailure figureRefusal() const;
    // The laser test's figure is being marked. A figure is no job: it is
    // not counted, reports no Marking to the pages (no save follows) and
    // takes or gives back no variable text; sigFigureMarked tells its end.
    bool isFigureMarking() const;
    // Runs once for each real job, as soon as its texts have advanced, with
    // the items whose texts advanced: stores what the job takes, so that a
    // power cut never has the same serial number marked twice, beside the
    // screen's thread and while the job is prepared; its first frame waits
    // for it (busy), its records keep coming meanwhile, the link hears
    // nothing of it. The store calls done once, from the event loop or at
    // once: true lets the job go once it is ready; false, with why, ends it
    // (NotStored): nothing is sent and its texts give back what they took.
    // notSent tells the store that a job it was asked for ended before it
    // went (stopped or refused meanwhile): what it wrote goes back.
    typedef MkStoreBeforeSend::Done StoreDone;
    typedef MkStoreBeforeSend::Store BeforeSend;
    void setBeforeSend(const BeforeSend &store, const std::function<void()> &notSent = {});

    // The object list whose rows name the items of a refused job; an item
    // it does not hold (or, without it, any item) is named by its place in
    // the document, bottom first.
    void setObjectList(QAbstractItemModel *list);

    void setAutoTrigger(bool on);
    bool isAutoTrigger() const;
    void setTriggerDelay(bool on, int ms);
    void setMarkDuration(int ms);
    int markDuration() const;
    void resetMarkCount();
    // Real marks the controller reported done since the last reset.
    int markCount() const;
    // True while no real mark is in progress.
    bool isIdle() const;
    // True while anything runs: a real mark, a trigger delay, a preview pass,
    // a build.
    virtual bool isBusy() const;
    // A mark sent waits for the controller's mark done.
    virtual bool awaitsMarkDone() const;
    // A job being built: its mark graph and checks, then its paths.
    bool isBuilding() const;
    // The job's mark graph and checks are still being worked out, and what
    // runs and how far it has come (0 to 100).
    bool isPreparing() const;
    MkJobPreparation::Kind preparingKind() const;
    int preparedPercent() const;
    int pending() const;
    // The job's variable texts have advanced for a mark that is not sent
    // yet: the items show the values it takes until it is sent or given back.
    bool holdsTakenTexts() const;

    // One mark now: the text shapes advance their variable text, then the
    // mark starts, after the trigger delay or after the running preview pass.
    // Refused (sigMarkFailed) while the link is down or a mark is in
    // progress, and when an item of the job cannot be built: before anything
    // advances when the item shows it already, else once the job's graph is
    // built, before anything is sent. The texts advance once for a job, and
    // only a job that goes out to the controller (Marking) keeps what they
    // took: one refused or stopped before that gives it back, so that the
    // next mark marks the same serial numbers.
    void triggerMark();
    // Repeat marking on a timer when the fly record asks for it, else one
    // mark. A mark refused or failed ends it: it never starts again by itself.
    void startAutoMark(bool on);
    void stopAutoMark();
    bool isAutoMarking() const;
    // While the program closes, nothing takes a value or a number: repeat
    // marking ends and every mark is refused (Closing), so that what
    // closing writes is one state of the job.
    void setClosing(bool closing);
    int repeatInterval() const;
    void stopThread();

    // Mark units per step for the pen's speed (at least MinSpeed).
    float penSpeedRatio(int pen) const;
    // How far (mark units) the mark graph may flatten curves for a pen of
    // this step: every point is truncated to the step grid, so a finer
    // polygon only adds vertices, and a dwell at each.
    static double curveToleranceFor(double step);
    // That of the finest step among the pens of the job (the selected
    // items, else all); 0 without a document.
    double curveTolerance() const;
    // Builds the graph's paths into the building list in the calling thread;
    // a graph of more than PointCap points builds nothing.
    void buildGraph(MkMarkGraph *graph);
    // Takes the points of the job's image items (every one of the item list,
    // or those of the selection), one mark object each in list order, for
    // the next real mark; false when there is none.
    bool buildPixmapGraph();
    bool isPixmapGraphOn() const;
    void markAgain(bool real);

    // The paths of the graph built last, and those last handed to the controller.
    const MkPathRecordList &getBuildingList() const;
    const MkPathRecordList &getSendingList() const;
    quint64 pointsBuilt() const;

    static MkPolyline rasterizeLine(int x0, int y0, int x1, int y1);
    static void shortenLine(QLineF &line);
    static double cornerAngle(const QPointF &p0, const QPointF &p1, const QPointF &p2);
    static void appendCornerDelay(double angle, int cornerDelay, MkPolyline &polyline);
    static void appendCorrectedPolyline(const MkPolyline &polyline, QVector<MkPolyline> &list,
                                        double step, MkLensCorrection *lens);

signals:
    void sigMarkState(MkMarkState state);
    void sigMissedMark();
    // The controller's time of a job's mark (not of a test figure).
    void sigMarkDurationTime(int ms);
    void sigUpdateFinish();
    void sigUpdateMarkCount(int count);
    // A job went out whose serial numbers reached the ends they stay at (no
    // loop): later marks repeat these numbers.
    void sigSerialAtEnd(const QStringList &numbers);
    // The controller reported the laser test's figure marked.
    void sigFigureMarked();
    // A mark was refused or ended without the controller's mark done; text
    // is the reason for the operator.
    void sigMarkFailed(MkAbstractMarkDevice::MarkFailure failure, const QString &text);
    void sigLinkStateChanged(bool up);
    // lens.ctf could not be read; message says where it was kept.
    void sigLensFileDamaged(const QString &message);

public slots:
    void slotUpdateNewData();
    virtual void slotMarkState(MkMarkState state);
    void slotTriggerDelay();
    virtual void stateMarkDone();
    virtual void stateReadyMark();

protected:
    // The lens-correction object with a table, loaded or rebuilt on first use.
    MkLensCorrection *readyLens();
    void setIdle(bool idle);
    void setPending(int value);
    void countMark();
    // The laser test's figure is done: it is not counted.
    void figureMarked();
    // Ends what runs without a report: build, trigger delay, preview; back to
    // ready in work mode 0.
    virtual void abortMark();
    // abortMark, then the report.
    // The detail is worded when the failure is shown, in the language shown.
    void failMark(MarkFailure failure, const Wording &detail = Wording());
    void reportFailure(MarkFailure failure, const Wording &detail = Wording());
    void clearFailure();
    // The texts a job advanced go with it once it is sent, or give back
    // what they took when it ends before.
    void keepTakenTexts();
    void giveBackTakenTexts();
    // Ready for a mark from the repeat timer or a trigger.
    bool readyForMark() const;
    // Runs send once what a real job takes is stored (setBeforeSend): at
    // once when nothing is to be stored or its store is done, later when the
    // store writes, never when it refused the job (failMark) or the job ended
    // meanwhile. A device calls it before the job's first frame.
    void storeThenSend(const std::function<void()> &send);
    // Whether a job holding an item that cannot be built is refused; a
    // device that only shows paths plays what can be built.
    virtual bool checksItems() const;
    // Path records (one an object) one job may hold at most, or 0: as
    // many as it has. A larger job is refused before anything is sent.
    virtual int recordLimit() const;

    // Whether the device hears of a job as soon as it is counted (GraphBuilt
    // and MarkReady), and then of its records as they are built
    // (pathsArrived, pathsComplete), so that it can send them while the rest
    // is being built. The building list grows with them.
    virtual bool streamsPaths() const;
    virtual void pathsArrived(const QVector<MkPathRecord> &records);
    virtual void pathsComplete();
    // True from MarkReady of a streamed job until its last record is built.
    bool isStreaming() const;
    // What the job being streamed counts.
    const MkPathBuilder::Count &streamCount() const;
    // Whether the records of the job being built are kept in the building
    // list (and may be sent again, as each preview pass does). Those of a
    // streamed real mark of more than BuildAhead points are not: they go once
    // sent, the device reports the points it has let go with pathsSent, and
    // the builder waits while it is more than BuildAhead points ahead.
    bool keepsPaths() const;
    void pathsSent(quint64 points);
    // Ends the build in progress; with wait, once its thread has stopped.
    void cancelBuild(bool wait);

    MkPathRecordList sendingList;
    MkPathRecordList buildingList;

private:
    // The document's job in stages (MkJobPreparation): its mark graph, its
    // checks, then launchPrepared.
    void prepareJob();
    void launchPrepared(MkMarkGraph &graph);
    // Mark units per step for the pen's marking speed, in preview too.
    float markStep(int pen) const;
    // The items of the next mark (MkShapeManager::markItems): those the
    // trigger listed while it starts the mark, else listed now.
    QList<MkAbstractGraphicsItem *> jobItems(bool *whole) const;
    double curveToleranceOf(const QList<MkAbstractGraphicsItem *> &items) const;
    // Why a pen cannot mark: on a real mark a speed of 0 or less, and a
    // speed that gives no finite step; empty when every pen can.
    QString penProblem(const QList<int> &pens) const;
    // The same, worded when shown.
    Wording penWording(const QList<int> &pens) const;
    // Names the first device text a job could not take a value from.
    Wording deviceGapWording(const QList<MkJobValues::DeviceGap> &gaps) const;
    void repeatTick();
    void startRealMark();
    void launchBuild(const MkMarkGraph *graph, const MkMarkGraph *image);
    // What the job stream reports.
    void jobCounted(const MkPathBuilder::Count &count);
    void jobArrived(const QVector<MkPathRecord> &records, bool kept);
    void jobFinished(MkPathBuilder::Outcome outcome, quint64 points, const MkPathRecordList &list, bool streamed);
    MkPathBuilder makeBuilder(const QList<const MkMarkGraph *> &graphs) const;

    bool idle;
    bool closing = false;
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
    bool figureMark = false;
    bool pixmapGraphOn;
    MkMarkGraph pixmapGraph;
    // The image item of each object of the image graph.
    QList<MkAbstractGraphicsItem *> pixmapItems;
    // Asks the store of a real job once its texts advanced (false: refused at once).
    bool beginStore();
    MkStoreBeforeSend store;
    bool settingsIn = false;
    int duration;
    MkRepeatTimer *repeatTimer;
    bool autoTrigger;
    int triggerDelay;
    bool triggerDelayOn;
    QTimer *triggerDelayTimer;
    // The items a trigger listed, for the mark it starts at once: the scene
    // is sorted once a mark.
    const QList<MkAbstractGraphicsItem *> *triggerItems = nullptr;
    bool triggerWhole = true;
    // What the job not yet sent took, and what the last refusal holds.
    MkJobValues jobValues;
    // What the last job leaves for the next.
    MkRepeatCache repeatCache;
    // Polylines of the paths built before, written over by buildGraph.
    MkPathBuilder::Spare spareLines;
    MkJobStream *jobs;
    // The job's graph and checks, with the items handed over and the
    // object list that names them.
    MkJobPreparation *preparation;
    MarkFailure failure;
    Wording failureWording;
    QString lensProblem;
};

Q_DECLARE_METATYPE(MkAbstractMarkDevice::MarkFailure)

#endif // MKABSTRACTMARKDEVICE_H
