#ifndef MKPRODUCTIONLABEL_H
#define MKPRODUCTIONLABEL_H

#include <QString>
#include <QTemporaryDir>

class MkShapeManager;

// The production label, built in code in a program folder of its own: a
// serial number "SN" 100000.. in an SHX font pair (3 mm), today's date in
// TrueType (3 mm), a QR Code of 30 characters with line hatch, a Code 128
// barcode and a small .plt logo. Every pen runs at 2000 mm/s. The item types
// of the program must be registered first (registerProgramItemTypes).
class MkProductionLabel
{
public:
    MkProductionLabel();
    ~MkProductionLabel();

    // False (with the reason in errorString) when the fonts or the logo
    // could not be set up.
    bool build();
    QString errorString() const;

    MkShapeManager *document() const;
    QString programFolder() const;

private:
    bool writeLogo(const QString &path);

    QTemporaryDir folder;
    MkShapeManager *manager;
    QString error;
};

#endif // MKPRODUCTIONLABEL_H
