/*
 * Builds command 0x11: its header and the mode byte; only the focus mode appends the 16-bit focus
 * value, which every other mode leaves off the payload.
 */
#include "MkSendWorkMode.h"

#include "MkLogging.h"
#include "MkWireWriter.h"

MK_LOGGING_CATEGORY_NAMED("Z540.LogMkSendCmd")

MkSendWorkMode::MkSendWorkMode(quint8 mode, quint16 focusValue)
    : mode(mode)
    , focusValue(focusValue)
{
}

QByteArray MkSendWorkMode::getPackage()
{
    qCInfo(lcMk) << "MkSendWorkMode " << "MkSendWorkMode::getPackage" << mode;
    QByteArray payload = header(0x11);
    MkWireWriter out(&payload);
    out.putU8(mode, "work mode");
    if (mode == FocusMode)
        out.putU16(focusValue, "focus value");
    return payload;
}
