#ifndef MKWIREWRITER_H
#define MKWIREWRITER_H

#include <QByteArray>
#include <QDataStream>

// Appends the little-endian fields of the controller's payloads to a byte
// array. A value that does not fit its field is clamped to the field's range
// with a warning naming the field, never wrapped.
class MkWireWriter
{
public:
    explicit MkWireWriter(QByteArray *target);

    void putBool(bool value);
    // One byte, 0 to 255.
    void putU8(qint64 value, const char *field);
    // One byte, -128 to 127.
    void putI8(qint64 value, const char *field);
    // Two bytes. The controller reads some words as signed and some (the
    // periods, 50000 / f) as unsigned, so both ranges pass: -32768 to 65535.
    void putWord(qint64 value, const char *field);
    // Two bytes, 0 to 65535.
    void putU16(qint64 value, const char *field);
    // Four bytes, signed.
    void putI32(qint64 value, const char *field);
    // Four bytes, unsigned.
    void putU32(qint64 value, const char *field);

    // A float parameter truncated toward zero; NaN gives 0 with a warning and
    // values beyond every field's range are held there.
    static qint64 truncate(double value, const char *field);
    // value held to [min, max], with a warning when it had to move.
    static qint64 clamp(qint64 value, qint64 min, qint64 max, const char *field);

private:
    QDataStream stream;
};

#endif // MKWIREWRITER_H
