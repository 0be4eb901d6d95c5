/*
 * Turns one loaded polyline into successive 0x01 point packets of up to maxPoints points, 4 bytes
 * each, x then y. A cursor marks where the next packet starts, so getPackage is called until it
 * returns an empty packet, and the list is dropped once the cursor reaches its end. Each packet
 * first takes a fast path (four points at a time under SSE2, else a scalar loop) that holds only
 * while every scaled coordinate stays well inside int; otherwise it is rebuilt point by point
 * through packExact and fieldPosition.
 */
#include "MkSendPenPointPack.h"

#include "MkLogging.h"
#include "MkSettingsManager.h"
#include "MkWireWriter.h"

#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

MK_LOGGING_CATEGORY(MkSendPenPointPack)

namespace {
// Added to a held coordinate in [-0x8000, 0x7FFF] to give its unsigned 16-bit wire value: -0x8000
// becomes 0 and 0x7FFF becomes 0xFFFF.
constexpr int fieldCentre = 0x8000;
// Bits of MkSettingsManager::galvoAxisFlags: the swap bit exchanges and negates both axes, and the
// reverse bits then mirror one axis each.
constexpr int swapAxes = 0x01;
constexpr int reverseX = 0x02;
constexpr int reverseY = 0x04;
}

// Starts with step factor 6, full-size packets and no points.
MkSendPenPointPack::MkSendPenPointPack()
    : stepFactor(6.0f)
    , maxPoints(MaxPointsPerPacket)
    , cursor(0)
{
}

void MkSendPenPointPack::setPoints(const QVector<QPoint> &polyline)
{
    // Loading restarts at point 0 even if the previous polyline was only partly sent.
    points = polyline;
    cursor = 0;
}

const QVector<QPoint> &MkSendPenPointPack::getPoints() const
{
    return points;
}

bool MkSendPenPointPack::isEmpty() const
{
    return points.isEmpty();
}

float MkSendPenPointPack::getStepFactor() const
{
    return stepFactor;
}

void MkSendPenPointPack::setStepFactor(float factor)
{
    stepFactor = factor;
}

