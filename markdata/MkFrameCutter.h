#ifndef MKFRAMECUTTER_H
#define MKFRAMECUTTER_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QStringList>

// Cuts the bytes of one device connection into frames between a start and an
// end marker, whatever pieces the bytes arrive in: a frame, a marker or a
// character split over two reads is put together again. Bytes outside
// frames, an end without a start and an unfinished frame that a new start
// replaces are dropped. A frame is decoded whole (MkTextEncoding) and keeps
// every character between its markers, blanks and tabs included. A frame
// that has not ended after maxFrameBytes is dropped, and cutting goes on at
// the next start marker; such drops are counted for whoever reads the
// cutter to tell (takeDroppedFrames).
//     MkFrameCutter cutter;                    // STX ... ETX
//     cutter.feed("\x02" " LOT ");             // {}
//     cutter.feed("12 \x03");                  // {" LOT 12 "}
class MKMARKDATAMANAGER_EXPORT MkFrameCutter
{
public:
    // How line ends inside a frame count. Line-based devices (serial, TCP)
    // deliver lines whose ends carry no data: JoinLines drops each line end
    // ("\n" or "\r\n") and keeps everything else. KeepLines keeps the frame
    // as it came (datagrams).
    enum LineEnds {
        JoinLines,
        KeepLines
    };

    static constexpr int maxFrameBytes = 64 * 1024;

    // Start of text and end of text (0x02, 0x03).
    explicit MkFrameCutter(LineEnds lineEnds = JoinLines);
    MkFrameCutter(const QByteArray &start, const QByteArray &end, LineEnds lineEnds = JoinLines);

    // An empty marker never matches: no frame starts or ends.
    void setMarkers(const QByteArray &start, const QByteArray &end);
    QByteArray start() const;
    QByteArray end() const;
    LineEnds lineEnds() const;

    // The frames that these bytes complete, in order.
    QStringList feed(const QByteArray &bytes);
    // Forgets a frame begun and any byte kept.
    void reset();
    // Whether a frame has begun and not yet ended.
    bool inFrame() const;
    // Frames dropped for want of an end marker since the last call.
    int takeDroppedFrames();

private:
    void cut(QStringList &frames);
    QString frameText(const QByteArray &body) const;

    QByteArray m_start;
    QByteArray m_end;
    LineEnds m_lineEnds;
    // Out of a frame: the last bytes, which may begin a start marker. In a
    // frame: the body so far.
    QByteArray m_buffer;
    // Bytes of the buffer known to begin no marker.
    int m_scanned = 0;
    bool m_inFrame = false;
    // Frames too long since the last takeDroppedFrames.
    int m_droppedFrames = 0;
};

#endif // MKFRAMECUTTER_H
