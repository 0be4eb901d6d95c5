#ifndef MKFUZZREADS_H
#define MKFUZZREADS_H

#include <QtGlobal>

// Cuts a stream into reads, as a socket or port delivers it: each read 1 to
// largest bytes long, the lengths drawn from the seed (an input's first
// byte), so that an input always splits alike.
class MkFuzzReads
{
public:
    MkFuzzReads(quint8 seed, int largest)
        : m_state(0x9E3779B9u ^ seed)
        , m_largest(quint32(qMax(1, largest)))
    {
    }

    // The next read's length, at most left.
    int next(int left)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return qMin(1 + int(m_state % m_largest), left);
    }

    // The last number drawn.
    quint32 last() const { return m_state; }

private:
    quint32 m_state;
    quint32 m_largest;
};

#endif // MKFUZZREADS_H
