#ifndef MKREFERENCEJOB_H
#define MKREFERENCEJOB_H

#include <QString>
#include <QTemporaryDir>

class MkShapeManager;

// The reference mark job, built in code in a program folder of its own:
// 20 text items of 30 characters (10 in an SHX font pair, 10 TrueType; 5 mm
// high, Line hatch at 0.05 mm), a 50 x 50 mm rectangle with ULine hatch at
// 0.02 mm, 500 small ellipses and a .plt drawing. Every pen runs at 2000 mm/s.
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

private:
    bool writeFonts();
    bool writeDrawing(const QString &path);
    void addTexts();

    QTemporaryDir folder;
    MkShapeManager *manager;
    QString error;
};

#endif // MKREFERENCEJOB_H
