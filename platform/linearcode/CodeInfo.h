#ifndef CODEINFO_H
#define CODEINFO_H

#include <QtGlobal>

#include <cstddef>
#include <string>

// What the barcode dialog asks of a pattern: the symbology and the two
// options. The dialog reaches the fields by these byte offsets.
struct CodeInfo
{
    qint64 reserved = 0;    // not set by the dialog
    qint32 type = 0;        // BARCODE_TYPE
    std::string caption;    // text to show under the bars; empty: the encoded text
    bool reverse = false;   // pattern inverted inside a 10-module quiet zone
    bool hideText = false;  // no text under the bars
};

static_assert(sizeof(std::string) == 32, "an 8-bit string takes 32 bytes");
static_assert(offsetof(CodeInfo, type) == 8, "symbology at byte 8");
static_assert(offsetof(CodeInfo, caption) == 16, "string at byte 16");
static_assert(offsetof(CodeInfo, reverse) == 48, "reverse at byte 48");
static_assert(offsetof(CodeInfo, hideText) == 49, "hide text at byte 49");

#endif // CODEINFO_H
