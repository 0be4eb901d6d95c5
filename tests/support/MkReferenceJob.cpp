/*
 * Builds the reference mark job in a temporary folder of its own. build points the program folder
 * there, writes the SHX fonts and a .plt drawing into it, registers the item factories and sets 16
 * pens, then fills a new MkShapeManager with texts, a hatched square, ellipses and the imported
 * drawing. Sizes and places are given in millimetres and turned into scene units through MkCoord,
 * and fitSize scales each item before it is placed. The job owns the manager and deletes it;
 * document returns null until build has got as far as creating it.
 */
#include "MkReferenceJob.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkEllipseItemFactory.h"
#include "MkFillParam.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsTextItem.h"
#include "MkProgramFolder.h"
#include "MkRectItemFactory.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkTextItemFactory.h"
#include "MkVecGraphItemFactory.h"
#include "ShxTestFonts.h"

#include <QDir>
#include <QFile>
#include <QtMath>

namespace {

const char jobText[] = "Z540 LOT 2026-12 0123456789 AB";  // 30 characters

// A minimal SHX big font (one double-byte glyph); no freely licensed one
// exists, and the job's text is single-byte, drawn by the regular font.
QByteArray bigFont()
{
    using namespace ShxTestFonts;
    return bigFontFile({ { 0x81, 0xFE } },
                       { Glyph{ 0, bytes({ 0x0a, 0, 0, 0 }), "G" },
                         Glyph{ 0xC4E3, bytes({ 0x02, 0x14, 0x01, 0x24, 0 }), "G" } });
}

} // namespace

// Each axis is converted on its own through the MkCoord singleton.
QPointF MkReferenceJob::mmToScene(double x, double y)
{
    const MkCoord *coord = MkCoord::getInstance();
    return QPointF(coord->mm2pix(x), coord->mm2pix(y));
}

// The factors are ratios of the wanted size to the current scene outline: if an outline is 100
// units high and mm2pix(h) were 50, sy is 0.5. When w is 0 or less, sx takes sy, which keeps the
// aspect.
void MkReferenceJob::fitSize(MkAbstractGraphicsItem *item, double w, double h)
{
    const QRectF now = item->sceneBoundingRect();
    // isEmpty is true when either side is zero or less, so the divisions below never divide by
    // zero; such an item stays unscaled.
    if (now.isEmpty())
        return;
    const MkCoord *coord = MkCoord::getInstance();
    const double sy = coord->mm2pix(h) / now.height();
    const double sx = w > 0 ? coord->mm2pix(w) / now.width() : sy;
    item->scale(sx, sy);
}

MkReferenceJob::MkReferenceJob()
    : manager(nullptr)
{
}

MkReferenceJob::~MkReferenceJob()
{
    delete manager;
}

