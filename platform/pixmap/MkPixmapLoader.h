#ifndef MKPIXMAPLOADER_H
#define MKPIXMAPLOADER_H

#include "MkPixmapGlobal.h"
#include "MkPixmapPicture.h"
#include "MkPixmapReader.h"

#include <QObject>
#include <QString>

class QThread;

// Decodes one picture file at a time in a thread of its own, so that the
// GUI thread stays free however large the picture is. The file is measured
// first; start refuses what would not fit.
class MKPIXMAP_EXPORT MkPixmapLoader : public QObject
{
    Q_OBJECT

public:
    explicit MkPixmapLoader(QObject *parent = nullptr);
    // Waits for a decoding still running.
    ~MkPixmapLoader() override;

    // Measures the file and, when it fits, starts decoding it; false (and
    // nothing started) when busy or when the header refuses it.
    bool start(const QString &path, MkPixmapReader::Header *header);
    bool isBusy() const;
    // The running decoding finishes unseen: no loaded signal follows.
    void cancel();

signals:
    // In the loader's thread; picture is null when it could not be read.
    void loaded(const QString &path, const MkPixmapPicture &picture, const QString &error);

private:
    QThread *worker = nullptr;
    bool cancelled = false;
};

#endif // MKPIXMAPLOADER_H
