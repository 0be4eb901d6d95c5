/*
 * Aztec encoder built on Zint. Its setters accept only in-range values, and encode sends the ecc
 * level as option1 and the version as option2.
 */
#include "MkAztecCode.h"

#include "MkLogging.h"

#include <zint.h>

#include <utility>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.MkAztecCode")

MkAztecCode::MkAztecCode(std::string text, int version)
    : Mk2DCode(std::move(text), version)
    , m_ecc(0)
{
}

bool MkAztecCode::encode()
{
    // The constructor accepts any version, so a value outside 0 to 36 falls back to 0 here, before
    // the request is made.
    if (GetVersion() < 0 || GetVersion() > 36)
        Mk2DCode::SetVersion(0);
    // An ecc outside 1 to 4 is sent as 0.
    if (m_ecc < 1 || m_ecc > 4)
        m_ecc = 0;

    ZintRequest request;
    request.symbology = BARCODE_AZTEC;
    request.setOption1 = true;
    request.option1 = m_ecc;
    request.setOption2 = true;
    request.option2 = GetVersion();
    return encodeWithZint(request, lcMk());
}

void MkAztecCode::SetVersion(const int &version)
{
    if (version >= 0 && version <= 36)
        Mk2DCode::SetVersion(version);
}

void MkAztecCode::SetEcc(const int &ecc)
{
    if (ecc >= 1 && ecc <= 4)
        m_ecc = ecc;
}

int MkAztecCode::GetEcc() const
{
    return m_ecc;
}
