#ifndef MKITEMCHECK_H
#define MKITEMCHECK_H

#include <QCoreApplication>
#include <QString>

class MkAbstractGraphicsItem;

// Why a document item cannot be marked whole: a code whose text its
// symbology refuses, a hatch the hatcher declined, a vector drawing whose
// file could not be read, a picture that cannot be read, a text whose
// TrueType font is not installed (Qt would draw it in another font) or whose
// font holds none of its characters. The mark device
// refuses a job that holds such an item, and the editor shows the reason
// beside the item's page. The reasons hold as of the shape's last paint.
class MkItemCheck
{
    Q_DECLARE_TR_FUNCTIONS(MkItemCheck)

public:
    // Why the item's own figure cannot be built (its code, drawing or
    // picture); empty when it can.
    static QString figureProblem(const MkAbstractGraphicsItem *item);
    // Why the item's hatch was declined; empty when it was built or none was asked for.
    static QString fillProblem(const MkAbstractGraphicsItem *item);
    // The figure's problem, else the fill's; empty when the item can be marked.
    static QString problem(const MkAbstractGraphicsItem *item);
    // problem() once a shape changed since its last paint is painted again.
    static QString currentProblem(MkAbstractGraphicsItem *item);
    // The shape name the object list shows for the item ("Text", "QRCode", ...).
    static QString typeName(const MkAbstractGraphicsItem *item);
    // A barcode library's reason in the interface's language; one it does
    // not know comes back as it is.
    static QString barcodeReason(const QString &reason);

private:
    MkItemCheck() = delete;
};

#endif // MKITEMCHECK_H
