/*
 * Maps points through a correction table of GridSize by GridSize entries, each holding the x and y
 * that the ideal grid point (gridValue(i), gridValue(j)) moves to. The table starts as the ideal
 * grid. refCorrection rebuilds it from the skew, trapezoid, barrel and scale parameters, and
 * readFile and writeFile move it to and from a file of little-endian floats. Both
 * linearInterpolation overloads scale a point by k into table units and find its cell. One uses a
 * binary search that clamps to edge cells; the other uses a half-table scan that leaves unmatched
 * points alone. Each then adds the bilinearly interpolated offset divided by k. One shared
 * instance is made by instance() and destroyed by release().
 */
#include "MkLensCorrection.h"

#include "MkLogging.h"
#include "MkSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>

MK_LOGGING_CATEGORY(MkLensCorrection)

namespace {

// The last row or column index; cells are named by their upper corner, so search results run from
// 1 to this.
constexpr int LastIndex = MkLensCorrection::GridSize - 1;
constexpr double GridStep = 1024.0;
// Turns skew angles given in degrees into radians in formulaPoint.
constexpr double Pi = 3.14159;
constexpr double TrapezoidDivisor = 429483.6225; // 655.35 squared
constexpr double BarrelDivisor = 65535.0;

} // namespace

// Created on the first instance() call; release() deletes it and nulls it, so the next instance()
// builds a fresh one holding the ideal grid.
MkLensCorrection *MkLensCorrection::m_this = nullptr;

MkLensCorrection::MkLensCorrection()
{
    m_param.scale[0] = 1.0f;
    m_param.scale[1] = 1.0f;
    m_param.fieldRect = QRectF(0, 0, 100, 100);
    // Until a table is read or built, correct nothing.
    buildIdealGrid();
}

MkLensCorrection *MkLensCorrection::instance()
{
    if (!m_this)
        m_this = new MkLensCorrection;
    return m_this;
}

void MkLensCorrection::release()
{
    delete m_this;
    m_this = nullptr;
}

// A zero scale becomes 1 in the caller's param too, since it is taken by non-const reference, so
// no axis is flattened to zero.
void MkLensCorrection::setParam(MkLensParam &param)
{
    for (float &s : param.scale) {
        if (s == 0.0f)
            s = 1.0f;
    }
    m_param = param;
}

MkLensParam MkLensCorrection::Param() const
{
    return m_param;
}

// gridValue(0) is -32768 and each step adds 1024, so gridValue(32) is 0.
float MkLensCorrection::gridValue(int n)
{
    return float(-32768.0 + GridStep * n);
}

// Every entry maps to itself, so both direction offsets are zero and interpolation returns points
// unchanged.
void MkLensCorrection::buildIdealGrid()
{
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j) {
            m_table[i][j][0] = gridValue(i);
            m_table[i][j][1] = gridValue(j);
        }
    }
}

// Starting from the ideal grid makes the formula act on undistorted coordinates; any table read
// from a file is overwritten, and m_tableLoaded is left as it is.
void MkLensCorrection::refCorrection()
{
    buildIdealGrid();
    for (auto &row : m_table) {
        for (auto &entry : row)
            formulaPoint(entry[0], entry[1]);
    }
}

void MkLensCorrection::formulaPoint(float &x, float &y) const
{
    const double skewX = m_param.skew[0];
    const double skewY = m_param.skew[1];
    const double trapX = m_param.trapezoid[0];
    const double trapY = m_param.trapezoid[1];
    const double barrelX = m_param.barrel[0];
    const double barrelY = m_param.barrel[1];

    const double tx = skewX != 0.0 ? std::tan(skewX * Pi / 180.0) : 0.0;
    const double ty = skewY != 0.0 ? std::tan(skewY * Pi / 180.0) : 0.0;
    double x1 = x;
    double y1 = y;
    if (tx != 0.0)
        x1 = double(x) + double(y) * tx;
    if (ty != 0.0)
        y1 = double(y) + double(x) * ty;

    // The product is taken once, so the x change does not feed the y change; with trapezoid[0] = 1
    // and x1 = y1 = 1024, x2 = 1024 + 4·1048576/429483.6225 ≈ 1033.77.
    const double p = x1 * y1;
    double x2 = x1;
    double y2 = y1;
    if (trapX != 0.0)
        x2 = x1 + 4.0 * trapX * p / TrapezoidDivisor;
    if (trapY != 0.0)
        y2 = y1 + 4.0 * trapY * p / TrapezoidDivisor;

    double x3 = x2;
    double y3 = y2;
    // A zero coefficient adds nothing, so one non-zero is enough to enter; y3 uses x2, not x3.
    // With barrel[0] = 1 at x2 = y2 = 32768, about 8192.25 is added, giving x3 ≈ 40960.25.
    if (barrelX != 0.0 || barrelY != 0.0) {
        x3 = x2 + barrelX * (y2 * y2 / BarrelDivisor) * x2 / BarrelDivisor;
        y3 = y2 + barrelY * (x2 * x2 / BarrelDivisor) * y2 / BarrelDivisor;
    }

    x = float(double(m_param.scale[0]) * x3);
    y = float(double(m_param.scale[1]) * y3);
}

