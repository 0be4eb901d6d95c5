/*
 * Data Matrix encoder built on Zint. The version goes in option2, option3 asks for square symbols,
 * and the GS1 flag alone decides whether a GS1 input mode is requested.
 */
#include "MkDataMatrix.h"

#include "MkLogging.h"

#include <zint.h>

#include <utility>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.LogMkDataMatrix")

MkDataMatrix::MkDataMatrix(std::string text, int version)
    : Mk2DCode(std::move(text), version)
    , m_gs1(false)
{
}

bool MkDataMatrix::encode()
{
    // The constructor accepts any version, so a value outside 0 to 30 falls back to 0 before
    // encoding.
    if (GetVersion() < 0 || GetVersion() > 30)
        Mk2DCode::SetVersion(0);

    ZintRequest request;
    request.symbology = BARCODE_DATAMATRIX;
    request.setOption2 = true;
    request.option2 = GetVersion();
    request.setOption3 = true;
    request.option3 = DM_SQUARE;
    // Without the flag no input mode is set on the request.
    if (m_gs1) {
        request.setInputMode = true;
        request.inputMode = GS1_MODE;
    }
    return encodeWithZint(request, lcMk());
}

void MkDataMatrix::SetVersion(const int &version)
{
    if (version >= 0 && version <= 30)
        Mk2DCode::SetVersion(version);
}

void MkDataMatrix::SetGS1(const bool &gs1)
{
    m_gs1 = gs1;
}

bool MkDataMatrix::GetGS1() const
{
    return m_gs1;
}
