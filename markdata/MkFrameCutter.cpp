#include "MkFrameCutter.h"

#include "MkLogging.h"
#include "MkTextEncoding.h"

MK_LOGGING_CATEGORY(MkFrameCutter)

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

void MkFrameCutter::cut(QStringList &frames)
{
    const int longestMarker = qMax(m_start.size(), m_end.size());
    for (;;) {
        const int start = m_start.isEmpty() ? -1 : m_buffer.indexOf(m_start, m_scanned);
        if (!m_inFrame) {
            if (start < 0) {
                // Only the bytes that may begin a start marker are kept.
                m_buffer.remove(0, qMax(0, m_buffer.size() - qMax(0, m_start.size() - 1)));
                m_scanned = 0;
                return;
            }
            m_buffer.remove(0, start + m_start.size());
            m_scanned = 0;
            m_inFrame = true;
            continue;
        }
        const int end = m_end.isEmpty() ? -1 : m_buffer.indexOf(m_end, m_scanned);
        if (start >= 0 && (end < 0 || start < end)) {
            // A new frame begins before this one ended.
            m_buffer.remove(0, start + m_start.size());
            m_scanned = 0;
            continue;
        }
        if (end > maxFrameBytes || (end < 0 && m_buffer.size() > maxFrameBytes + m_end.size())) {
            // Too long, wherever the reads split it.
            qCWarning(lcMk) << "frame without an end marker after" << maxFrameBytes
                            << "bytes dropped; waiting for the next start marker";
            if (end >= 0)
                m_buffer.remove(0, end + m_end.size());
            else // no start marker either: only what may begin one is kept
                m_buffer.remove(0, qMax(0, m_buffer.size() - qMax(0, m_start.size() - 1)));
            m_scanned = 0;
            m_inFrame = false;
            continue;
        }
        if (end >= 0) {
            frames.append(frameText(m_buffer.left(end)));
            m_buffer.remove(0, end + m_end.size());
            m_scanned = 0;
            m_inFrame = false;
            continue;
        }
        m_scanned = qMax(0, m_buffer.size() - (longestMarker - 1));
        return;
    }
}

QString MkFrameCutter::frameText(const QByteArray &body) const
{
    const QString text = MkTextEncoding::fromLocal8Bit(body);
    if (m_lineEnds == KeepLines)
        return text.trimmed();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString joined;
    joined.reserve(text.size());
    for (const QString &line : lines)
        joined += line.trimmed();
    return joined;
}
