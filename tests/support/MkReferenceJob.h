#ifndef MKREFERENCEJOB_H
#define MKREFERENCEJOB_H

#include <QPointF>
#include <QString>
#include <QTemporaryDir>

class MkAbstractGraphicsItem;
class MkShapeManager;

// The reference mark job, built in code in a program folder of its own:
// 20 text items of 30 characters (10 in an SHX font pair, 10 TrueType; 5 mm
// high, Line hatch at 0.05 mm), a 50 x 50 mm rectangle with ULine hatch at
// 0.02 mm, 500 small ellipses and a .plt drawing. Every pen runs at 2000 mm/s.
// The TrueType texts are in DejaVu Sans, so that their outlines are the same
// on every machine with the project's packages.
class MkReferenceJob
{
public:
    MkReferenceJob();
    ~MkReferenceJob();

    // False (with the reason in errorString) when the fonts or the drawing
    // could not be set up.
    bool build();
    QString errorString() const;

    MkShapeManager *document() const;
    QString programFolder() const;

    // The SHX font pair of both jobs (iso3098.shx from the test data and a
    // one-glyph big font) in the "font" folder of programFolder.
    static bool writeFonts(const QString &programFolder, QString *error);
    // Scales an item so that its outline is w x h millimetres (h alone,
    // keeping the aspect, when w is 0).
    static void fitSize(MkAbstractGraphicsItem *item, double w, double h);
    static QPointF mmToScene(double x, double y);

private:
    bool writeDrawing(const QString &path);
    void addTexts();

    QTemporaryDir folder;
    MkShapeManager *manager;
    QString error;
};

#endif // MKREFERENCEJOB_H
