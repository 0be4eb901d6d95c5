/*
 * Turns a text into rows of dark and light modules for one symbology, refusing inputs that Zint
 * would otherwise encode differently, and offers the rows as a 0/1 string, as PDF417 codeword
 * widths or as raw rows. encode picks the encoder by type, clears m_error and m_detail on every
 * call and returns empty rows on failure. CreateModuleRows adds the reversal from m_info;
 * CreateBarCode and Create417Code build on encode. GetHumanText derives the caption from the same
 * text and info.
 */
#include "CBarCode.h"

#include "MkCode128Encoder.h"

#include <zint.h>

#include <algorithm>
#include <utility>

namespace {

const char *const kCode128TooLong = "Code 128 takes at most 60 characters (120 digits in set C)";
const int kEanDigits = 12;
const int kEanModules = 95;
const int kCodewordModules = 17;
const int kCodewordRuns = 8;

// Weights the twelve digits 1, 3, 1, 3, … from the left. Example: 400638133393 sums to 89, so the
// check is (10 − 9) % 10 = 1; the outer % 10 turns a sum ending in 0 into check 0.
int eanCheckDigit(const std::string &digits)
{
    int sum = 0;
    for (int i = 0; i < kEanDigits; ++i)
        sum += (digits[size_t(i)] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

bool allDigits(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The 13 digits of an EAN-13 text, or empty with the reason.
std::string eanDigits(const std::string &text, std::string *error)
{
    // A 13-digit text must carry the right check digit; a 12-digit text gets it appended.
    if (!allDigits(text) || (text.size() != 12 && text.size() != 13)) {
        *error = "EAN-13 takes 12 digits, or 13 with the right check digit";
        return {};
    }
    const char check = char('0' + eanCheckDigit(text));
    if (text.size() == 13 && text[12] != check) {
        *error = std::string("EAN-13 check digit should be ") + check;
        return {};
    }
    // substr keeps the first 12 digits, so both accepted lengths give the same 13 digits.
    return text.substr(0, 12) + check;
}

// Zint's refusal in our words; its own go to detail.
std::string refusal(int result)
{
    if (result == ZINT_ERROR_TOO_LONG)
        return "the text is too long for this symbology";
    if (result == ZINT_ERROR_INVALID_DATA)
        return "the text holds characters this symbology cannot encode";
    return "the encoder refused the text";
}

// Returns one bool vector per symbol row, true for dark. On a Zint error the rows stay empty and
// error and detail carry the reason; rows and width are clamped to the encoded_data array.
std::vector<std::vector<bool>> zintRows(int symbology, int inputMode, const std::string &data, std::string *error,
                                        std::string *detail)
{
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol) {
        *error = "out of memory";
        return {};
    }
    symbol->symbology = symbology;
    symbol->input_mode = inputMode;
    const int result = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.data()),
                                       int(data.size()));
    std::vector<std::vector<bool>> rows;
    // Results below ZINT_ERROR are warnings and still give a symbol.
    if (result >= ZINT_ERROR) {
        *error = refusal(result);
        *detail = symbol->errtxt;
    } else {
        // Each row is packed eight modules to a byte, the first module in
        // the lowest bit.
        constexpr int maxRows = int(sizeof(symbol->encoded_data) / sizeof(symbol->encoded_data[0]));
        constexpr int maxColumns = int(sizeof(symbol->encoded_data[0]) * 8);
        const int height = std::min(symbol->rows, maxRows);
        const int width = std::min(symbol->width, maxColumns);
        for (int y = 0; y < height; ++y) {
            std::vector<bool> row(size_t(std::max(width, 0)));
            for (int x = 0; x < width; ++x)
                row[size_t(x)] = (symbol->encoded_data[y][x >> 3] >> (x & 7)) & 1;
            rows.push_back(std::move(row));
        }
        if (rows.empty() || width <= 0)
            *error = "the encoder gave no symbol";
    }
    // Reached on every path once ZBarcode_Create has succeeded.
    ZBarcode_Delete(symbol);
    return rows;
}

std::vector<bool> reversed(const std::vector<bool> &row)
{
    // Widens the row by QuietZone on each side and inverts it, so spaces become dark and the quiet
    // zone is all dark. Example: a 3-module row 101 becomes 10 dark, 010, 10 dark: 23 modules.
    std::vector<bool> out(row.size() + 2 * CBarCode::QuietZone, true);
    for (size_t i = 0; i < row.size(); ++i)
        out[i + CBarCode::QuietZone] = !row[i];
    return out;
}

} // namespace

