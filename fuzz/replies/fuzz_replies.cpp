// Feeds the input, after its first byte, to the reply cutter in chunks whose
// sizes the first byte draws, as reads from the socket deliver it. The
// receive buffer stays within one reply, every byte is either skipped or
// part of a whole reply, and every reply goes to the handlers. Three good
// mark-done replies, each in its own read, follow the input: whatever came
// before costs at most the first of them.
#include "MkAppFuzzSetup.h"
#include "MkCmdMarkDone.h"
#include "MkFuzzReads.h"
#include "MkRecvCmdManager.h"
#include "MkSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Counts the mark-done replies that reach their handler.
class CountingMarkDone : public MkCmdMarkDone
{
public:
    bool handle(QByteArray &data) override
    {
        ++handled;
        return MkCmdMarkDone::handle(data);
    }
    int handled = 0;
};

CountingMarkDone *markDone = nullptr;
const QByteArray goodReply("\x02\xAA\x05\x00\x02\x10\x00\x00\x00\x17\x55\x03", 12);
constexpr int framing = 6; // header, length, trailer around body and checksum

// Cuts what the buffer holds after chunk arrived; returns the replies.
QList<QByteArray> deliver(QByteArray &buffer, const QByteArray &chunk)
{
    const int before = buffer.size() + chunk.size();
    buffer.append(chunk);
    int skipped = 0;
    const QList<QByteArray> replies = MkSession::cutReplies(buffer, &skipped);
    int framed = 0;
    for (const QByteArray &reply : replies) {
        if (reply.size() < 2 || reply.size() > MkSession::MaxReplyLength + 1)
            std::abort();
        framed += reply.size() + framing;
        MkRecvCmdManager::getInstance()->handle(reply);
    }
    if (skipped < 0 || framed + skipped + buffer.size() != before
        || buffer.size() >= MkSession::MaxReplyLength + 7)
        std::abort();
    return replies;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkAppFuzzSetup("fuzz_replies");
    markDone = new CountingMarkDone;
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, markDone);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    MkFuzzReads reads(data[0], 1 + (data[0] & 0x3F) * 4);
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));

    QByteArray buffer;
    for (int at = 0; at < stream.size();) {
        const int length = reads.next(stream.size() - at);
        deliver(buffer, stream.mid(at, length));
        at += length;
    }

    const QByteArray body = goodReply.mid(4, 6);
    deliver(buffer, goodReply);
    if (!buffer.isEmpty())
        std::abort();
    for (int n = 0; n < 2; ++n) {
        const int handled = markDone->handled;
        const QList<QByteArray> replies = deliver(buffer, goodReply);
        if (replies != QList<QByteArray>{body} || markDone->handled != handled + 1 || !buffer.isEmpty())
            std::abort();
    }
    return 0;
}
