#ifndef MKVECGRAPH_H
#define MKVECGRAPH_H

#include "MkShapeBase.h"

#include <QByteArray>

// A drawing read from a .plt file (MkPltReader): its pen-up and pen-down
// moves become polylines, flipped so that y runs down and scaled to 20 units
// high. An empty or unreadable drawing shows the text "null".
class MKDRAWENGINELIB_EXPORT MkVecGraph : public MkShapeBase
{
public:
    // Files above this size are refused as damaged.
    static const qint64 MaxFileSize = 64 * 1024 * 1024;

    MkVecGraph();

    const QString &getImagePath() const;
    // Reads the file (unless the path is just ".plt") and marks dirty. A
    // file that cannot be read keeps the earlier drawing and sets the error.
    void setImagePath(const QString &path);
    // The normalised polylines of the file.
    const QPainterPath &getGraph() const;
    // Why the last read failed; empty after a good read.
    QString getErrorString() const;

    void paint() override;
    // The shape record, then the file path; load reads the file again.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

    // Reads the drawing of a .plt file into graph, normalised. False, with
    // the reason in error and graph untouched, when the file cannot be read
    // or holds no drawing.
    static bool loadPlt(QPainterPath &graph, const QString &path, QString *error = nullptr);

private:
    static QByteArray readPltFile(const QString &path, QString *error);
    static void normalizeGraph(QPainterPath &graph, const QPainterPath &parsed);

    QString imagePath;
    QPainterPath graph;
    qint32 loaded;
    QString errorString;
};

#endif // MKVECGRAPH_H