void MkLensCorrection::binarySearch(const QPointF &p, int &i, int &j) const
{
    // Index 1 to 64 with key(index - 1) < v <= key(index); beyond either end
    // the nearest edge cell serves.
    auto search = [](double v, auto key) {
        // A NaN also fails this test and lands in cell 1.
        if (!(v > key(0)))
            return 1;
        if (v > key(LastIndex))
            return LastIndex;
        int lo = 0;
        int hi = LastIndex;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (mid > 0 && key(mid - 1) < v && v <= key(mid))
                return mid;
            if (key(mid) < v)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        // Only a table whose keys do not grow gets here.
        return qBound(1, lo, LastIndex);
    };

    // The row comes from the x keys of column 0, then the column from the y keys of that row only;
    // on the ideal grid x = 100 gives i = 33, since key(32) = 0 < 100 <= key(33) = 1024.
    i = search(p.x(), [this](int n) { return double(m_table[n][0][0]); });
    const int row = i;
    j = search(p.y(), [this, row](int n) { return double(m_table[row][n][1]); });
}

// Only the first row whose x range holds the point is tried; if no column in its half matches,
// false comes back without trying other rows. Points beyond the half, and NaN, give false.
bool MkLensCorrection::scanSearch(const QPointF &p, int &i, int &j) const
{
    // The half of the table on the point's side of the centre lines.
    const int firstRow = p.x() <= 0.0 ? 1 : LastIndex / 2 + 1;
    const int firstColumn = p.y() <= 0.0 ? 1 : LastIndex / 2 + 1;
    for (int r = firstRow; r < firstRow + LastIndex / 2; ++r) {
        if (!(m_table[r - 1][0][0] < p.x() && p.x() <= m_table[r][0][0]))
            continue;
        for (int c = firstColumn; c < firstColumn + LastIndex / 2; ++c) {
            if (m_table[r][c - 1][1] < p.y() && p.y() <= m_table[r][c][1]) {
                i = r;
                j = c;
                return true;
            }
        }
        return false;
    }
    return false;
}

double MkLensCorrection::Calculate_X_Direction(const QPointF &p, int i, int j) const
{
    const double x0 = gridValue(i - 1);
    const double x1 = gridValue(i);
    const double y0 = gridValue(j - 1);
    const double y1 = gridValue(j);
    auto offset = [this](int a, int b) { return double(m_table[a][b][0]) - gridValue(a); };

    // Weights come from the cell's ideal grid coordinates, not the table; for outside points
    // clamped to edge cells they leave 0..1 and extrapolate. At a cell's centre each corner weighs
    // a quarter.
    const double wx0 = (x1 - p.x()) / (x1 - x0);
    const double wx1 = (p.x() - x0) / (x1 - x0);
    const double atY0 = wx0 * offset(i - 1, j - 1) + wx1 * offset(i, j - 1);
    const double atY1 = wx0 * offset(i - 1, j) + wx1 * offset(i, j);
    return (y1 - p.y()) / (y1 - y0) * atY0 + (p.y() - y0) / (y1 - y0) * atY1;
}

double MkLensCorrection::Calculate_Y_Direction(const QPointF &p, int i, int j) const
{
    const double x0 = gridValue(i - 1);
    const double x1 = gridValue(i);
    const double y0 = gridValue(j - 1);
    const double y1 = gridValue(j);
    auto offset = [this](int a, int b) { return double(m_table[a][b][1]) - gridValue(b); };

    const double wy0 = (y1 - p.y()) / (y1 - y0);
    const double wy1 = (p.y() - y0) / (y1 - y0);
    // The same bilinear offset for y, blended along y first, then along x.
    const double atX1 = wy0 * offset(i, j - 1) + wy1 * offset(i, j);
    const double atX0 = wy0 * offset(i - 1, j - 1) + wy1 * offset(i - 1, j);
    return (x1 - p.x()) / (x1 - x0) * atX0 + (p.x() - x0) / (x1 - x0) * atX1;
}

QPointF MkLensCorrection::interpolate(const QPointF &point, const QPointF &p, double k,
                                      int i, int j) const
{
    const double dx = Calculate_X_Direction(p, i, j);
    const double dy = Calculate_Y_Direction(p, i, j);
    // The table works in controller units; the caller's point is in 1/k of them.
    return QPointF(point.x() + dx / k, point.y() + dy / k);
}

