#ifndef MKPIXMAPREADER_H
#define MKPIXMAPREADER_H

#include "MkPixmapGlobal.h"
#include "MkPixmapPicture.h"

#include <QSize>
#include <QString>

// Reads picture files for image items: measures a picture from its header
// first, so that one too large to decode is refused before any memory is
// taken, then decodes it into the form an item keeps.
class MKPIXMAP_EXPORT MkPixmapReader
{
public:
    // Pictures that would take more than this once decoded are refused.
    static constexpr qint64 MaxDecodedBytes = qint64(256) * 1024 * 1024;

    // What a picture file's header tells, read without decoding the file.
    struct Header
    {
        bool readable = false;   // a picture format this reader knows, with a size
        QSize size;
        qint64 decodedBytes = 0; // the memory its pixels take once decoded
        QString error;           // why it is not readable
    };

    static Header measure(const QString &path);
    // True when a picture of this header may be decoded.
    static bool fits(const Header &header);
    // Decodes the picture into what a new item keeps; slow for large
    // pictures, so called off the GUI thread. Null, with the reason in
    // error, when it cannot be read or does not fit.
    static MkPixmapPicture read(const QString &path, QString *error);

private:
    MkPixmapReader() = delete;
};

#endif // MKPIXMAPREADER_H
