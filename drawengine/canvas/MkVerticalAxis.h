#ifndef MKVERTICALAXIS_H
#define MKVERTICALAXIS_H

#include "MkAbstractAxis.h"

// A millimetre ruler down the side of a view: ticks reach to the right
// edge, labels read upwards and count millimetres up from the origin.
class MKDRAWENGINELIB_EXPORT MkVerticalAxis : public MkAbstractAxis
{
    Q_OBJECT

public:
    explicit MkVerticalAxis(QWidget *parent = nullptr);
    ~MkVerticalAxis() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // MKVERTICALAXIS_H
