// Writes reply streams as the fake controller sends them, as seeds for
// fuzz_replies, into the folder given as argument: mark-done replies alone
// and after each of its faults' bytes (stray bytes, a reply cut short), a
// run of mark-done replies framed whole but too short for their duration,
// one of many good ones to be merged, and replies of a command without a
// handler; each behind a first byte that picks how the stream is cut into
// reads.
#include "MkFakeController.h"

#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QByteArray done = MkFakeController::markDoneReply(1000);
    QByteArray cutShort;
    QByteArray manyDone;
    QByteArray unknown;
    for (int i = 0; i < 40; ++i) {
        cutShort += MkFakeController::replyFrame(QByteArray::fromHex("02") + QByteArray(1 + i % 3, char(i)));
        manyDone += MkFakeController::markDoneReply(quint32(i));
        unknown += MkFakeController::replyFrame(QByteArray::fromHex("05") + char(i));
    }
    const QByteArray streams[] = {
        cutShort,
        manyDone + cutShort + done,
        unknown + done + unknown,
        done,
        done + MkFakeController::markDoneReply(0xFFFFFFFFu) + done,
        // Three duration bytes: its checksum byte is no fourth.
        MkFakeController::replyFrame(QByteArray::fromHex("02100000")) + done,
        MkFakeController::strayBytes() + done,
        MkFakeController::markDoneReply(250).left(7) + done,
        MkFakeController::strayBytes() + done + MkFakeController::markDoneReply(1).left(7)
            + MkFakeController::strayBytes() + done,
    };
    const char reads[] = {'\x00', '\x07', '\x3F'};
    int n = 0;
    for (const QByteArray &stream : streams) {
        for (char read : reads) {
            QFile file(out.filePath(QStringLiteral("seed-replies-%1").arg(++n)));
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1, read) + stream) < 0)
                return 1;
        }
    }
    return 0;
}
