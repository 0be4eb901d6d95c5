#ifndef MKLENSCORRECTION_H
#define MKLENSCORRECTION_H

#include "MkLensCorrectionGlobal.h"
#include "MkLensParam.h"

#include <QPointF>
#include <QString>

// The process-wide galvo field correction: a 65 by 65 table that maps each
// point of the ideal grid G(n) = -32768 + 1024 n (controller units) to its
// corrected position. Points in between are corrected by bilinear
// interpolation of the offsets of the surrounding grid cell.
class MKLENSCORRECTION_EXPORT MkLensCorrection
{
public:
    static constexpr int GridSize = 65;
    static constexpr int FileSize = GridSize * GridSize * 2 * 4;

    static MkLensCorrection *instance();
    // Deletes the one object; the next instance() creates a fresh one.
    static void release();

    // Copies take the whole object: table, parameters, result and flag.
    MkLensCorrection(const MkLensCorrection &other) = default;
    MkLensCorrection &operator=(const MkLensCorrection &other) = default;
    MkLensCorrection &operator=(MkLensCorrection &&other) = default;

    // A scale factor of exactly 0 is set to 1 in the caller's record too.
    void setParam(MkLensParam &param);
    MkLensParam Param() const;

    // Rebuilds the whole table from the ideal grid and the parameters.
    void refCorrection();
    // Applies the correction formula to one point in place.
    void formulaPoint(float &x, float &y) const;

    // Corrects a point given in units of 1/k controller units: the offset is
    // looked up at (k x, k y) and added divided by k. The reference points
    // into this object and is overwritten by the next call.
    QPointF &linearInterpolation(QPointF point, double k);
    // The same, finding the cell by scanning the point's half of the table;
    // a point that no cell holds comes back unchanged.
    QPointF &linearInterpolation(double x, double y, double k);

    // Reads a .ctf table (65 x 65 records of two float32 little-endian).
    // A file of any other size or with non-finite values is refused and
    // leaves the table and the loaded flag as they were.
    bool readFile(const QString &path);
    // Writes the table atomically; the loaded flag is not changed.
    bool writeFile(const QString &path);
    QString getErrorString() const;

    bool loadLens() const;
    void setLensLoad(bool loaded);
    // Whether both hold the same table, so that they correct every point alike.
    bool sameTable(const MkLensCorrection &other) const;

private:
    MkLensCorrection();

    static float gridValue(int n);
    void buildIdealGrid();
    // The point plus the offset interpolated at p = k * point, divided by k.
    QPointF interpolate(const QPointF &point, const QPointF &p, double k, int i, int j) const;

    // Finds the cell (i, j), both 1 to 64, whose corrected keys bracket p.
    void binarySearch(const QPointF &p, int &i, int &j) const;
    bool scanSearch(const QPointF &p, int &i, int &j) const;
    double Calculate_X_Direction(const QPointF &p, int i, int j) const;
    double Calculate_Y_Direction(const QPointF &p, int i, int j) const;

    float m_table[GridSize][GridSize][2];
    MkLensParam m_param;
    QPointF m_result;
    bool m_tableLoaded = false;
    QString m_errorString;

    static MkLensCorrection *m_this;
};

#endif // MKLENSCORRECTION_H
