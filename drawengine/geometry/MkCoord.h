#ifndef MKCOORD_H
#define MKCOORD_H

#include "MkDrawEngineLibGlobal.h"
#include "MkSingletonTemplate.h"

#include <QTransform>

// Converts between millimetres (shape geometry), screen pixels (the scene)
// and mark units (the galvo field the controller marks in).
class MKDRAWENGINELIB_EXPORT MkCoord : public MkSingletonTemplate<MkCoord>
{
    friend class MkSingletonTemplate<MkCoord>;

public:
    double mm2pix(double mm) const;
    double pix2mm(double pix) const;
    QTransform getMm2pixTransform() const;
    QTransform getPix2MmTransform() const;

    // Mark units travelled in speedFactor microseconds at speed mm/s.
    double speed2ratio(double speed) const;
    // Mark units per scene pixel.
    double screen2mark() const;

    void setDistance(double um);
    double getDistance() const;

    double getDisplayRatio() const;
    void setDisplayRatio(double ratio);
    double getWidth() const;
    void setWidth(double width);
    double getHeight() const;
    void setHeight(double height);
    double getPhysicalWidth() const;
    void setPhysicalWidth(double width);
    double getPhysicalHeight() const;
    void setPhysicalHeight(double height);

private:
    MkCoord();
    ~MkCoord();
    MkCoord(const MkCoord &) = delete;
    MkCoord &operator=(const MkCoord &) = delete;

    double physicalWidth;
    double physicalHeight;
    double width;
    double height;
    double displayRatio;
    double speedFactor;
    double fullScale;
    double distance;
    double speedScale;
    double unitLength;
    double speedDivisor;
};

#endif // MKCOORD_H
