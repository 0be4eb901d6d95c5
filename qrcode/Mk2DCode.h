#ifndef MK2DCODE_H
#define MK2DCODE_H

#include "MkQRCodeLibGlobal.h"

#include <deque>
#include <string>
#include <vector>

class QLoggingCategory;
struct zint_symbol;

// Encodes one text into the module matrix of a 2D symbol through Zint.
// Row 0 of the matrix is the top row, position 0 in a row the leftmost
// module; a flag of 1 is a dark module.
class MKQRCODELIB_EXPORT Mk2DCode
{
public:
    using Row = std::deque<unsigned char>;
    using Matrix = std::vector<Row>;

    explicit Mk2DCode(std::string text = "text", int version = 0);
    Mk2DCode(const Mk2DCode &other);
    Mk2DCode &operator=(const Mk2DCode &other);
    virtual ~Mk2DCode();

    // True when the matrix now holds the symbol of the current text. A failed
    // encoding keeps the matrix of the last success.
    virtual bool encode() = 0;
    virtual void SetVersion(const int &version);

    int GetWidth() const;
    int GetHeight() const;
    int GetVersion() const;
    std::string GetText() const;
    // What kind of failure the last encoding met.
    enum class Failure { None, NoText, TooLong, InvalidData, Options, Memory, Other };

    // Why the last encoding failed, in the encoder's own words; empty after
    // a success.
    std::string GetError() const;
    Failure GetFailure() const;

    void SetText(const std::string &text);
    void SetWidth(const int &width);
    void SetHeight(const int &height);

    // False outside the symbol; never reads past the stored matrix.
    bool GetMoudle(const int &x, const int &y) const;

protected:
    // What one encoder asks of Zint; unset options keep Zint's defaults.
    struct ZintRequest
    {
        int symbology = 0;
        bool setOption1 = false;
        int option1 = 0;
        bool setOption2 = false;
        int option2 = 0;
        bool setOption3 = false;
        int option3 = 0;
        bool setInputMode = false;
        int inputMode = 0;
        bool retryWithAutomaticSize = true;
        bool readPackedRows = false;
    };

    // Runs the request against Zint and, on success, replaces the matrix.
    bool encodeWithZint(const ZintRequest &request, const QLoggingCategory &category);

private:
    bool fillModulesFromBitmap(const zint_symbol *symbol);
    bool fillModulesFromRows(const zint_symbol *symbol);

    Matrix m_modules;
    std::string m_text;
    std::string m_error;
    Failure m_failure = Failure::None;
    int m_width;
    int m_height;
    int m_version;
};

#endif // MK2DCODE_H
