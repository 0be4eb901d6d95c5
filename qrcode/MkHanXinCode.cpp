/*
 * Han Xin encoder built on Zint. encode resets a version outside 0 to 84, and an ecc or mask
 * outside 1 to 4, to 0. It then sends the ecc level, the version and the mask as options 1, 2 and
 * 3.
 */
#include "MkHanXinCode.h"

#include "MkLogging.h"

#include <zint.h>

#include <utility>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.MkHanXinCode")

MkHanXinCode::MkHanXinCode(std::string text, int version, int ecc, int mask)
    : Mk2DCode(std::move(text), version)
    , m_ecc(ecc)
    , m_mask(mask)
{
}

bool MkHanXinCode::encode()
{
    if (GetVersion() < 0 || GetVersion() > 84)
        Mk2DCode::SetVersion(0);
    if (m_ecc < 1 || m_ecc > 4)
        m_ecc = 0;
    if (m_mask < 1 || m_mask > 4)
        m_mask = 0;

    ZintRequest request;
    request.symbology = BARCODE_HANXIN;
    request.setOption1 = true;
    request.option1 = m_ecc;
    request.setOption2 = true;
    request.option2 = GetVersion();
    // Zint reads a chosen mask as (pattern + 1) in the second byte; our masks
    // 1 to 4 are its patterns 0 to 3, and 0 stays automatic.
    request.setOption3 = true;
    // Mask 3 gives 3 << 8 = 768, pattern 2; mask 0 gives 0, automatic.
    request.option3 = m_mask << 8;
    return encodeWithZint(request, lcMk());
}

void MkHanXinCode::SetVersion(const int &version)
{
    if (version >= 0 && version <= 84)
        Mk2DCode::SetVersion(version);
}

void MkHanXinCode::SetEcc(const int &ecc)
{
    // A value outside 1 to 4 leaves the level as it was.
    if (ecc >= 1 && ecc <= 4)
        m_ecc = ecc;
}

void MkHanXinCode::SetMask(const int &mask)
{
    // A value outside 1 to 4 leaves the mask as it was.
    if (mask >= 1 && mask <= 4)
        m_mask = mask;
}

int MkHanXinCode::GetEcc() const
{
    return m_ecc;
}

int MkHanXinCode::GetMask() const
{
    return m_mask;
}
