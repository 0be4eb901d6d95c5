// Loads the input as an SHX font file and draws texts and every glyph with it.
#include "MkAbstractGlyphCallback.h"
#include "MkShxParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class Sink : public MkAbstractGlyphCallback
{
public:
    void glBegin() override { ++strokes; }
    void glVertex2d(double x, double y) override
    {
        sum += x + y;
        ++vertices;
    }
    void glEnd() override {}
    void next() override {}

    long strokes = 0;
    long vertices = 0;
    double sum = 0.0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MkShxParser parser;
    parser.initFromMemory(data, size, "fuzz.shx");

    // The last bytes of the input double as a text, in both forms.
    std::string text;
    for (size_t i = size > 24 ? size - 24 : 0; i < size; ++i) {
        if (data[i])
            text.push_back(char(data[i]));
    }
    std::wstring wide;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        wide.push_back(wchar_t(uint8_t(text[i]) | (uint8_t(text[i + 1]) << 8)));

    Sink sink;
    parser.setTextHeight(10);
    parser.drawText(&sink, text.c_str(), 1, 2);
    parser.drawText(&sink, wide.c_str(), 1, 2);
    parser.drawText(&sink, "AZaz09 W\xC4\xE3\x81\x40\xFE", 0, 0);
    parser.drawText(&sink, "A\xC4", 0, 0);
    parser.getTextExtent(L"A\x4F60Z");
    parser.getTextExtent(text.c_str());

    parser.resetNextGlyph();
    for (int i = 0; i < 8000 && parser.showNextGlyph(&sink, 0, 0); ++i) {
    }
    parser.cleanup();
    parser.getTextExtent("AB");
    return 0;
}
