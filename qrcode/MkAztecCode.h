#ifndef MKAZTECCODE_H
#define MKAZTECCODE_H

#include "Mk2DCode.h"

// Aztec Code. Version 0 lets Zint choose the size, ecc 0 the level.
class MkAztecCode : public Mk2DCode
{
public:
    MkAztecCode(std::string text, int version);

    bool encode() override;
    void SetVersion(const int &version) override;

    void SetEcc(const int &ecc);
    int GetEcc() const;

private:
    int m_ecc;
};

#endif // MKAZTECCODE_H
