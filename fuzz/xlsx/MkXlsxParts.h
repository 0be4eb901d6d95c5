#ifndef MKXLSXPARTS_H
#define MKXLSXPARTS_H

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPair>

// The parts form of fuzz_xlsx's inputs: each part as a line "@@ <name>"
// followed by its bytes, up to the next such line. A package's checksums
// and compression keep mutations of its XML from reaching the reader, so
// the target packs parts itself, stored as they are.
using MkXlsxPartList = QList<QPair<QString, QByteArray>>;

inline QByteArray mkXlsxJoinParts(const MkXlsxPartList &parts)
{
    QList<QByteArray> pieces;
    for (const auto &part : parts)
        pieces.append("@@ " + part.first.toUtf8() + '\n' + part.second);
    QByteArray bytes;
    for (const QByteArray &piece : qAsConst(pieces))
        bytes += (bytes.isEmpty() ? QByteArray() : QByteArray("\n")) + piece;
    return bytes;
}

// Bytes before the first part are left out, as is a part without a name line.
inline MkXlsxPartList mkXlsxSplitParts(const QByteArray &bytes)
{
    const QByteArray mark("\n@@ ");
    const QByteArray text = '\n' + bytes;
    MkXlsxPartList parts;
    for (int at = text.indexOf(mark); at >= 0;) {
        const int nameStart = at + mark.size();
        const int next = text.indexOf(mark, nameStart);
        const QByteArray piece = text.mid(nameStart, next < 0 ? -1 : next - nameStart);
        const int nameEnd = piece.indexOf('\n');
        if (nameEnd >= 0)
            parts.append({QString::fromUtf8(piece.left(nameEnd)), piece.mid(nameEnd + 1)});
        at = next;
    }
    return parts;
}

// The parts as a zip package; compression 0 stores them.
inline QByteArray mkXlsxPack(const MkXlsxPartList &parts, int method = 0)
{
    QByteArray package;
    QBuffer buffer(&package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    for (const auto &part : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first), nullptr, 0, method))
            continue;
        file.write(part.second);
        file.close();
    }
    zip.close();
    return package;
}

// The parts of a package, in its order.
inline MkXlsxPartList mkXlsxUnpack(const QByteArray &package)
{
    MkXlsxPartList parts;
    QByteArray copy(package);
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            parts.append({zip.getCurrentFileName(), file.readAll()});
    }
    return parts;
}

#endif // MKXLSXPARTS_H
