#ifndef CBARCODE_H
#define CBARCODE_H

#include "CodeInfo.h"
#include "MkBarCodeParam.h"
#include "MkLinearCodeGlobal.h"

#include <string>
#include <vector>

// Builds the module pattern of one barcode: the linear symbologies and
// PDF417 through Zint, Code 128 A and C through our own encoder. The text
// is UTF-8, except for PDF417, which encodes its bytes as they are.
class MKLINEARCODE_EXPORT CBarCode
{
public:
    // Modules of space marked around a reversed code.
    static constexpr int QuietZone = 10;

    CBarCode(const std::string &text, BARCODE_TYPE type);

    void SetText(const std::string &text);
    void SetCodeInfo(CodeInfo info);
    CodeInfo GetCodeInfo() const;

    // The modules of a linear code as "0" and "1", "1" dark; a reversed code
    // comes inverted inside its quiet zone. Empty when there is nothing to
    // draw: a text the symbology cannot encode, or PDF417, which has rows.
    std::string CreateBarCode();
    // The rows of the text encoded as PDF417, one int per codeword whose
    // decimal digits are alternately bar and space widths in modules, from
    // the start pattern 81111113 to the stop pattern 711311121. Empty when
    // the text cannot be encoded.
    std::vector<std::vector<int>> Create417Code();
    // The dark modules row by row: one row for a linear code, the rows of a
    // PDF417 symbol. Reversed rows are inverted inside their quiet zone.
    std::vector<std::vector<bool>> CreateModuleRows();

    // Code 128 in any of its sets takes at most this many symbol characters
    // besides start, check and stop (Zint's bound): 60 characters, 120
    // digits in set C.
    static constexpr int MaxCode128Symbols = 60;

    // Why the last pattern came out empty; empty after a success.
    std::string GetErrorString() const;
    // Zint's own words on the failure, when Zint refused the text.
    std::string GetErrorDetail() const;
    // What is printed under the bars: the caption when one is set, else the
    // text as the symbology shows it (with check digit or start and stop).
    std::string GetHumanText() const;

private:
    std::vector<std::vector<bool>> encode(int type);

    std::string m_text;
    CodeInfo m_info;
    std::string m_error;
    std::string m_detail;
};

#endif // CBARCODE_H
