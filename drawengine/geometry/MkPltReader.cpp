#include "MkPltReader.h"

#include <QCoreApplication>
#include <QPolygonF>

#include <algorithm>

namespace {

const char LabelTerminator = '\x03';

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == ',';
}

double coordinate(const char *begin, const char *end)
{
    bool ok = false;
    const double value = QByteArray::fromRawData(begin, int(end - begin)).toDouble(&ok);
    return ok && qIsFinite(value) ? value : 0.0;
}

} // namespace

QPainterPath MkPltReader::parse(const QByteArray &content, QString *error)
{
    QPainterPath drawing;
    QPolygonF polyline;
    auto endPolyline = [&drawing, &polyline] {
        if (!polyline.isEmpty())
            drawing.addPolygon(polyline);
        polyline.clear();
    };

    int points = 0;
    const char *p = content.constData();
    const char *const end = p + content.size();
    while (p < end) {
        while (p < end && (isBlank(*p) || *p == ';'))
            ++p;
        if (p == end)
            break;
        const char *const command = p;
        if (end - p >= 2 && p[0] == 'L' && p[1] == 'B') {
            // A label's text may hold ";": it runs to its terminator, or to
            // the end of the line when it has none.
            const char *stop = std::find(p, end, LabelTerminator);
            if (stop == end)
                stop = std::find(p, end, '\n');
            p = stop == end ? end : stop + 1;
            continue;
        }
        while (p < end && *p != ';' && *p != '\n')
            ++p;
        const char *const stop = p;
        if (stop - command < 2 || command[0] != 'P' || (command[1] != 'U' && command[1] != 'D'))
            continue;

        const bool penUp = command[1] == 'U';
        if (penUp)
            endPolyline();
        bool haveX = false;
        double x = 0.0;
        for (const char *q = command + 2; q < stop;) {
            while (q < stop && isSeparator(*q))
                ++q;
            const char *const token = q;
            while (q < stop && !isSeparator(*q))
                ++q;
            if (q == token)
                continue;
            const double value = coordinate(token, q);
            if (!haveX) {
                x = value;
                haveX = true;
                continue;
            }
            haveX = false;
            if (++points > MaxPoints) {
                if (error)
                    *error = QCoreApplication::translate("MkVecGraph", "too many points in the .plt file");
                return QPainterPath();
            }
            // Each point of a pen-up move starts a polyline of its own.
            if (penUp)
                endPolyline();
            polyline.append(QPointF(x, value));
        }
    }
    endPolyline();
    return drawing;
}
