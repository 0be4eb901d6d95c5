#ifndef MKQRCODE_H
#define MKQRCODE_H

#include "Mk2DCode.h"

// QR Code. Version 0 lets Zint choose the size, ecc -1 the level (1 to 4 are
// L, M, Q, H) and mask -1 the pattern (0 to 7).
class MkQRCode : public Mk2DCode
{
public:
    MkQRCode(const std::string &text, const int &version, const int &mask, const int &ecc);

    bool encode() override;
    void SetVersion(const int &version) override;

    void SetEcc(const int &ecc);
    void SetMask(const int &mask);
    int GetEcc() const;
    int GetMask() const;

private:
    int m_mask;
    int m_ecc;
};

#endif // MKQRCODE_H
