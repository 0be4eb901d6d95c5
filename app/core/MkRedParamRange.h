/*
 * Holds one range for each red-light pointer parameter, with the offset split into separate x and
 * y ranges because the record keeps it as one point. checkRedParam gets this object from the range
 * manager's getRedRange and tests the record against each range; the getters return copies.
 */
#ifndef MKREDPARAMRANGE_H
#define MKREDPARAMRANGE_H

#include "MkRange.h"

// Ranges of the red-light pointer parameters, group "red" of Range.xml.
class MkRedParamRange
{
public:
    MkRange getRedOffset_x() const { return redOffset_x; }
    void setRedOffset_x(const MkRange &range) { redOffset_x = range; }
    MkRange getRedOffset_y() const { return redOffset_y; }
    void setRedOffset_y(const MkRange &range) { redOffset_y = range; }
    MkRange getRedScaleX() const { return redScaleX; }
    void setRedScaleX(const MkRange &range) { redScaleX = range; }
    MkRange getRedScaleY() const { return redScaleY; }
    void setRedScaleY(const MkRange &range) { redScaleY = range; }
    MkRange getRedSpeed() const { return redSpeed; }
    void setRedSpeed(const MkRange &range) { redSpeed = range; }
    MkRange getRedOpenDelay() const { return redOpenDelay; }
    void setRedOpenDelay(const MkRange &range) { redOpenDelay = range; }
private:
    MkRange redOffset_x;
    MkRange redOffset_y;
    MkRange redScaleX;
    MkRange redScaleY;
    MkRange redSpeed;
    MkRange redOpenDelay;
};

#endif // MKREDPARAMRANGE_H
