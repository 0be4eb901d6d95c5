/*
 * Keeps one Place per key built from category, level, file, line and text. Each Place holds when
 * it last wrote, how many repeats it holds and the last of them. admit writes a new or quiet place
 * and counts the rest. takeDue turns each place whose window has passed into one count record.
 * nextDueIn tells the manager how long it can sleep.
 */
#include "MkLogRepeats.h"

#include <algorithm>

namespace {
// Places held in memory before those quiet for a second are dropped.
const int placesBeforeCleanup = 4096;
} // namespace

QByteArray MkLogRepeats::placeOf(const Msg &msg)
{
    QByteArray place = msg.category + '\x1f' + QByteArray::number(msg.type) + '\x1f' + msg.file + ':'
                       + QByteArray::number(msg.line) + '\x1f';
    const QByteArray text = msg.msg.toUtf8();
    // A Debug key replaces each run of digits with one '#', so "read 12 of 300" and "read 7 of 8"
    // share the key "read # of #".
    if (msg.type != QtDebugMsg)
        return place + text;
    // Numbers aside: each run of digits counts as one.
    place.reserve(place.size() + text.size());
    for (int i = 0; i < text.size(); ++i) {
        const bool digit = text.at(i) >= '0' && text.at(i) <= '9';
        if (!digit)
            place += text.at(i);
        else if (i == 0 || text.at(i - 1) < '0' || text.at(i - 1) > '9')
            place += '#';
    }
    return place;
}

MkLogRepeats::Admission MkLogRepeats::admit(const Msg &msg, qint64 nowMs)
{
    if (msg.type == QtFatalMsg)
        return Write;
    // Quiet places are dropped only once the table is large, so a normal admit does not walk the
    // whole table.
    if (places.size() >= placesBeforeCleanup)
        forgetQuietPlaces(nowMs);
    const QByteArray key = placeOf(msg);
    const auto found = places.find(key);
    // A place writes again only when nothing is held and a full window has passed since it last
    // wrote. While repeats are held, it counts until takeDue writes the count.
    if (found == places.end() || (found->held == 0 && nowMs - found->since >= windowMs)) {
        Place &place = places[key];
        place.since = nowMs;
        place.held = 0;
        place.last = Msg();
        return Write;
    }
    found->last = msg;
    // FirstCount is returned once per held run, at held 1.
    return ++found->held == 1 ? FirstCount : Count;
}

QList<Msg> MkLogRepeats::takeDue(qint64 nowMs, bool flush)
{
    QList<Msg> due;
    for (auto place = places.begin(); place != places.end(); ++place) {
        if (place->held == 0 || (!flush && nowMs - place->since < windowMs))
            continue;
        Msg count = place->last;
        count.msg = QStringLiteral("%1 (%2 more like it in %3 s)")
                        .arg(place->last.msg)
                        .arg(place->held)
                        .arg(QString::number(double(nowMs - place->since) / 1000.0, 'f', 1));
        due << count;
        // since moves to now, so this place's next count is due a window later.
        place->since = nowMs;
        place->held = 0;
        place->last = Msg();
    }
    // Counts from different places go out in the order of their last record's time.
    std::sort(due.begin(), due.end(), [](const Msg &a, const Msg &b) { return a.time < b.time; });
    forgetQuietPlaces(nowMs);
    return due;
}

qint64 MkLogRepeats::nextDueIn(qint64 nowMs) const
{
    qint64 next = -1;
    for (const Place &place : places) {
        if (place.held == 0)
            continue;
        const qint64 in = qMax<qint64>(0, place.since + windowMs - nowMs);
        next = next < 0 ? in : qMin(next, in);
    }
    return next;
}

void MkLogRepeats::forgetQuietPlaces(qint64 nowMs)
{
    for (auto place = places.begin(); place != places.end();) {
        if (place->held == 0 && nowMs - place->since >= windowMs)
            place = places.erase(place);
        else
            ++place;
    }
}
