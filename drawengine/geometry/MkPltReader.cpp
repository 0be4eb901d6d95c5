#include "MkPltReader.h"

#include <QCoreApplication>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

const char DefaultLabelTerminator = '\x03';
const char Escape = '\x1b';

// What the reader does with a command.
enum class Use {
    Move,      // PU, PD, PA, PR
    Reset,     // IN, DF
    Skip,      // no change to the strokes
    SkipBare,  // no change without parameters, refused with them
    Refuse,    // draws or changes the drawing in a way not followed
};

// Settings of pens, speed, paper, output, fills and text: the strokes stay
// as they are (fills and text need commands that are refused).
const char *const Skipped[] = {
    "AC", "AD", "AS", "BP", "CO", "CR", "CT", "DI", "DR", "DT", "DV", "EC", "ES", "FS", "FT", "IP", "IR", "LA",
    "LO", "MC", "NP", "OA", "OC", "OD", "OE", "OF", "OH", "OI", "OL", "OO", "OP", "OS", "OT", "OW", "PC", "PG",
    "PP", "PS", "PT", "PW", "QL", "RF", "SA", "SD", "SI", "SL", "SP", "SR", "SS", "SV", "TD", "TR", "UL", "VA",
    "VN", "VS", "WU",
};

// Solid lines, no scaling, no rotation, no window, no symbols: only with
// parameters do they change the drawing.
const char *const SkippedBare[] = {"IW", "LT", "RO", "SC", "SM"};

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, line ends and other control bytes (a DOS end-of-file, padding).
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ' && c != Escape;
}

bool listed(const char *const *names, size_t count, const char *name)
{
    return std::any_of(names, names + count, [name](const char *n) { return std::strcmp(n, name) == 0; });
}

Use useOf(const char *name)
{
    static const char *const moves[] = {"PA", "PD", "PR", "PU"};
    if (listed(moves, 4, name))
        return Use::Move;
    if (std::strcmp(name, "IN") == 0 || std::strcmp(name, "DF") == 0)
        return Use::Reset;
    if (listed(Skipped, sizeof(Skipped) / sizeof(*Skipped), name))
        return Use::Skip;
    if (listed(SkippedBare, sizeof(SkippedBare) / sizeof(*SkippedBare), name))
        return Use::SkipBare;
    return Use::Refuse;
}

QString trText(const char *text)
{
    return QCoreApplication::translate("MkVecGraph", text);
}

// The printer-language wrapping that plotter drivers put around HP-GL/2:
// reset (ESC E), HP-GL/2 and PCL mode (ESC % n B, ESC % n A) and the job
// language's exit (ESC % -12345 X). Returns where it ends, or null for
// another escape sequence.
const char *skipEscape(const char *p, const char *end)
{
    if (end - p >= 2 && p[1] == 'E')
        return p + 2;
    if (end - p < 3 || p[1] != '%')
        return nullptr;
    const char *q = p + 2;
    if (q < end && *q == '-')
        ++q;
    const char *const digits = q;
    while (q < end && isDigit(*q))
        ++q;
    if (q == digits || q == end || (*q != 'A' && *q != 'B' && *q != 'X'))
        return nullptr;
    return q + 1;
}

// Reads the numbers of a parameter text: separated by commas, blanks or a
// sign, each an optional sign, digits and an optional fraction. False at
// the first text that is no such number.
bool readNumbers(const char *p, const char *stop, QVector<double> *numbers, QByteArray *bad)
{
    while (p < stop) {
        if (*p == ',' || isBlank(*p)) {
            ++p;
            continue;
        }
        const char *const begin = p;
        if (*p == '+' || *p == '-')
            ++p;
        const char *const digits = p;
        while (p < stop && isDigit(*p))
            ++p;
        if (p < stop && *p == '.') {
            ++p;
            while (p < stop && isDigit(*p))
                ++p;
        }
        const bool noDigits = p == digits || (p == digits + 1 && *digits == '.');
        const bool runsOn = p < stop && *p != ',' && *p != '+' && *p != '-' && !isBlank(*p);
        bool ok = !noDigits && !runsOn;
        const double value = ok ? QByteArray(begin, int(p - begin)).toDouble(&ok) : 0.0;
        if (!ok || !qIsFinite(value)) {
            const char *badEnd = begin;
            while (badEnd < stop && *badEnd != ',' && !isBlank(*badEnd) && badEnd - begin < 16)
                ++badEnd;
            *bad = QByteArray(begin, int(std::max<ptrdiff_t>(1, badEnd - begin)));
            return false;
        }
        numbers->append(value);
    }
    return true;
}

} // namespace

