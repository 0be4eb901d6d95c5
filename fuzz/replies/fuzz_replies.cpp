// Feeds the input, after its first byte, to the reply cutter in chunks whose
// sizes the first byte draws, as reads from the socket deliver it, and every
// reply and run of skipped bytes to the reply gate, as the link's thread
// does; between reads the replies waiting are taken and handed to the
// handlers, as the GUI thread does, and now and then a second ends.
// The receive buffer stays within one reply, every byte is either skipped or
// part of a whole reply, at most one reply of each command waits, the
// counts the gate keeps add up to the replies and skipped runs it was given,
// and every reply taken goes to the handlers, a mark done only with its
// whole duration. Three good mark-done replies,
// each in its own read and taken on its own, follow the input: whatever came
// before costs at most the first of them.
#include "MkAppFuzzSetup.h"
#include "MkCmdMarkDone.h"
#include "MkFuzzReads.h"
#include "MkRecvCmdManager.h"
#include "MkReplyGate.h"
#include "MkSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Counts the mark-done replies that reach their handler; each holds its
// four duration bytes and the checksum byte.
class CountingMarkDone : public MkCmdMarkDone
{
public:
    bool handle(QByteArray &data) override
    {
        if (data.size() < DataLength + ChecksumLength)
            std::abort();
        ++handled;
        return MkCmdMarkDone::handle(data);
    }
    int handled = 0;
};

CountingMarkDone *markDone = nullptr;
const QByteArray goodReply("\x02\xAA\x05\x00\x02\x10\x00\x00\x00\x17\x55\x03", 12);
constexpr int framing = 6; // header, length, trailer around body and checksum

// What the gate was given since its second last ended, and since it was
// last emptied.
struct Given
{
    int malformed = 0;
    int known = 0;
    int merged = 0;
};

// Cuts what the buffer holds after chunk arrived and gives it to the gate;
// returns the replies.
QList<QByteArray> deliver(QByteArray &buffer, const QByteArray &chunk, MkReplyGate &gate, Given &given)
{
    const int before = buffer.size() + chunk.size();
    buffer.append(chunk);
    MkSession::Skipped skipped;
    const QList<QByteArray> replies = MkSession::cutReplies(buffer, &skipped);
    int framed = 0;
    for (const QByteArray &reply : replies) {
        if (reply.size() < 2 || reply.size() > MkSession::MaxReplyLength + 1)
            std::abort();
        framed += reply.size() + framing;
        const int waited = gate.waitingCount();
        gate.take(reply);
        switch (MkRecvCmdManager::getInstance()->check(reply)) {
        case MkRecvCmdManager::KnownReply:
            ++given.known;
            if (gate.waitingCount() == waited)
                ++given.merged;
            break;
        case MkRecvCmdManager::MalformedReply:
            ++given.malformed;
            break;
        case MkRecvCmdManager::UnknownReply:
            break;
        }
        // Mark done is the only command with a handler.
        if (gate.waitingCount() > 1)
            std::abort();
    }
    if (skipped.bytes < 0 || framed + skipped.bytes + buffer.size() != before
        || buffer.size() >= MkSession::MaxReplyLength + 7)
        std::abort();
    if ((skipped.bytes > 0) != (skipped.runs > 0) || skipped.runs > skipped.bytes
        || skipped.example.size() > qMin(skipped.bytes, int(MkSession::ExampleBytes))
        || (skipped.runs > 0 && skipped.example.isEmpty()))
        std::abort();
    gate.takeStray(skipped.runs, skipped.example);
    given.malformed += skipped.runs;
    return replies;
}

// Takes the replies waiting and hands them on; returns the replies they stand for.
int takeAndHandle(MkReplyGate &gate)
{
    int count = 0;
    for (const MkReplyGate::Reply &reply : gate.takeWaiting()) {
        if (reply.count < 1 || MkRecvCmdManager::getInstance()->check(reply.data) != MkRecvCmdManager::KnownReply)
            std::abort();
        count += reply.count;
        MkRecvCmdManager::getInstance()->handle(reply.data);
    }
    return count;
}

void endSecond(MkReplyGate &gate, Given &given)
{
    const MkReplyGate::Second second = gate.endSecond();
    if (second.malformed != given.malformed || second.merged != given.merged
        || (second.malformed > 0) == second.example.isEmpty())
        std::abort();
    given.malformed = 0;
    given.merged = 0;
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

    MkReplyGate gate;
    Given given;
    int taken = 0;
    QByteArray buffer;
    for (int at = 0, read = 0; at < stream.size(); ++read) {
        const int length = reads.next(stream.size() - at);
        deliver(buffer, stream.mid(at, length), gate, given);
        at += length;
        // The GUI thread takes what waits now and then, and a second ends.
        if (reads.last() & 0x100)
            taken += takeAndHandle(gate);
        if (read % 4 == 3)
            endSecond(gate, given);
    }
    taken += takeAndHandle(gate);
    endSecond(gate, given);
    if (taken != given.known)
        std::abort();

    const QByteArray body = goodReply.mid(4, 6);
    deliver(buffer, goodReply, gate, given);
    takeAndHandle(gate);
    if (!buffer.isEmpty())
        std::abort();
    for (int n = 0; n < 2; ++n) {
        const int handled = markDone->handled;
        const QList<QByteArray> replies = deliver(buffer, goodReply, gate, given);
        const QList<MkReplyGate::Reply> waiting = gate.takeWaiting();
        if (replies != QList<QByteArray>{body} || waiting.size() != 1 || waiting.first().data != body
            || waiting.first().count != 1 || !buffer.isEmpty())
            std::abort();
        MkRecvCmdManager::getInstance()->handle(waiting.first().data);
        if (markDone->handled != handled + 1)
            std::abort();
    }
    return 0;
}
