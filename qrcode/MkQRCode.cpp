/*
 * QR encoder built on Zint. encode resets an out-of-range version to 0 and an out-of-range ecc or
 * mask to -1, then sends the ecc level, the version and the shifted mask as options 1, 2 and 3.
 */
#include "MkQRCode.h"

#include "MkLogging.h"

#include <zint.h>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.LogMkQRCode")

MkQRCode::MkQRCode(const std::string &text, const int &version, const int &mask, const int &ecc)
    : Mk2DCode(text, version)
    , m_mask(mask)
    , m_ecc(ecc)
{
}

bool MkQRCode::encode()
{
    if (GetVersion() < 0 || GetVersion() > 40)
        Mk2DCode::SetVersion(0);
    if (m_ecc < 1 || m_ecc > 4)
        m_ecc = -1;
    // Mask -1 is valid and means automatic.
    if (m_mask < -1 || m_mask > 7)
        m_mask = -1;

    ZintRequest request;
    request.symbology = BARCODE_QRCODE;
    request.setOption1 = true;
    request.option1 = m_ecc;
    request.setOption2 = true;
    request.option2 = GetVersion();
    // Zint reads a chosen mask as (pattern + 1) in the second byte; 0 is automatic.
    request.setOption3 = true;
    // Mask -1 gives 0, automatic; mask 5 gives 6 << 8 = 1536.
    request.option3 = (m_mask + 1) << 8;
    return encodeWithZint(request, lcMk());
}

void MkQRCode::SetVersion(const int &version)
{
    if (version >= 0 && version <= 40)
        Mk2DCode::SetVersion(version);
}

void MkQRCode::SetEcc(const int &ecc)
{
    // Unlike the mask, any value outside 1 to 4, 0 included, is stored as -1, automatic.
    m_ecc = (ecc >= 1 && ecc <= 4) ? ecc : -1;
}

void MkQRCode::SetMask(const int &mask)
{
    // A mask outside -1 to 7 leaves the mask as it was.
    if (mask >= -1 && mask <= 7)
        m_mask = mask;
}

int MkQRCode::GetEcc() const
{
    return m_ecc;
}

int MkQRCode::GetMask() const
{
    return m_mask;
}
