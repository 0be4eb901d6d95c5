/*
 * DotCode encoder built on Zint, with no version, ecc or mask options; it declines the retry at
 * automatic size and asks for packed rows.
 */
#include "MkDotCode.h"

#include "MkLogging.h"

#include <zint.h>

#include <utility>

MK_LOGGING_CATEGORY_NAMED("MkQRCodeLib.MkDotCode")

MkDotCode::MkDotCode(std::string text, int version)
    : Mk2DCode(std::move(text), version)
{
}

bool MkDotCode::encode()
{
    ZintRequest request;
    request.symbology = BARCODE_DOTCODE;
    request.retryWithAutomaticSize = false;
    request.readPackedRows = true;
    return encodeWithZint(request, lcMk());
}
