#ifndef MKSERIALTEXT_H
#define MKSERIALTEXT_H

#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkStringSource.h"
#include "MkVariantText.h"

// Makes text (or a code) read "SN" followed by a serial number counting from
// begin to end.
inline void giveSerialNumbers(MkAbstractGraphicsTextItem *text, quint64 begin, quint64 end)
{
    text->setEnableVariantText(true);
    auto *prefix = new MkStringSource;
    prefix->setText(QStringLiteral("SN"));
    text->getVariantText()->addSource(prefix);
    auto *serial = new MkSerialNumberSource;
    serial->setBegin(begin);
    serial->setEnd(end);
    text->getVariantText()->addSource(serial);
    text->fromVariantTextSetText();
}

#endif // MKSERIALTEXT_H
