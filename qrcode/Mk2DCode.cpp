/*
 * Base of the 2D-code encoders. A subclass fills a ZintRequest and calls encodeWithZint, which
 * creates a Zint symbol and encodes the text. Any failure is mapped to a Failure and a message. On
 * success it rebuilds the module matrix, and with it the width and height, from either Zint's RGB
 * bitmap or its packed module rows. A failed encoding, or output that cannot be read, leaves the
 * old matrix, width and height in place. GetMoudle then reads the matrix, checking both the
 * claimed size and the stored rows.
 */
#include "Mk2DCode.h"

#include <QLoggingCategory>

#include <zint.h>

#include <utility>

namespace {
Mk2DCode::Failure failureOf(int result, bool noText)
{
    // An empty text is reported as NoText whatever Zint returned.
    if (noText)
        return Mk2DCode::Failure::NoText;
    switch (result) {
    case ZINT_ERROR_TOO_LONG:
        return Mk2DCode::Failure::TooLong;
    case ZINT_ERROR_INVALID_DATA:
        return Mk2DCode::Failure::InvalidData;
    case ZINT_ERROR_MEMORY:
        return Mk2DCode::Failure::Memory;
    case ZINT_ERROR_ENCODING_PROBLEM:
        return Mk2DCode::Failure::Other;
    default:
        // Warnings count as failures: an option that does not fit the text.
        return Mk2DCode::Failure::Options;
    }
}
} // namespace

Mk2DCode::Mk2DCode(std::string text, int version)
    : m_text(std::move(text))
    , m_width(0)
    , m_height(0)
    , m_version(version)
{
}

Mk2DCode::Mk2DCode(const Mk2DCode &other) = default;

// Copies every field, including the matrix and the last error; assigning an object to itself
// changes nothing.
Mk2DCode &Mk2DCode::operator=(const Mk2DCode &other)
{
    if (this != &other) {
        m_modules = other.m_modules;
        m_text = other.m_text;
        m_error = other.m_error;
        m_failure = other.m_failure;
        m_width = other.m_width;
        m_height = other.m_height;
        m_version = other.m_version;
    }
    return *this;
}

Mk2DCode::~Mk2DCode() = default;

void Mk2DCode::SetVersion(const int &version)
{
    m_version = version;
}

int Mk2DCode::GetWidth() const
{
    return m_width;
}

int Mk2DCode::GetHeight() const
{
    return m_height;
}

int Mk2DCode::GetVersion() const
{
    return m_version;
}

std::string Mk2DCode::GetText() const
{
    return m_text;
}

std::string Mk2DCode::GetError() const
{
    return m_error;
}

Mk2DCode::Failure Mk2DCode::GetFailure() const
{
    return m_failure;
}

void Mk2DCode::SetText(const std::string &text)
{
    m_text = text;
}

void Mk2DCode::SetWidth(const int &width)
{
    m_width = width;
}

void Mk2DCode::SetHeight(const int &height)
{
    m_height = height;
}

bool Mk2DCode::GetMoudle(const int &x, const int &y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    // SetWidth and SetHeight may claim more than is stored.
    if (static_cast<size_t>(y) >= m_modules.size())
        return false;
    const Row &row = m_modules[static_cast<size_t>(y)];
    if (static_cast<size_t>(x) >= row.size())
        return false;
    return row[static_cast<size_t>(x)] != 0;
}

bool Mk2DCode::encodeWithZint(const ZintRequest &request, const QLoggingCategory &category)
{
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol) {
        m_error = "out of memory";
        m_failure = Failure::Memory;
        return false;
    }

    symbol->symbology = request.symbology;
    symbol->scale = 0.5f; // one raster pixel per module
    if (request.setOption1)
        symbol->option_1 = request.option1;
    if (request.setOption2)
        symbol->option_2 = request.option2;
    if (request.setOption3)
        symbol->option_3 = request.option3;
    if (request.setInputMode)
        symbol->input_mode = request.inputMode;

    const auto *bytes = reinterpret_cast<const unsigned char *>(m_text.data());
    const int length = static_cast<int>(m_text.size());

    // On any non-zero result, warnings included, option_2 is reset to Zint's default of 0 and the
    // same symbol is encoded once more.
    int result = ZBarcode_Encode_and_Buffer(symbol, bytes, length, 0);
    if (result != 0 && request.retryWithAutomaticSize) {
        symbol->option_2 = 0;
        result = ZBarcode_Encode_and_Buffer(symbol, bytes, length, 0);
    }
    // The symbol is deleted on this path as on the success path, after errtxt has been copied into
    // m_error.
    if (result != 0) {
        qCDebug(category, "%s", symbol->errtxt);
        m_error = symbol->errtxt[0] ? symbol->errtxt : "the text cannot be encoded";
        m_failure = failureOf(result, m_text.empty());
        ZBarcode_Delete(symbol);
        return false;
    }

    const bool filled = request.readPackedRows ? fillModulesFromRows(symbol)
                                               : fillModulesFromBitmap(symbol);
    ZBarcode_Delete(symbol);
    m_error = filled ? std::string() : "the symbol cannot be read";
    m_failure = filled ? Failure::None : Failure::Other;
    return filled;
}

bool Mk2DCode::fillModulesFromBitmap(const zint_symbol *symbol)
{
    // Returns before the matrix is cleared, so a symbol without a bitmap keeps the last matrix.
    if (!symbol->bitmap || symbol->bitmap_width <= 0 || symbol->bitmap_height <= 0)
        return false;

    const int width = symbol->bitmap_width;
    const int height = symbol->bitmap_height;
    m_modules.clear();
    m_modules.reserve(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        Row row;
        for (int x = 0; x < width; ++x) {
            // Three bytes per pixel, rows one after another; only pure black counts as a dark
            // module.
            const unsigned char *rgb = symbol->bitmap + 3 * (static_cast<size_t>(y) * width + x);
            row.push_back(rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0 ? 1 : 0);
        }
        m_modules.push_back(std::move(row));
    }
    m_width = width;
    m_height = height;
    return true;
}

bool Mk2DCode::fillModulesFromRows(const zint_symbol *symbol)
{
    // Zint keeps each module row packed, eight modules to a byte, the first
    // module in the least significant bit.
    constexpr int maxRows = static_cast<int>(sizeof(zint_symbol::encoded_data) / sizeof(zint_symbol::encoded_data[0]));
    constexpr int maxColumns = static_cast<int>(sizeof(zint_symbol::encoded_data[0]) * 8);

    if (symbol->width <= 0 || symbol->rows <= 0)
        return false;
    // Sizes are clamped to Zint's fixed encoded_data array. Example: module x = 10 is bit 2 of
    // byte 1 of its row.
    const int width = qMin(symbol->width, maxColumns);
    const int height = qMin(symbol->rows, maxRows);
    m_modules.clear();
    m_modules.reserve(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        Row row;
        for (int x = 0; x < width; ++x)
            row.push_back((symbol->encoded_data[y][x >> 3] >> (x & 7)) & 1);
        m_modules.push_back(std::move(row));
    }
    m_width = width;
    m_height = height;
    return true;
}
