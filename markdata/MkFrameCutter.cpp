#include "MkFrameCutter.h"

#include "MkTextEncoding.h"

MkFrameCutter::MkFrameCutter(LineEnds lineEnds)
    : MkFrameCutter(QByteArray(1, '\x02'), QByteArray(1, '\x03'), lineEnds)
{
}

MkFrameCutter::MkFrameCutter(const QByteArray &start, const QByteArray &end, LineEnds lineEnds)
    : m_start(start)
    , m_end(end)
    , m_lineEnds(lineEnds)
{
}

void MkFrameCutter::setMarkers(const QByteArray &start, const QByteArray &end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    m_scanned = 0;
}

QByteArray MkFrameCutter::start() const
{
    return m_start;
}

QByteArray MkFrameCutter::end() const
{
    return m_end;
}

MkFrameCutter::LineEnds MkFrameCutter::lineEnds() const
{
    return m_lineEnds;
}

QStringList MkFrameCutter::feed(const QByteArray &bytes)
{
    QStringList frames;
    // In slices, so that the buffer never holds much more than one frame.
    for (int offset = 0; offset < bytes.size(); offset += maxFrameBytes) {
        m_buffer.append(bytes.constData() + offset, qMin(maxFrameBytes, bytes.size() - offset));
        cut(frames);
    }
    return frames;
}

void MkFrameCutter::reset()
{
    m_buffer.clear();
    m_scanned = 0;
    m_inFrame = false;
}

bool MkFrameCutter::inFrame() const
{
    return m_inFrame;
}

int MkFrameCutter::takeDroppedFrames()
{
    const int dropped = m_droppedFrames;
    m_droppedFrames = 0;
    return dropped;
}

void MkFrameCutter::cut(QStringList &frames)
{
    const int longestMarker = qMax(m_start.size(), m_end.size());
    const int startTail = qMax(0, m_start.size() - 1);
    // Bytes before head are used up; they leave the buffer once, at the end,
    // so that a read of many small frames costs no more than one of a few.
    int head = 0;
    const auto consumeTo = [this, &head](int at) {
        head = at;
        m_scanned = at;
    };
    for (;;) {
        const int from = qMax(head, m_scanned);
        const int start = m_start.isEmpty() ? -1 : m_buffer.indexOf(m_start, from);
        if (!m_inFrame) {
            if (start < 0) {
                // Only the bytes that may begin a start marker are kept.
                m_buffer.remove(0, qMax(head, m_buffer.size() - startTail));
                m_scanned = 0;
                return;
            }
            consumeTo(start + m_start.size());
            m_inFrame = true;
            continue;
        }
        const int end = m_end.isEmpty() ? -1 : m_buffer.indexOf(m_end, from);
        if (start >= 0 && (end < 0 || start < end)) {
            // A new frame begins before this one ended.
            consumeTo(start + m_start.size());
            continue;
        }
        if ((end >= 0 && end - head > maxFrameBytes)
            || (end < 0 && m_buffer.size() - head > maxFrameBytes + m_end.size())) {
            // Too long, wherever the reads split it.
            ++m_droppedFrames;
            m_inFrame = false;
            if (end >= 0) {
                consumeTo(end + m_end.size());
            } else { // no start marker either: only what may begin one is kept
                m_buffer.remove(0, qMax(head, m_buffer.size() - startTail));
                consumeTo(0);
            }
            continue;
        }
        if (end >= 0) {
            frames.append(frameText(m_buffer.mid(head, end - head)));
            consumeTo(end + m_end.size());
            m_inFrame = false;
            continue;
        }
        m_buffer.remove(0, head);
        m_scanned = qMax(0, m_buffer.size() - (longestMarker - 1));
        return;
    }
}

QString MkFrameCutter::frameText(const QByteArray &body) const
{
    if (m_lineEnds == KeepLines || !body.contains('\n'))
        return MkTextEncoding::fromLocal8Bit(body);
    QByteArray joined = body;
    joined.replace("\r\n", QByteArray()).replace('\n', QByteArray());
    return MkTextEncoding::fromLocal8Bit(joined);
}
