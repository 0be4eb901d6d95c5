#ifndef MKPATHBUILDER_H
#define MKPATHBUILDER_H

#include "MkMarkGraph.h"
#include "MkPathCounts.h"
#include "MkPathRecord.h"

#include <QHash>
#include <QLineF>

#include <atomic>
#include <functional>

class MkLensCorrection;

// Turns mark objects (mark units) into point paths: lines rasterised one
// pen step apart, fill lines shortened, corners and preview segments ending
// in dwell points, every point through the lens correction when it is on.
// It works from what it is given (each pen's step and corner delay, the
// preview switch, a lens table of its own) and touches no shared state, so a
// job's paths can be built off the GUI thread.
class MkPathBuilder
{
public:
    struct Pen
    {
        float step = 1.0f;
        int cornerDelay = 0;
    };
    enum Outcome {
        Built,
        // More points than the cap: nothing was built.
        TooLarge,
        Cancelled
    };

    // Copies of a segment's last point that end every preview segment.
    static constexpr int PreviewDwell = 100;

    void setPreview(bool on);
    bool isPreview() const;
    void setPen(int pen, const Pen &values);
    // What pens not set get.
    void setMissingPen(const Pen &values);
    Pen pen(int pen) const;
    // The table that corrects every point (not owned); null: no correction.
    void setLens(MkLensCorrection *lens);
    // Checked while building; once set, the build ends as Cancelled.
    void setCancelFlag(const std::atomic<bool> *flag);
    // stream and build take an object's figures from known when it holds
    // them instead of counting it, and record every object's in fresh; either
    // may be null (neither is owned).
    void setCounts(const MkPathCounts *known, MkPathCounts *fresh);
    // The polylines of a job built before, kept so that the next build
    // writes its points into memory already touched rather than fresh
    // pages: a repeat mark takes them back one by one in the order it needs
    // them. What a build leaves over is released.
    struct Spare
    {
        QVector<MkPolyline> lines;
        int next = 0;

        // Takes every polyline that only the list holds, and empties it.
        void recycle(MkPathRecordList &list);
        // The next kept polyline, empty, or a new one when none is left or
        // it holds more than twice what is wanted (which it then releases).
        MkPolyline take(int wanted);
        // Releases what was not taken.
        void release();
    };
    // Buffers that stream and build write their polylines into (not owned);
    // null: every polyline is new.
    void setSpare(Spare *spare);

    // stream() hands an object of more points out in parts of about this
    // many, split between polylines; 0 (the default): every object whole.
    void setPartPoints(quint64 points);

    // The record of a job's first object, kept so that the next job can send
    // it at once: it holds the object (and so its data) and how it was built.
    struct Lead
    {
        MkMarkObject object;
        MkPathCounts::Context context;
        MkPathRecord record;
        bool held = false;
    };
    // Outline points and fill lines of the objects quickStart counts itself at most.
    static constexpr int QuickCountElements = 20000;
    // Points of a first object's record that is kept at most.
    static constexpr quint64 LeadPoints = quint64(1) << 18;
    // stream takes the first object's record from known when the object
    // holds the same outline and hatch data and is built alike (the caller
    // sees to the lens table being the same), and keeps a first record of at
    // most LeadPoints points in fresh before it hands it out; either may be
    // null (neither is owned).
    void setLead(const Lead *known, Lead *fresh);

    // What a job sends, counted without building it: records, points and
    // point packets (one per started MaxPacketPoints of each polyline).
    struct Count
    {
        int records = 0;
        quint64 points = 0;
        quint64 packets = 0;
    };
    // Points of each point packet at most.
    static constexpr int MaxPacketPoints = 255;