CBarCode::CBarCode(const std::string &text, BARCODE_TYPE type)
    : m_text(text)
{
    m_info.type = type;
}

void CBarCode::SetText(const std::string &text)
{
    m_text = text;
}

void CBarCode::SetCodeInfo(CodeInfo info)
{
    m_info = std::move(info);
}

CodeInfo CBarCode::GetCodeInfo() const
{
    return m_info;
}

std::string CBarCode::GetErrorString() const
{
    return m_error;
}

std::string CBarCode::GetErrorDetail() const
{
    return m_detail;
}

std::vector<std::vector<bool>> CBarCode::encode(int type)
{
    m_error.clear();
    m_detail.clear();
    if (m_text.empty()) {
        m_error = "no text to encode";
        return {};
    }
    // One bound for every set; Zint holds automatic sets to it.
    const size_t symbols = type == Code128C ? (m_text.size() + 1) / 2 : m_text.size();
    if ((type == Code128A || type == Code128B || type == Code128C) && symbols > size_t(MaxCode128Symbols)) {
        m_error = kCode128TooLong;
        return {};
    }
    std::vector<std::vector<bool>> rows;
    switch (type) {
    case Code128Auto:
        rows = zintRows(BARCODE_CODE128, UNICODE_MODE, m_text, &m_error, &m_detail);
        // Zint's too-long refusal is given the same wording as the explicit sets.
        if (rows.empty() && m_error == refusal(ZINT_ERROR_TOO_LONG))
            m_error = kCode128TooLong;
        break;
    case Code128A:
    case Code128C: {
        const auto subset = type == Code128A ? MkCode128Encoder::SubsetA : MkCode128Encoder::SubsetC;
        std::vector<bool> row = MkCode128Encoder::encode(subset, m_text, &m_error);
        if (!row.empty())
            rows.push_back(std::move(row));
        break;
    }
    case Code128B:
        // Every byte of a UTF-8 multi-byte sequence is above 127, so any non-ASCII text is
        // refused; the lambda takes unsigned char so those bytes compare as 128..255.
        if (std::any_of(m_text.begin(), m_text.end(), [](unsigned char c) { return c < 32 || c > 127; })) {
            m_error = "Code 128 B encodes ASCII 32 to 127 only";
            break;
        }
        rows = zintRows(BARCODE_CODE128B, DATA_MODE, m_text, &m_error, &m_detail);
        break;
    case Code39:
        // Zint would mark them as capitals.
        if (std::any_of(m_text.begin(), m_text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            m_error = "Code 39 encodes no lower-case letters";
            break;
        }
        rows = zintRows(BARCODE_CODE39, UNICODE_MODE, m_text, &m_error, &m_detail);
        break;
    case Code93:
        rows = zintRows(BARCODE_CODE93, UNICODE_MODE, m_text, &m_error, &m_detail);
        break;
    case Ean13: {
        // Zint would quietly make an EAN-8 or an add-on of a shorter text.
        const std::string digits = eanDigits(m_text, &m_error);
        if (!digits.empty())
            rows = zintRows(BARCODE_EANX_CHK, DATA_MODE, digits, &m_error, &m_detail);
        // An EAN-13 symbol is 95 modules wide; any other width means Zint made a different symbol.
        if (!rows.empty() && rows.front().size() != size_t(kEanModules)) {
            m_error = "the encoder gave no EAN-13 symbol";
            rows.clear();
        }
        break;
    }
    case Pdf417:
        rows = zintRows(BARCODE_PDF417, DATA_MODE, m_text, &m_error, &m_detail);
        break;
    default:
        m_error = "unknown symbology";
        break;
    }
    // A branch that produced nothing without naming a reason still reports one, so empty rows
    // never come with an empty error.
    if (rows.empty() && m_error.empty())
        m_error = "the encoder gave no symbol";
    return rows;
}

std::vector<std::vector<bool>> CBarCode::CreateModuleRows()
{
    std::vector<std::vector<bool>> rows = encode(m_info.type);
    // Reversal is applied per row after encoding, so each row grows by 2 × QuietZone modules.
    if (m_info.reverse) {
        for (std::vector<bool> &row : rows)
            row = reversed(row);
    }
    return rows;
}

std::string CBarCode::CreateBarCode()
{
    // Refused before encoding; CreateModuleRows and Create417Code are the paths for PDF417.
    if (m_info.type == Pdf417) {
        m_error = "PDF417 is built row by row";
        return {};
    }
    const std::vector<std::vector<bool>> rows = CreateModuleRows();
    if (rows.empty())
        return {};
    std::string pattern;
    pattern.reserve(rows.front().size());
    // Only the first row becomes the string.
    for (bool dark : rows.front())
        pattern.push_back(dark ? '1' : '0');
    return pattern;
}

// Run-length codes each PDF417 row and packs each group of eight runs into one decimal int.
// Example: the start pattern, runs 8,1,1,1,1,1,1,3 over 17 modules, becomes 81111113. Any row that
// breaks this shape empties the whole result and sets m_error.
std::vector<std::vector<int>> CBarCode::Create417Code()
{
    const std::vector<std::vector<bool>> rows = encode(Pdf417);
    std::vector<std::vector<int>> codewords;
    for (const std::vector<bool> &row : rows) {
        // Every codeword starts with a bar and ends with a space, so the
        // runs of a row fall into groups of eight, 17 modules each; the
        // stop pattern adds a last bar.
        std::vector<int> runs;
        for (size_t i = 0; i < row.size();) {
            size_t j = i;
            while (j < row.size() && row[j] == row[i])
                ++j;
            runs.push_back(int(j - i));
            i = j;
        }
        std::vector<int> line;
        // A row must start dark and have 8n + 1 runs: n codewords plus the stop pattern's extra
        // bar.
        bool ok = !row.empty() && row.front() && runs.size() % kCodewordRuns == 1;
        for (size_t i = 0; ok && i + 1 < runs.size(); i += kCodewordRuns) {
            // The last group takes nine runs, the stop pattern 711311121, which spans 18 modules.
            const bool last = i + kCodewordRuns + 1 == runs.size();
            const size_t count = last ? kCodewordRuns + 1 : kCodewordRuns;
            int value = 0;
            int modules = 0;
            for (size_t k = 0; k < count; ++k) {
                // A run over 9 would not fit in one decimal digit.
                ok = ok && runs[i + k] <= 9;
                value = value * 10 + runs[i + k];
                modules += runs[i + k];
            }
            ok = ok && modules == (last ? kCodewordModules + 1 : kCodewordModules);
            line.push_back(value);
        }
        if (!ok) {
            m_error = "the encoder gave an unreadable PDF417 row";
            return {};
        }
        codewords.push_back(std::move(line));
    }
    return codewords;
}

std::string CBarCode::GetHumanText() const
{
    // Depends only on m_text and m_info, not on the last encode.
    if (!m_info.caption.empty())
        return m_info.caption;
    switch (m_info.type) {
    case Code39: {
        std::string upper = m_text;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        // Code 39 shows its start and stop asterisks around the upper-cased text.
        return '*' + upper + '*';
    }
    case Ean13: {
        std::string error;
        // Gives the 13 digits with their check, or an empty string when the text is no valid
        // EAN-13; the reason is dropped.
        return eanDigits(m_text, &error);
    }
    default: {
        // Control characters print as blanks.
        std::string shown = m_text;
        // Bytes of 128 and over are never replaced, whether char is signed or not.
        std::replace_if(shown.begin(), shown.end(), [](char c) { return c >= 0 && c < 32; }, ' ');
        return shown;
    }
    }
}
