#ifndef MKHANXINCODE_H
#define MKHANXINCODE_H

#include "Mk2DCode.h"

// Han Xin Code. Version 0 lets Zint choose the size, ecc 0 the level and
// mask 0 the pattern; masks 1 to 4 select Zint's patterns 0 to 3.
class MkHanXinCode : public Mk2DCode
{
public:
    MkHanXinCode(std::string text, int version, int ecc, int mask);

    bool encode() override;
    void SetVersion(const int &version) override;

    void SetEcc(const int &ecc);
    void SetMask(const int &mask);
    int GetEcc() const;
    int GetMask() const;

private:
    int m_ecc;
    int m_mask;
};

#endif // MKHANXINCODE_H
