#ifndef MKDATAMATRIX_H
#define MKDATAMATRIX_H

#include "Mk2DCode.h"

// Data Matrix ECC 200, square symbols when Zint chooses the size; with gs1
// the text is GS1 data ("[01]...") and the symbol a GS1 Data Matrix.
class MkDataMatrix : public Mk2DCode
{
public:
    MkDataMatrix(std::string text, int version);

    bool encode() override;
    void SetVersion(const int &version) override;

    void SetGS1(const bool &gs1);
    bool GetGS1() const;

private:
    bool m_gs1;
};

#endif // MKDATAMATRIX_H