namespace {

// Whether every coordinate of the points, times the step, truncates to a
// value well inside int (NaN and infinities fail).
bool scalesSafely(const QPoint *in, int count, float step)
{
    // 2^30 leaves room for the later negations without int overflow; every comparison with NaN is
    // false, so a NaN product fails the test.
    constexpr float limit = 1 << 30;
    bool safe = true;
    for (int i = 0; i < count; ++i) {
        const float x = float(in[i].x()) * step;
        const float y = float(in[i].y()) * step;
        safe &= (x > -limit) & (x < limit) & (y > -limit) & (y < limit);
    }
    return safe;
}

// The packet's point data, as the exact path below gives it, at memory
// speed: a multiply, a truncation and a sign flip per coordinate. Returns
// the points held at the field's edge.
template<bool Swap>
int packFast(const QPoint *in, int count, float step, int signX, int signY, uchar *out)
{
    int clamped = 0;
    for (int i = 0; i < count; ++i) {
        // Truncation goes toward zero, as in fieldPosition: with step 6, x = 3 gives 18, and a
        // product of -2.5 gives -2.
        const int tx = int(float(in[i].x()) * step);
        const int ty = int(float(in[i].y()) * step);
        // Swap maps (tx, ty) to (-ty, -tx) before the mirror signs apply, the same order as
        // fieldPosition.
        const int x = signX * (Swap ? -ty : tx);
        const int y = signY * (Swap ? -tx : ty);
        const int heldX = qBound(-fieldCentre, x, fieldCentre - 1);
        const int heldY = qBound(-fieldCentre, y, fieldCentre - 1);
        clamped += (heldX != x) | (heldY != y);
        // Each point takes 4 bytes, x then y, little-endian; for example x = -1 is sent as 0x7FFF.
        qToLittleEndian(quint16(heldX + fieldCentre), out + 4 * i);
        qToLittleEndian(quint16(heldY + fieldCentre), out + 4 * i + 2);
    }
    return clamped;
}

#if defined(__SSE2__)
// packFast four points at a time: the saturating pack to 16 bits is the
// hold at the field's edge, and x ^ 0x8000 is x + 0x8000 in 16 bits.
// Returns false when a coordinate does not scale safely (nothing is then
// to be trusted of out); *clamped counts the points held.
template<bool Swap>
bool packVector(const QPoint *in, int count, float step, int signX, int signY, uchar *out, int *clamped)
{
    const __m128 scale = _mm_set1_ps(step);
    const __m128 limit = _mm_set1_ps(float(1 << 30));
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // Lanes x, y, x, y: -1 where the coordinate is negated.
    const __m128i negate = _mm_set_epi32(signY < 0 ? -1 : 0, signX < 0 ? -1 : 0, signY < 0 ? -1 : 0,
                                         signX < 0 ? -1 : 0);
    const __m128i high = _mm_set1_epi32(fieldCentre - 1);
    const __m128i low = _mm_set1_epi32(-fieldCentre);
    const __m128i offset = _mm_set1_epi16(short(0x8000));
    __m128i unsafe = _mm_setzero_si128();
    int held = 0;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Each 128-bit load takes two QPoints as four int lanes x, y, x, y, so fa holds points i
        // and i+1 and fb points i+2 and i+3.
        __m128 fa = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i))), scale);
        __m128 fb = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 2))), scale);
        // Clearing the sign bit gives the magnitude; cmpnlt is true for a magnitude of at least
        // 2^30 and for NaN, so either one marks the run unsafe.
        unsafe = _mm_or_si128(unsafe, _mm_castps_si128(_mm_cmpnlt_ps(_mm_and_ps(fa, absMask), limit)));
        unsafe = _mm_or_si128(unsafe, _mm_castps_si128(_mm_cmpnlt_ps(_mm_and_ps(fb, absMask), limit)));
        __m128i a = _mm_cvttps_epi32(fa);
        __m128i b = _mm_cvttps_epi32(fb);
        if (Swap) {
            // (x, y) becomes (-y, -x).
            const __m128i zero = _mm_setzero_si128();
            // Shuffle 2, 3, 0, 1 exchanges x and y within each point, and subtracting from zero
            // negates both.
            a = _mm_sub_epi32(zero, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 3, 0, 1)));
            b = _mm_sub_epi32(zero, _mm_shuffle_epi32(b, _MM_SHUFFLE(2, 3, 0, 1)));
        }
        // (v ^ -1) - (-1) is -v and (v ^ 0) - 0 is v, so only the lanes whose mask is set are
        // mirrored.
        a = _mm_sub_epi32(_mm_xor_si128(a, negate), negate);
        b = _mm_sub_epi32(_mm_xor_si128(b, negate), negate);
        const int outside = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(a, high), _mm_cmplt_epi32(a, low)),
                                                           _mm_or_si128(_mm_cmpgt_epi32(b, high), _mm_cmplt_epi32(b, low))));
        if (outside) {
            // Bytes 0-7 of a register are its first point, 8-15 its second.
            const int outA = _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(a, high), _mm_cmplt_epi32(a, low)));
            const int outB = _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(b, high), _mm_cmplt_epi32(b, low)));
            held += ((outA & 0x00FF) != 0) + ((outA & 0xFF00) != 0) + ((outB & 0x00FF) != 0) + ((outB & 0xFF00) != 0);
        }
        // packs_epi32 saturates each lane to [-0x8000, 0x7FFF], the same hold that qBound gives;
        // xor with 0x8000 then adds the centre modulo 2^16. The lanes come out as x, y per point
        // for the four points.
        const __m128i packed = _mm_xor_si128(_mm_packs_epi32(a, b), offset);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * i), packed);
    }
    // Safety is checked once, after the loop; on failure the caller discards out and rebuilds the
    // packet. The last 0 to 3 points go through the scalar path.
    if (_mm_movemask_epi8(unsafe) != 0 || !scalesSafely(in + i, count - i, step))
        return false;
    held += packFast<Swap>(in + i, count - i, step, signX, signY, out + 4 * i);
    *clamped = held;
    return true;
}
#endif

} // namespace

