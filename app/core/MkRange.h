#ifndef MKRANGE_H
#define MKRANGE_H

// Limits and shown decimals of one numeric machine parameter.
class MkRange
{
public:
    MkRange() = default;
    MkRange(float min, float max, int decimal);

    float getMin() const { return min; }
    float getMax() const { return max; }
    int getDecimal() const { return decimal; }
    void setMin(float value) { min = value; }
    void setMax(float value) { max = value; }
    void setDecimal(int value) { decimal = value; }

private:
    float min = 0;
    float max = 0;
    int decimal = 0;
};

// A range value as an int: truncated toward zero and held to int's range;
// NaN gives 0. Ranges come from Range.xml, which may hold any number.
int truncatedToInt(double value);

// Forces a value into its range: a value below min or above max becomes min
// (the int form truncates min toward zero) and a warning is logged. NaN is left alone.
void clampToRange(int &value, MkRange range);
void clampToRange(float &value, MkRange range);
void clampToRange(double &value, MkRange range);

#endif // MKRANGE_H
