/*
 * Helpers that build, read and write 65 by 65 lens tables as flat vectors indexed by index(i, j),
 * for comparison with the files the library writes.
 */
#ifndef LENSTABLEFILE_H
#define LENSTABLEFILE_H

#include <QDataStream>
#include <QFile>
#include <QPointF>
#include <QVector>

// Reads and writes .ctf tables for the tests, independently of the library:
// 65 x 65 records (x index outer) of two float32 little-endian values.
namespace LensTableFile {

constexpr int GridSize = 65;

inline double grid(int n)
{
    // Node n lies at -32768 + 1024 n, so n 0, 32 and 64 give -32768, 0 and 32768.
    return -32768.0 + 1024.0 * n;
}

inline int index(int i, int j)
{
    // The x index is outer: index(1, 0) is 65.
    return i * GridSize + j;
}

inline QVector<QPointF> idealTable()
{
    QVector<QPointF> table;
    for (int i = 0; i < GridSize; ++i) {
        for (int j = 0; j < GridSize; ++j)
            table.append(QPointF(grid(i), grid(j)));
    }
    return table;
}

inline QVector<QPointF> read(const QString &path)
{
    QVector<QPointF> table;
    QFile file(path);
    // Any file that cannot be opened or is not exactly 65 * 65 * 8 = 33800 bytes yields an empty
    // table.
    if (!file.open(QIODevice::ReadOnly) || file.size() != GridSize * GridSize * 8)
        return table;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (int n = 0; n < GridSize * GridSize; ++n) {
        float x = 0;
        float y = 0;
        in >> x >> y;
        table.append(QPointF(x, y));
    }
    return table;
}

inline bool write(const QString &path, const QVector<QPointF> &table)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const QPointF &p : table)
        out << float(p.x()) << float(p.y());
    // The number of points is not checked, so a table of any size is written.
    return out.status() == QDataStream::Ok;
}

} // namespace LensTableFile

#endif // LENSTABLEFILE_H
