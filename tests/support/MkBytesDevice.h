#ifndef MKBYTESDEVICE_H
#define MKBYTESDEVICE_H

// The same bytes read from memory or from a file on disk, whose reads and
// seeks behave differently.

#include <QBuffer>
#include <QTemporaryFile>

class MkBytesDevice
{
public:
    MkBytesDevice(const QByteArray &bytes, bool onFile)
        : data(bytes)
    {
        if (onFile) {
            if (file.open() && file.write(data) == data.size() && file.seek(0))
                opened = &file;
        } else {
            buffer.setBuffer(&data);
            if (buffer.open(QIODevice::ReadOnly))
                opened = &buffer;
        }
    }

    // The open device at its start; null when it could not be made.
    QIODevice *device() const { return opened; }

private:
    QByteArray data;
    QBuffer buffer;
    QTemporaryFile file;
    QIODevice *opened = nullptr;
};

#endif // MKBYTESDEVICE_H