    // The points an object yields, counted without building them; *packets
    // (when given) grows by its point packets.
    quint64 countObject(const MkMarkObject &object, bool shortenFill, quint64 *packets = nullptr) const;
    // Appends the path record of an object to the list; returns its points.
    quint64 buildObject(const MkMarkObject &object, bool shortenFill, MkPathRecordList &list) const;
    // The whole job, the graph's objects and then those of the image graph
    // (whose fill lines are points and stay whole). A job of more than cap
    // points is refused before anything is built; *points receives its size.
    Outcome build(const MkMarkGraph *graph, const MkMarkGraph *image, quint64 cap,
                  MkPathRecordList &list, quint64 *points) const;
    // The same job handed out as it is built, so that it can be sent while
    // the rest is still being built: counted() once the job is counted and
    // within the cap, then built() with each record, in order.
    Outcome stream(const MkMarkGraph *graph, const MkMarkGraph *image, quint64 cap,
                   const std::function<void(const Count &)> &counted,
                   const std::function<void(QVector<MkPathRecord> &)> &built, quint64 *points) const;
    // When the known lead holds the job's first record, the known figures
    // hold every other object but small ones (QuickCountElements outline
    // points and fill lines in all, counted here) and the job is within cap:
    // gives the count and the first record at once, records them in fresh,
    // and true; stream then hands out the records after the first only (it
    // neither counts nor calls counted). Otherwise false, and nothing changes.
    bool quickStart(const MkMarkGraph *graph, const MkMarkGraph *image, quint64 cap, Count *count,
                    MkPathRecord *first);
    // Set by quickStart when the known figures held the job whole: fresh
    // then holds nothing, and the known figures serve the next job too.
    bool countsReused() const;

    // Integer line from (x0, y0) to (x1, y1), one point per step of the major axis.
    static MkPolyline rasterizeLine(int x0, int y0, int x1, int y1);
    // Points rasterizeLine gives for these ends.
    static quint64 rasterSize(int x0, int y0, int x1, int y1);
    // Moves both ends 0.5 mark units inward; a line of length 0 stays as it is.
    static void shortenLine(QLineF &line);
    // Angle at p1 between the segment from p0 and the segment to p2, 0 to 360.
    static double cornerAngle(const QPointF &p0, const QPointF &p1, const QPointF &p2);
    // Copies of a corner point that make the galvo dwell there: the sharper
    // the corner, the more.
    static int cornerCopies(double angle, int cornerDelay);
    static void appendCornerDelay(double angle, int cornerDelay, MkPolyline &polyline);
    static void appendCorrectedPolyline(const MkPolyline &polyline, QVector<MkPolyline> &list,
                                        double step, MkLensCorrection *lens);
    // A point (step units) as the lens correction moves it.
    static QPoint correctedPoint(const QPoint &point, double step, MkLensCorrection *lens);
    // A coordinate in step units, truncated and held well inside 32 bits.
    static int toStep(double value);

private:
    bool cancelled() const;
    static bool sameLead(const Lead &lead, const MkMarkObject &object, const MkPathCounts::Context &context);
    // Builds the record of an object and hands it out whole, or in parts of
    // partPoints (when not 0) of which the first announces wholePoints.
    quint64 buildRecord(const MkMarkObject &object, bool shortenFill, quint64 partPoints, quint64 wholePoints,
                        const std::function<void(MkPathRecord &)> &handOut) const;
    // The objects of a job in order, each with whether its fill lines are
    // shortened (not those of the image graph).
    static QVector<QPair<const MkMarkObject *, bool>> jobObjects(const MkMarkGraph *graph, const MkMarkGraph *image);
    MkPathCounts::Context contextOf(const MkMarkObject &object, bool shortenFill) const;
    // What counting depends on besides the objects: each pen's context and that of the others.
    QHash<int, MkPathCounts::Context> penContexts() const;
    // Keeps the job's figures whole in fresh, so that the same job again is not looked up object by object.
    void keepJob(const MkMarkGraph *graph, const MkMarkGraph *image,
                 const QVector<MkPathCounts::Figures> &figures) const;
    // Builds and hands out the objects from the one given on; sizes holds
    // each object's points.
    Outcome buildFrom(const QVector<QPair<const MkMarkObject *, bool>> &objects, int from,
                      const QVector<quint64> &sizes,
                      const std::function<void(QVector<MkPathRecord> &)> &built) const;
    // Visits each outline segment as (p0, p1, ends in step units, next point
    // or null); returns false when the visitor stops.
    template<typename Visit>
    static bool forEachSegment(const MkMarkObject &object, double step, Visit visit);

    bool preview = false;
    QHash<int, Pen> pens;
    Pen missingPen;
    MkLensCorrection *lens = nullptr;
    const std::atomic<bool> *cancelFlag = nullptr;
    const MkPathCounts *knownCounts = nullptr;
    MkPathCounts *freshCounts = nullptr;
    const Lead *knownLead = nullptr;
    Lead *freshLead = nullptr;
    quint64 partPoints = 0;
    Spare *spare = nullptr;
    // Set by quickStart: the job's count and each object's points.
    bool started = false;
    bool reusedCounts = false;
    Count startCount;
    QVector<quint64> startSizes;
};

#endif // MKPATHBUILDER_H