// The result lives in m_result and the next call overwrites it, so callers must copy it. Every
// finite point gets a cell, so every such point is moved.
QPointF &MkLensCorrection::linearInterpolation(QPointF point, double k)
{
    if (k == 0.0 || !std::isfinite(k)) {
        m_result = point;
        return m_result;
    }
    const QPointF p(k * point.x(), k * point.y());
    m_result = p;
    int i = 1;
    int j = 1;
    binarySearch(p, i, j);
    m_result = interpolate(point, p, k, i, j);
    return m_result;
}

QPointF &MkLensCorrection::linearInterpolation(double x, double y, double k)
{
    const QPointF point(x, y);
    if (k == 0.0 || !std::isfinite(k)) {
        m_result = point;
        return m_result;
    }
    const QPointF p(k * x, k * y);
    m_result = p;
    int i = 1;
    int j = 1;
    // Unlike the QPointF overload, a point the scan does not place comes back unchanged.
    if (scanSearch(p, i, j))
        m_result = interpolate(point, p, k, i, j);
    else
        m_result = point;
    return m_result;
}

bool MkLensCorrection::readFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_errorString = QStringLiteral("No lens correction file at \"%1\"").arg(path);
        m_tableLoaded = false;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = QStringLiteral("Cannot open lens correction file \"%1\": %2")
                            .arg(path, file.errorString());
        m_tableLoaded = false;
        return false;
    }
    if (file.size() != FileSize) {
        m_errorString = QStringLiteral("Lens correction file \"%1\" has %2 bytes, expected %3")
                            .arg(path).arg(file.size()).arg(FileSize);
        qCWarning(lcMk) << m_errorString;
        return false;
    }
    // Asking for one byte more catches a file that grew after the size check.
    const QByteArray bytes = file.read(FileSize + 1);
    if (bytes.size() != FileSize) {
        m_errorString = QStringLiteral("Cannot read lens correction file \"%1\": %2")
                            .arg(path, file.errorString());
        qCWarning(lcMk) << m_errorString;
        return false;
    }

    // Values fill a local table first, so a bad value anywhere leaves m_table intact; size and
    // value failures keep m_tableLoaded, while a missing or unopenable file clears it.
    float table[GridSize][GridSize][2];
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    float *values = &table[0][0][0];
    for (int n = 0; n < GridSize * GridSize * 2; ++n) {
        const quint32 bits = qFromLittleEndian<quint32>(data + n * 4);
        std::memcpy(&values[n], &bits, sizeof(float));
        // The reported offset is the float's byte position: the third value reports byte 8.
        if (!std::isfinite(values[n])) {
            m_errorString = QStringLiteral("Lens correction file \"%1\" holds an invalid value "
                                           "at byte %2")
                                .arg(path).arg(n * 4);
            qCWarning(lcMk) << m_errorString;
            return false;
        }
    }
    std::memcpy(m_table, table, sizeof(m_table));
    m_tableLoaded = true;
    m_errorString.clear();
    return true;
}

bool MkLensCorrection::writeFile(const QString &path)
{
    if (path.isEmpty()) {
        m_errorString = QStringLiteral("No path given for the lens correction file");
        return false;
    }

    // This is the layout readFile reads: each float's bits as a little-endian 32-bit word, in
    // [i][j][x, y] order. m_tableLoaded is not touched.
    QByteArray bytes(FileSize, Qt::Uninitialized);
    uchar *data = reinterpret_cast<uchar *>(bytes.data());
    const float *values = &m_table[0][0][0];
    for (int n = 0; n < GridSize * GridSize * 2; ++n) {
        quint32 bits;
        std::memcpy(&bits, &values[n], sizeof(bits));
        qToLittleEndian<quint32>(bits, data + n * 4);
    }

    QString reason;
    if (!MkSafeFile::write(path, bytes, &reason)) {
        m_errorString = QStringLiteral("Cannot write lens correction file \"%1\": %2").arg(path, reason);
        return false;
    }
    m_errorString.clear();
    return true;
}

// A successful readFile or writeFile clears it.
QString MkLensCorrection::getErrorString() const
{
    return m_errorString;
}

bool MkLensCorrection::sameTable(const MkLensCorrection &other) const
{
    // The comparison is by bits, so -0 and +0 differ while identical NaN patterns match.
    return std::memcmp(m_table, other.m_table, sizeof(m_table)) == 0;
}

bool MkLensCorrection::loadLens() const
{
    // In this file only a successful readFile or setLensLoad(true) sets it; refCorrection leaves
    // it alone.
    return m_tableLoaded;
}

void MkLensCorrection::setLensLoad(bool loaded)
{
    m_tableLoaded = loaded;
}
