#ifndef MKWGTVTEDRFIXEDTEXT_H
#define MKWGTVTEDRFIXEDTEXT_H

#include "MkWgtVtEdrAbstract.h"

namespace Ui {
class MkWgtVtEdrFixedText;
}

// The page of a fixed text. The text reaches its source only through
// commitText, which the dialog calls on "ok".
class MkWgtVtEdrFixedText : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtEdrFixedText(QWidget *parent = nullptr);
    ~MkWgtVtEdrFixedText() override;

    void setSource(MkAbstractDataSource *source) override;
    // Writes the field, as typed (empty too), into a bound fixed-text source.
    void commitText();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWgtVtEdrFixedText *ui;
};

#endif // MKWGTVTEDRFIXEDTEXT_H
