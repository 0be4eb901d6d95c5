#ifndef MKCODE128ENCODER_H
#define MKCODE128ENCODER_H

#include "MkLinearCodeGlobal.h"

#include <string>
#include <vector>

// Code 128 held in one subset from start to stop, which Zint cannot be made
// to do: subset A (ASCII 0 to 95) and subset C (pairs of digits).
class MKLINEARCODE_EXPORT MkCode128Encoder
{
public:
    enum Subset { SubsetA, SubsetC };

    // The modules from the start character to the end of the stop pattern,
    // true for a bar; empty, with the reason in error, when the text does
    // not fit the subset.
    static std::vector<bool> encode(Subset subset, const std::string &text, std::string *error);

private:
    MkCode128Encoder() = delete;
};

#endif // MKCODE128ENCODER_H
