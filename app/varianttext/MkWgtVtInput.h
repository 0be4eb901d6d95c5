#ifndef MKWGTVTINPUT_H
#define MKWGTVTINPUT_H

#include "MkWgtVtEdrAbstract.h"

class MkInputSource;

namespace Ui {
class MkWgtVtInput;
}

// The page of an operator-input source: the prompt shown at every mark,
// written on "ok".
class MkWgtVtInput : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtInput(QWidget *parent = nullptr);
    ~MkWgtVtInput() override;

    void setSource(MkAbstractDataSource *source) override;
    bool apply() override;
    void forgetSource(MkAbstractDataSource *source) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWgtVtInput *ui;
    MkInputSource *inputSource = nullptr;
};

#endif // MKWGTVTINPUT_H