QByteArray MkSendPenPointPack::getPackage()
{
    // Points left after the cursor, capped at maxPoints: 600 points give packets of 255, 255 and
    // 90, and then an empty one.
    const quint64 left = cursor < quint64(points.size()) ? quint64(points.size()) - cursor : 0;
    const int count = int(qMin<quint64>(quint64(qMax(0, maxPoints)), left));
    QByteArray packet;
    int clamped = 0;
    if (count > 0) {
        // The axis flags are read once per packet, so a settings change applies from the next
        // packet on.
        const int axes = MkSettingsManager::galvoAxisFlags();
        const QPoint *in = points.constData() + cursor;
        const int signX = (axes & reverseX) ? -1 : 1;
        const int signY = (axes & reverseY) ? -1 : 1;
        packet = payload(0x01, 4 * count);
        uchar *out = reinterpret_cast<uchar *>(packet.data()) + HeaderSize;
#if defined(__SSE2__)
        const bool packed = (axes & swapAxes) ? packVector<true>(in, count, stepFactor, signX, signY, out, &clamped)
                                              : packVector<false>(in, count, stepFactor, signX, signY, out, &clamped);
#else
        const bool packed = scalesSafely(in, count, stepFactor);
        if (packed) {
            clamped = (axes & swapAxes) ? packFast<true>(in, count, stepFactor, signX, signY, out)
                                        : packFast<false>(in, count, stepFactor, signX, signY, out);
        }
#endif
        // When the fast path refuses, the packet restarts from its bare header and gets its points
        // appended one by one through the wire writer.
        if (!packed) {
            packet = header(0x01);
            clamped = packExact(in, count, axes, &packet);
        }
        cursor += quint64(count);
    }
    if (clamped > 0)
        qCWarning(lcMk) << clamped << "points outside the field held at its edge";
    // After the last packet the cursor returns to 0 and the list is released, so isEmpty becomes
    // true.
    if (cursor >= quint64(points.size())) {
        cursor = 0;
        // Not clear(): that would copy a list still shared with the caller.
        points = QVector<QPoint>();
    }
    return packet;
}

void MkSendPenPointPack::fieldPosition(const QPoint &point, float step, int axes, qint64 *x, qint64 *y)
{
    qint64 fx = MkWireWriter::truncate(float(point.x()) * step, "point x");
    qint64 fy = MkWireWriter::truncate(float(point.y()) * step, "point y");
    // Swap comes before mirror: with the swap and reverseX bits set, (10, 20) becomes (-20, -10)
    // and then (20, -10).
    if (axes & swapAxes) {
        const qint64 swappedX = -fy;
        fy = -fx;
        fx = swappedX;
    }
    if (axes & reverseX)
        fx = -fx;
    if (axes & reverseY)
        fy = -fy;
    *x = fx;
    *y = fy;
}

int MkSendPenPointPack::packExact(const QPoint *in, int count, int axes, QByteArray *packet) const
{
    MkWireWriter out(packet);
    int clamped = 0;
    for (int i = 0; i < count; ++i) {
        qint64 x = 0;
        qint64 y = 0;
        fieldPosition(in[i], stepFactor, axes, &x, &y);
        // Holding in 64 bits before the 16-bit put keeps every written value within 0 to 0xFFFF
        // once fieldCentre is added.
        const qint64 heldX = qBound<qint64>(FieldMin, x, FieldMax);
        const qint64 heldY = qBound<qint64>(FieldMin, y, FieldMax);
        if (heldX != x || heldY != y)
            ++clamped;
        out.putU16(heldX + fieldCentre, "point x");
        out.putU16(heldY + fieldCentre, "point y");
    }
    return clamped;
}
