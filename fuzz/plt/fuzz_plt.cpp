// Reads the input as a .plt drawing. What reads holds only finite points,
// reads alike a second time, and is read back as the same polylines from
// its "PU x y;" / "PD x y;" form, one command a line, and from its comma
// form, one line with the pairs of each pen move joined.
#include "MkPltReader.h"

#include <QByteArray>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool sameElements(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i);
        const QPainterPath::Element eb = b.elementAt(i);
        // Exactly, the points being finite; -0 is written as 0.
        if (ea.type != eb.type || ea.x != eb.x || ea.y != eb.y)
            return false;
    }
    return true;
}

// Exactly, without an exponent (a letter would start a command).
QByteArray number(qreal value)
{
    const QByteArray shortest = QByteArray::number(value, 'g', 17);
    if (!shortest.contains('e'))
        return shortest;
    static char digits[1200];
    std::snprintf(digits, sizeof digits, "%.1100f", value);
    QByteArray exact(digits);
    while (exact.endsWith('0'))
        exact.chop(1);
    return exact;
}

// One command a line: "PU x y;" starts a polyline, "PD x y;" extends it.
QByteArray lineForm(const QPainterPath &drawing)
{
    QByteArray out;
    for (int i = 0; i < drawing.elementCount(); ++i) {
        const QPainterPath::Element e = drawing.elementAt(i);
        out += (e.isMoveTo() ? "PU" : "PD") + number(e.x) + ' ' + number(e.y) + ";\n";
    }
    return out;
}

// One line; the pairs of consecutive moves of the same kind in one command.
QByteArray commaForm(const QPainterPath &drawing)
{
    QByteArray out = "IN;SP1;";
    int kind = -1;
    for (int i = 0; i < drawing.elementCount(); ++i) {
        const QPainterPath::Element e = drawing.elementAt(i);
        const int now = e.isMoveTo() ? 0 : 1;
        if (now == kind)
            out += ',';
        else
            out += (kind < 0 ? "" : ";") + QByteArray(now == 0 ? "PU" : "PD");
        kind = now;
        out += number(e.x) + ',' + number(e.y);
    }
    return out + ";PU;SP0;";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QString error;
    const QPainterPath drawing = MkPltReader::parse(content, &error);
    if (!error.isEmpty() && !drawing.isEmpty())
        std::abort();
    for (int i = 0; i < drawing.elementCount(); ++i) {
        const QPainterPath::Element e = drawing.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || e.isCurveTo())
            std::abort();
    }

    QString again;
    if (!sameElements(MkPltReader::parse(content, &again), drawing) || again != error)
        std::abort();
    if (drawing.isEmpty())
        return 0;
    if (!sameElements(MkPltReader::parse(lineForm(drawing)), drawing)
        || !sameElements(MkPltReader::parse(commaForm(drawing)), drawing))
        std::abort();
    return 0;
}
