// Loads the input as a document stream; what loads is saved again, loaded
// back and turned into a mark graph. A document refused for its item count
// holds the bytes of that many items: a count beyond them is damage.
#include "MkDocumentReader.h"
#include "MkShapeManager.h"
#include "MkSldFuzzSetup.h"

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
MkShapeManager *manager = nullptr;
MkShapeManager *second = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkSldFuzzApplication();
    manager = new MkShapeManager();
    second = new MkShapeManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    {
        MkDocumentReader head(input);
        head.setCheckOnly(true);
        head.step(QDeadlineTimer(0));
        if (head.state() == MkDocumentReader::State::Refused
            && head.itemCount() * MkDocumentReader::MinItemBytes > qint64(size))
            std::abort();
    }
    QDataStream in(input);
    if (manager->load(in)) {
        QByteArray saved;
        {
            QDataStream out(&saved, QIODevice::WriteOnly);
            manager->save(out);
        }
        QDataStream again(saved);
        // A document the loader took must load again from its own save; its
        // drawing is that of the document, drawn once already.
        if (!second->check(again))
            std::abort();
        manager->getShapeLines();
    }
    manager->clear();
    return 0;
}

// AddressSanitizer fills the first 4 KB of every allocation; the hatcher's
// growing line lists made that a sixth of the time of a drawn document.
extern "C" const char *__asan_default_options()
{
    return "max_malloc_fill_size=0";
}

// What the platform libraries keep until the process ends.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libqoffscreen\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n";
}
