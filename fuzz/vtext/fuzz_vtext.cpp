// Loads the input as a variable-text record; what loads must save, load
// again and save to the same bytes, and preview its value.
#include "MkAppFuzzSetup.h"
#include "MkRecordsOnlyScope.h"
#include "MkVariantText.h"

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray saved(const MkVariantText &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_9);
    text.save(out);
    return bytes;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkQuietFuzzApplication("fuzz_vtext");
    // No terminal, port, socket or file named by an input is opened.
    static MkRecordsOnlyScope recordsOnly;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QDataStream in(input);
    in.setVersion(QDataStream::Qt_5_9);
    MkVariantText text;
    if (!text.load(in))
        return 0;
    const QByteArray first = saved(text);
    MkVariantText again;
    QDataStream back(first);
    back.setVersion(QDataStream::Qt_5_9);
    if (!again.load(back) || saved(again) != first)
        std::abort();
    again.getNext();
    return 0;
}
