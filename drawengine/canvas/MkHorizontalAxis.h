#ifndef MKHORIZONTALAXIS_H
#define MKHORIZONTALAXIS_H

#include "MkAbstractAxis.h"

// A millimetre ruler along the top of a view: ticks rise from the bottom
// edge, labels read left to right.
class MKDRAWENGINELIB_EXPORT MkHorizontalAxis : public MkAbstractAxis
{
    Q_OBJECT

public:
    explicit MkHorizontalAxis(QWidget *parent = nullptr);
    ~MkHorizontalAxis() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // MKHORIZONTALAXIS_H
