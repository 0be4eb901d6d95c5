#ifndef MKDOUBLEVALIDATOR_H
#define MKDOUBLEVALIDATOR_H

#include <QDoubleValidator>

// Plain decimal numbers only (no "+", group separator or exponent), and no
// keystroke that would put the value outside the range, even for a moment.
class MkDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    MkDoubleValidator(double bottom, double top, int decimals, QObject *parent);

    State validate(QString &input, int &pos) const override;
};

#endif // MKDOUBLEVALIDATOR_H
