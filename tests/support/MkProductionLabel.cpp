/*
 * Builds a label document in a temporary folder: the folder becomes the program folder, the fonts
 * and a plotter-file logo are written into it, all sixteen pens are set in the settings, and a
 * shape manager is then filled with five items on pens 1 to 5. build stops at the first failing
 * step and leaves its reason in error, and the manager exists only once the steps before it have
 * succeeded. The label owns the manager and deletes it with itself; the temporary folder goes with
 * it too.
 */
#include "MkProductionLabel.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDateSource.h"
#include "MkFillParam.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsTextItem.h"
#include "MkProgramFolder.h"
#include "MkReferenceJob.h"
#include "MkSerialNumberSource.h"
#include "MkSerialText.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkStringSource.h"
#include "MkVariantText.h"
#include "MkVecGraphItemFactory.h"

#include <QFile>
#include <QtMath>

namespace {

const char qrText[] = "https://z540.example/L/0123456";  // 30 characters

} // namespace

MkProductionLabel::MkProductionLabel()
    : manager(nullptr)
{
}

MkProductionLabel::~MkProductionLabel()
{
    delete manager;
}

bool MkProductionLabel::build()
{
    if (!folder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    MkProgramFolder::setPath(folder.path());
    // writeFonts sets error itself when it fails.
    if (!MkReferenceJob::writeFonts(folder.path(), &error))
        return false;
    const QString logo = folder.filePath(QStringLiteral("logo.plt"));
    if (!writeLogo(logo))
        return false;

    // Pens 1 to 16 all get 2000 mm/s, frequency 20 and corner delay 20, and they replace the pens
    // in the settings.
    MkPenMap pens;
    for (int i = 1; i <= 16; ++i) {
        MkPenParam pen;
        pen.setRunSpeed(2000);
        pen.setLaserFrequency(20);
        pen.setCornerDelay(20);
        pens[i] = pen;
    }
    MkSettingsManager::getInstance()->setPens(pens);
    // Until here manager stays null, so document() returns null after an early failure.
    manager = new MkShapeManager;

    auto *serial = static_cast<MkGraphicsTextItem *>(manager->addShape(ShapeType::Text, QRectF(0, 0, 10, 3)));
    serial->setFontType(FontType::singleLine);
    giveSerialNumbers(serial, 100000, 999999);
    MkReferenceJob::fitSize(serial, 0, 3);
    serial->setPos(MkReferenceJob::mmToScene(-20, -15));
    serial->setPenId(1);

    auto *date = static_cast<MkGraphicsTextItem *>(manager->addShape(ShapeType::Text, QRectF(0, 0, 10, 3)));
    date->setFontType(FontType::doubleLine);
    date->setFont(QFont(QStringLiteral("DejaVu Sans")));
    // The date comes from the variant text source, and its text is set before fitSize so the size
    // fits the date.
    date->setEnableVariantText(true);
    date->getVariantText()->addSource(new MkDateSource);
    date->fromVariantTextSetText();
    MkReferenceJob::fitSize(date, 0, 3);
    date->setPos(MkReferenceJob::mmToScene(-20, -10));
    date->setPenId(2);

    auto *qr = static_cast<MkGraphics2DCodeItem *>(manager->addShape(ShapeType::QRCode, QRectF(0, 0, 12, 12)));
    qr->setFixedText(QString::fromLatin1(qrText));
    qr->setText(QString::fromLatin1(qrText));
    // Line hatch at 0.05 spacing and angle 0, with the border kept.
    MkFillParam hatch;
    hatch.fillType = int(FillType::Line);
    hatch.spac = 0.05;
    hatch.angle = 0;
    hatch.isEnableBorder = true;
    qr->setFillParam(hatch);
    MkReferenceJob::fitSize(qr, 12, 12);
    qr->setPos(MkReferenceJob::mmToScene(10, -15));
    qr->setPenId(3);

    auto *bars = static_cast<MkGraphicsBarCodeItem *>(manager->addShape(ShapeType::BarCode, QRectF(0, 0, 30, 8)));
    bars->setBarCodeType(Code128Auto);
    bars->setText(QStringLiteral("Z540-0123456789"));
    MkReferenceJob::fitSize(bars, 30, 8);
    bars->setPos(MkReferenceJob::mmToScene(-20, 2));
    bars->setPenId(4);

    // The factory takes the logo path before the vector item is added; a null item ends build with
    // an error.
    MkVecGraphItemFactory::getInstance()->setPath(logo);
    MkAbstractGraphicsItem *vector = manager->addShape(ShapeType::VecGraph, QRectF(0, 0, 8, 8));
    if (!vector) {
        error = QStringLiteral("the .plt logo was not created");
        return false;
    }
    MkReferenceJob::fitSize(vector, 0, 8);
    vector->setPos(MkReferenceJob::mmToScene(14, 2));
    vector->setPenId(5);
    return true;
}

bool MkProductionLabel::writeLogo(const QString &path)
{
    // A ring of 180 vertices around a five-pointed star, in plotter units.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write the .plt logo");
        return false;
    }
    QByteArray plt("IN;\nSP1;\n");
    // Centre (1000, 1000), radius 1000; i runs to 180 so the last vertex repeats the first (i = 0
    // gives PU2000 1000) and the ring closes.
    for (int i = 0; i <= 180; ++i) {
        const double t = 2.0 * M_PI * i / 180.0;
        plt += (i == 0 ? "PU" : "PD") + QByteArray::number(qRound(1000.0 + 1000.0 * qCos(t))) + ' '
                + QByteArray::number(qRound(1000.0 + 1000.0 * qSin(t))) + ";\n";
    }
    // Each step turns 144 degrees at radius 800, starting from the top point (1000, 1800); i = 5
    // lands on that point again, which closes the star.
    for (int i = 0; i <= 5; ++i) {
        const double t = M_PI / 2 + 4.0 * M_PI * i / 5.0;
        plt += (i == 0 ? "PU" : "PD") + QByteArray::number(qRound(1000.0 + 800.0 * qCos(t))) + ' '
                + QByteArray::number(qRound(1000.0 + 800.0 * qSin(t))) + ";\n";
    }
    plt += "PU0 0;\n";
    // True only when the whole buffer was written.
    return file.write(plt) == plt.size();
}

QString MkProductionLabel::errorString() const
{
    return error;
}

MkShapeManager *MkProductionLabel::document() const
{
    return manager;
}

QString MkProductionLabel::programFolder() const
{
    return folder.path();
}
