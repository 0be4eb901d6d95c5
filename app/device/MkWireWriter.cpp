/*
 * Serialises controller payload fields into a byte array through a QDataStream that appends in
 * little-endian order. Each put method first holds its value to the field's range with clamp,
 * which logs the field name when the value moves, and then writes the fixed-width type. truncate
 * turns a double into the qint64 that the put methods take.
 */
#include "MkWireWriter.h"

#include "MkLogging.h"

#include <cmath>
#include <limits>

MK_LOGGING_CATEGORY(MkWireWriter)

namespace {
// Far beyond the widest (32-bit) field, well inside qint64.
constexpr double truncateLimit = 1e12;
}

MkWireWriter::MkWireWriter(QByteArray *target)
    : stream(target, QIODevice::WriteOnly | QIODevice::Append)
{
    // QDataStream writes big-endian unless told otherwise.
    stream.setByteOrder(QDataStream::LittleEndian);
}

void MkWireWriter::putBool(bool value)
{
    // QDataStream writes a bool as a single byte.
    stream << value;
}

void MkWireWriter::putU8(qint64 value, const char *field)
{
    stream << quint8(clamp(value, 0, 0xFF, field));
}

void MkWireWriter::putI8(qint64 value, const char *field)
{
    stream << qint8(clamp(value, -0x80, 0x7F, field));
}

void MkWireWriter::putWord(qint64 value, const char *field)
{
    // For example, -1 is held as -1 and masked to 0xFFFF, 40000 passes and is written as 0x9C40,
    // and 70000 is clamped to 0xFFFF.
    stream << quint16(clamp(value, -0x8000, 0xFFFF, field) & 0xFFFF);
}

void MkWireWriter::putU16(qint64 value, const char *field)
{
    stream << quint16(clamp(value, 0, 0xFFFF, field));
}

void MkWireWriter::putI32(qint64 value, const char *field)
{
    stream << qint32(clamp(value, std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max(), field));
}

void MkWireWriter::putU32(qint64 value, const char *field)
{
    stream << quint32(clamp(value, 0, std::numeric_limits<quint32>::max(), field));
}

qint64 MkWireWriter::truncate(double value, const char *field)
{
    if (std::isnan(value)) {
        qCWarning(lcMk) << field << "is not a number, sent as 0";
        return 0;
    }
    // This also catches +infinity, and it keeps the conversion below in range: converting a double
    // outside qint64 is undefined.
    if (value > truncateLimit)
        return qint64(truncateLimit);
    if (value < -truncateLimit)
        return -qint64(truncateLimit);
    // The conversion truncates toward zero, so -2.7 gives -2 and 2.7 gives 2.
    return qint64(value);
}

qint64 MkWireWriter::clamp(qint64 value, qint64 min, qint64 max, const char *field)
{
    if (value >= min && value <= max)
        return value;
    // For example, putU8(300) writes 255 and putI8(-200) writes -128, each with a warning.
    const qint64 held = value < min ? min : max;
    qCWarning(lcMk) << field << value << "does not fit its field, sent as" << held;
    return held;
}
