/*
 * Encodes text as Code 128 modules held in one subset, A or C, from start to stop. The text
 * becomes symbol values, append expands each value's width pattern into runs of bars and spaces,
 * and a check symbol and the stop pattern close the code.
 */
#include "MkCode128Encoder.h"

namespace {

// Bar and space widths of the symbol values 0 to 105; the stop follows.
const char *const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
};
const char *const kStop = "2331112";
const int kStartA = 103;
const int kStartC = 105;

// Expands a string of width digits into modules, starting with a bar and alternating bar and
// space; "212222" gives 2 bar modules, 1 space, 2 bars, 2 spaces, 2 bars and 2 spaces.
void append(std::vector<bool> &modules, const char *widths)
{
    bool bar = true;
    for (const char *w = widths; *w; ++w) {
        modules.insert(modules.end(), size_t(*w - '0'), bar);
        bar = !bar;
    }
}

} // namespace

std::vector<bool> MkCode128Encoder::encode(Subset subset, const std::string &text, std::string *error)
{
    // error must point to a string whenever the text can be refused.
    std::vector<int> values;
    if (subset == SubsetA) {
        for (unsigned char c : text) {
            if (c > 95) {
                *error = "Code 128 A encodes ASCII 0 to 95 only";
                return {};
            }
            // Control characters 0 to 31 become 64 to 95 and the rest move down by 32, so 'A' (65)
            // becomes 33.
            values.push_back(c < 32 ? c + 64 : c - 32);
        }
    } else {
        // An odd length is refused before pairing, so text[i + 1] below always exists.
        if (text.size() % 2 != 0) {
            *error = "Code 128 C encodes an even count of digits only";
            return {};
        }
        for (size_t i = 0; i < text.size(); i += 2) {
            const unsigned char hi = text[i];
            const unsigned char lo = text[i + 1];
            if (hi < '0' || hi > '9' || lo < '0' || lo > '9') {
                *error = "Code 128 C encodes an even count of digits only";
                return {};
            }
            values.push_back((hi - '0') * 10 + (lo - '0'));
        }
    }
    // Reached with an empty text in either subset, since an empty C text passes the even-length
    // test.
    if (values.empty()) {
        *error = "no text to encode";
        return {};
    }

    const int start = subset == SubsetA ? kStartA : kStartC;
    // The start value has weight 1 and each data value its position from 1; for C text "1234" the
    // sum is 105 + 1*12 + 2*34 = 185, and 185 % 103 = 82 picks the check pattern.
    long check = start;
    std::vector<bool> modules;
    // Room for 11 modules a symbol, start and check included, and 13 for the stop.
    modules.reserve((values.size() + 2) * 11 + 13);
    append(modules, kPatterns[start]);
    for (size_t i = 0; i < values.size(); ++i) {
        append(modules, kPatterns[values[i]]);
        check += long(i + 1) * values[i];
    }
    append(modules, kPatterns[check % 103]);
    append(modules, kStop);
    return modules;
}