bool MkReferenceJob::build()
{
    // QTemporaryDir reports through isValid when it could not create its folder.
    if (!folder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    MkProgramFolder::setPath(folder.path());
    // Each failure stops the build with its reason in error, before any factory is registered or
    // any item made.
    if (!writeFonts(folder.path(), &error))
        return false;
    const QString drawing = folder.filePath(QStringLiteral("drawing.plt"));
    if (!writeDrawing(drawing))
        return false;

    MkGraphicsItemFactory::regist("Rect", MkRectItemFactory::getInstance());
    MkGraphicsItemFactory::regist("Ellipse", MkEllipseItemFactory::getInstance());
    MkGraphicsItemFactory::regist("Text", MkTextItemFactory::getInstance());
    MkGraphicsItemFactory::regist("VecGraph", MkVecGraphItemFactory::getInstance());

    MkPenMap pens;
    // Pens 1 to 16 all get the same speed, frequency and corner delay; the items below use pens 1
    // to 4.
    for (int i = 1; i <= 16; ++i) {
        MkPenParam pen;
        pen.setRunSpeed(2000);
        pen.setLaserFrequency(20);
        pen.setCornerDelay(20);
        pens[i] = pen;
    }
    MkSettingsManager::getInstance()->setPens(pens);

    manager = new MkShapeManager;
    addTexts();

    MkAbstractGraphicsItem *square = manager->addShape(ShapeType::Rect, QRectF(0, 0, 50, 50));
    fitSize(square, 50, 50);
    // The 50 mm square, placed by its top-left at (-25, -25) mm, is centred on the origin.
    square->setPos(mmToScene(-25, -25));
    MkFillParam cross;
    cross.fillType = int(FillType::ULine);
    cross.spac = 0.02;
    cross.angle = 0;
    cross.isEnableBorder = true;
    square->setFillParam(cross);
    square->setPenId(2);

    // 20 rows of 25: i % 25 picks the column, 4.8 mm apart from -60 mm, and i / 25 picks the row,
    // 1.7 mm apart from 30 mm; for example, i = 26 lands at (-55.2, 31.7) mm.
    for (int i = 0; i < 500; ++i) {
        MkAbstractGraphicsItem *ellipse = manager->addShape(ShapeType::Ellipse, QRectF(0, 0, 2, 1.5));
        fitSize(ellipse, 2, 1.5);
        ellipse->setPos(mmToScene(-60 + (i % 25) * 4.8, 30 + (i / 25) * 1.7));
        ellipse->setPenId(3);
    }

    // The factory gets the drawing's path before the shape is added; a null item is reported as a
    // failed build.
    MkVecGraphItemFactory::getInstance()->setPath(drawing);
    MkAbstractGraphicsItem *vector = manager->addShape(ShapeType::VecGraph, QRectF(0, 0, 30, 30));
    if (!vector) {
        error = QStringLiteral("the .plt drawing was not created");
        return false;
    }
    // A width of 0 keeps the drawing's aspect at 30 mm high.
    fitSize(vector, 0, 30);
    vector->setPos(mmToScene(30, -60));
    vector->setPenId(4);
    return true;
}

void MkReferenceJob::addTexts()
{
    MkFillParam hatch;
    hatch.fillType = int(FillType::Line);
    hatch.spac = 0.05;
    hatch.angle = 0;
    hatch.isEnableBorder = true;
    // Even indices use the single-line SHX type and odd ones the double-line type in DejaVu Sans,
    // 10 of each; rows are 4.6 mm apart from -62 mm, so the last is at -62 + 19 * 4.6 = 25.4 mm.
    for (int i = 0; i < 20; ++i) {
        // The static_cast relies on addShape returning a MkGraphicsTextItem for ShapeType::Text.
        auto *text = static_cast<MkGraphicsTextItem *>(manager->addShape(ShapeType::Text, QRectF(0, 0, 10, 5)));
        text->setFontType(i % 2 == 0 ? FontType::singleLine : FontType::doubleLine);
        if (i % 2 != 0)
            text->setFont(QFont(QStringLiteral("DejaVu Sans")));
        text->setFixedText(QString::fromLatin1(jobText));
        text->setFillParam(hatch);
        fitSize(text, 0, 5);
        text->setPenId(1);
        text->setPos(mmToScene(-62, -62 + i * 4.6));
    }
}

bool MkReferenceJob::writeFonts(const QString &programFolder, QString *error)
{
    const QString fonts = programFolder + QStringLiteral("/font");
    // mkpath also succeeds when the folder already exists, so both jobs can share it.
    if (!QDir().mkpath(fonts)) {
        *error = QStringLiteral("cannot create the font folder");
        return false;
    }
    const QString regular = fonts + QStringLiteral("/iso3098.shx");
    // iso3098.shx is copied only when it is missing, since QFile::copy does not overwrite a file;
    // the big font is written again on each call.
    if (!QFile::exists(regular) && !QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/iso3098.shx"), regular)) {
        *error = QStringLiteral("cannot copy iso3098.shx from the test data");
        return false;
    }
    QFile big(fonts + QStringLiteral("/bench_big.shx"));
    if (!big.open(QIODevice::WriteOnly) || big.write(bigFont()) < 0) {
        *error = QStringLiteral("cannot write the big font");
        return false;
    }
    return true;
}

bool MkReferenceJob::writeDrawing(const QString &path)
{
    // A rose curve of 2000 vertices and a frame, in plotter units.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write the .plt drawing");
        return false;
    }
    // The frame runs around 0..4000 plotter units and the rose, centred at (2000, 2000) with
    // radius at most 1800, stays inside it.
    QByteArray plt("IN;\nSP1;\nPU0 0;\nPD4000 0;\nPD4000 4000;\nPD0 4000;\nPD0 0;\n");
    // i runs to 2000 inclusive, so there are 2001 vertices and the last repeats the first, (3800,
    // 2000), which closes the curve; only the first is a pen-up move.
    for (int i = 0; i <= 2000; ++i) {
        const double t = 2.0 * M_PI * i / 2000.0;
        const double r = 1800.0 * qCos(5.0 * t);
        const int x = qRound(2000.0 + r * qCos(t));
        const int y = qRound(2000.0 + r * qSin(t));
        plt += (i == 0 ? "PU" : "PD") + QByteArray::number(x) + ' ' + QByteArray::number(y) + ";\n";
    }
    plt += "PU0 0;\n";
    // Succeeds only when every byte was written.
    return file.write(plt) == plt.size();
}

QString MkReferenceJob::errorString() const
{
    return error;
}

MkShapeManager *MkReferenceJob::document() const
{
    return manager;
}

QString MkReferenceJob::programFolder() const
{
    return folder.path();
}