QPainterPath MkPltReader::parse(const QByteArray &content, QString *error)
{
    QPainterPath drawing;
    QPolygonF polyline;
    auto endPolyline = [&drawing, &polyline] {
        if (polyline.size() > 1)
            drawing.addPolygon(polyline);
        polyline.clear();
    };
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QPainterPath();
    };

    bool penDown = false;
    bool relative = false;
    QPointF position;
    char labelTerminator = DefaultLabelTerminator;
    // Each command named once, however often the file uses it.
    QStringList notFollowed;
    auto notFollow = [&notFollowed](const char *name) {
        if (!notFollowed.contains(QLatin1String(name)))
            notFollowed.append(QString::fromLatin1(name));
    };
    int points = 0;

    const char *const begin = content.constData();
    const char *p = begin;
    const char *const end = p + content.size();
    while (p < end) {
        if (isBlank(*p) || *p == ';') {
            ++p;
            continue;
        }
        const qint64 at = p - begin + 1;
        if (*p == Escape) {
            p = skipEscape(p, end);
            if (!p)
                return refuse(trText(QT_TRANSLATE_NOOP("MkVecGraph",
                                                       "the .plt file holds a printer control code (at byte %1)"))
                                      .arg(at));
            continue;
        }
        if (end - p >= 4 && std::memcmp(p, "@PJL", 4) == 0) {
            // A job-language line of the wrapping.
            p = std::find(p, end, '\n');
            continue;
        }
        if (end - p < 2 || !isLetter(p[0]) || !isLetter(p[1]))
            return refuse(
                    trText(QT_TRANSLATE_NOOP("MkVecGraph", "the .plt file holds text that is no plotter command "
                                                           "(at byte %1)"))
                            .arg(at));
        const char name[3] = {upper(p[0]), upper(p[1]), '\0'};
        p += 2;

        // Commands whose parameters are text, not numbers.
        if (std::strcmp(name, "LB") == 0) {
            // To its terminator, or to the end of the line without one.
            const char *stop = std::find(p, end, labelTerminator);
            if (stop == end)
                stop = std::find(p, end, '\n');
            p = stop == end ? end : stop + 1;
            notFollow(name);
            continue;
        }
        if (std::strcmp(name, "CO") == 0 || std::strcmp(name, "BP") == 0) {
            bool quoted = false;
            while (p < end && (quoted || *p != ';')) {
                if (*p == '"')
                    quoted = !quoted;
                ++p;
            }
            continue;
        }
        if (std::strcmp(name, "DT") == 0) {
            labelTerminator = DefaultLabelTerminator;
            if (p < end && *p != ';' && *p != '\0' && *p != '\n' && *p != Escape)
                labelTerminator = *p++;
            while (p < end && *p != ';' && !isLetter(*p) && *p != Escape)
                ++p;
            continue;
        }
        if (std::strcmp(name, "SM") == 0) {
            // A symbol drawn at every point; "SM;" turns it off.
            if (p < end && *p != ';' && !isBlank(*p)) {
                ++p;
                notFollow(name);
            }
            continue;
        }
        if (std::strcmp(name, "PE") == 0) {
            // Encoded polylines: letters are part of the encoding.
            p = std::find(p, end, ';');
            notFollow(name);
            continue;
        }

        // Numeric parameters: up to ";", the next command or an escape.
        const char *const parameters = p;
        while (p < end && *p != ';' && !isLetter(*p) && *p != Escape)
            ++p;
        const char *const stop = p;
        const bool bare = std::all_of(parameters, stop, [](char c) { return isBlank(c) || c == ','; });

        const Use use = useOf(name);
        if (use == Use::Skip)
            continue;
        if (use == Use::Reset) {
            // Both set absolute coordinates; IN also lifts the pen at the origin.
            if (std::strcmp(name, "IN") == 0) {
                penDown = false;
                endPolyline();
                position = QPointF();
            }
            relative = false;
            labelTerminator = DefaultLabelTerminator;
            continue;
        }
        if (use == Use::SkipBare && !bare && std::strcmp(name, "RO") == 0) {
            // No rotation: 0 degrees.
            QVector<double> angle;
            QByteArray bad;
            if (readNumbers(parameters, stop, &angle, &bad)
                && std::all_of(angle.begin(), angle.end(), [](double a) { return a == 0.0; }))
                continue;
        }
        if (use == Use::Refuse || (use == Use::SkipBare && !bare)) {
            notFollow(name);
            continue;
        }
        if (use == Use::SkipBare)
            continue;

        // PU, PD, PA, PR.
        if (name[1] == 'U') {
            penDown = false;
            endPolyline();
        } else if (name[1] == 'D') {
            penDown = true;
        } else {
            relative = name[1] == 'R';
        }
        QVector<double> numbers;
        QByteArray bad;
        if (!readNumbers(parameters, stop, &numbers, &bad))
            return refuse(trText(QT_TRANSLATE_NOOP("MkVecGraph",
                                                   "a coordinate of %1 in the .plt file is not a number: %2"))
                                  .arg(QString::fromLatin1(name), QString::fromLatin1(bad)));
        // A lone last coordinate is ignored, as plotters do.
        for (int i = 0; i + 1 < numbers.size(); i += 2) {
            const QPointF given(numbers.at(i), numbers.at(i + 1));
            const QPointF target = relative ? position + given : given;
            if (qAbs(target.x()) > MaxCoordinate || qAbs(target.y()) > MaxCoordinate)
                return refuse(trText(QT_TRANSLATE_NOOP("MkVecGraph",
                                                       "%1 in the .plt file moves beyond the plotter's range"))
                                      .arg(QString::fromLatin1(name)));
            if (penDown) {
                if (++points > MaxPoints)
                    return refuse(trText(QT_TRANSLATE_NOOP("MkVecGraph", "too many points in the .plt file")));
                if (polyline.isEmpty())
                    polyline.append(position);
                polyline.append(target);
            } else {
                endPolyline();
            }
            position = target;
        }
    }
    if (!notFollowed.isEmpty())
        return refuse(trText(QT_TRANSLATE_NOOP("MkVecGraph",
                                               "the .plt file uses commands this reader does not follow: %1"))
                              .arg(notFollowed.join(QStringLiteral(", "))));
    endPolyline();
    return drawing;
}
