/*
 * Shows a drawing from a .plt file. setImagePath reads the file through readPltFile, parses it
 * with MkPltReader and stores the normalised polylines in graph. paint copies graph into the
 * shape's path, or draws the text "null" when there is nothing to show. load reads the stored path
 * and reads the file again, so a document holds only the path.
 */
#include "MkVecGraph.h"

#include "MkLogging.h"
#include "MkSystemError.h"
#include "MkPltReader.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPolygonF>

MK_LOGGING_CATEGORY(MkVecGraph)

namespace {

QString trText(const char *text)
{
    return QCoreApplication::translate("MkVecGraph", text);
}

} // namespace

MkVecGraph::MkVecGraph()
    : loaded(0)
{
    setShapeType(ShapeType::VecGraph);
    setUpdate(1);
    setRect(QRectF(0, 0, 100, 100));
}

const QString &MkVecGraph::getImagePath() const
{
    return imagePath;
}

void MkVecGraph::setImagePath(const QString &path)
{
    imagePath = path;
    // A drawing made without a file yet has nothing to read.
    if (path.isEmpty() || path.compare(QLatin1String(".plt"), Qt::CaseInsensitive) == 0)
        return;
    // Set before the read, so after a failed read paint still shows the earlier graph (or "null"
    // when that graph is empty).
    loaded = 1;
    errorString.clear();
    loadPlt(graph, path, &errorString);
    setUpdate(1);
}

const QPainterPath &MkVecGraph::getGraph() const
{
    return graph;
}

QString MkVecGraph::getErrorString() const
{
    return errorString;
}

void MkVecGraph::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);

    QPainterPath &path = getPath();
    path = QPainterPath();
    QPainterPath drawing;
    // With no path ever given, loaded stays 0 and the "null" text is drawn.
    if (loaded == 1)
        drawing = graph;
    if (drawing.isEmpty())
        path.addText(10, 10, QFont(), QStringLiteral("null"));
    else
        path.addPath(drawing);
    path2Lines(true);
    fill();
}

bool MkVecGraph::load(QDataStream &stream)
{
    MkShapeBase::load(stream);
    QString path;
    stream >> path;
    // A path is applied only when the stream read it intact, so a truncated record starts no file
    // read. load returns true either way.
    if (stream.status() == QDataStream::Ok)
        setImagePath(path);
    return true;
}

void MkVecGraph::save(QDataStream &stream) const
{
    MkShapeBase::save(stream);
    stream << imagePath;
}

bool MkVecGraph::loadPlt(QPainterPath &graph, const QString &path, QString *error)
{
    QString why;
    const QByteArray content = readPltFile(path, &why);
    if (content.isEmpty()) {
        // why is empty here only for a file that opened and held zero bytes; every other failure
        // was already reported and logged by readPltFile.
        if (why.isEmpty()) {
            why = trText(QT_TRANSLATE_NOOP("MkVecGraph", "empty .plt file"));
            qCWarning(lcMk) << path << ":" << why;
        }
        if (error)
            *error = why;
        return false;
    }
    const QPainterPath parsed = MkPltReader::parse(content, &why);
    if (parsed.isEmpty()) {
        if (why.isEmpty())
            why = trText(QT_TRANSLATE_NOOP("MkVecGraph", "no lines in the .plt file"));
        qCWarning(lcMk) << path << ":" << why;
        if (error)
            *error = why;
        return false;
    }
    // graph is written only on success, so every failure leaves the caller's drawing untouched.
    normalizeGraph(graph, parsed);
    return true;
}

QByteArray MkVecGraph::readPltFile(const QString &path, QString *error)
{
    // Only plain files: a device or pipe named by a damaged document could
    // block or never end.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        *error = trText(QT_TRANSLATE_NOOP("MkVecGraph", "not a .plt file: ")) + path;
        qCWarning(lcMk) << *error;
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcMk).noquote() << "file open failed..." << file.errorString();
        *error = trText(QT_TRANSLATE_NOOP("MkVecGraph", "file open failed: ")) + MkSystemError::text(file.errorString());
        return {};
    }
    if (file.size() > MaxFileSize) {
        *error = trText(QT_TRANSLATE_NOOP("MkVecGraph", "the .plt file is too large"));
        qCWarning(lcMk) << path << ":" << *error;
        return {};
    }
    // One read of at most the size limit (one more byte tells a file that
    // grew past it).
    const QByteArray content = file.read(MaxFileSize + 1);
    // Also catches a file that grew past the limit after the size check, or a read that returned
    // nothing from a non-empty file.
    if (content.size() > MaxFileSize || (content.isEmpty() && file.size() > 0)) {
        *error = trText(QT_TRANSLATE_NOOP("MkVecGraph", "the .plt file cannot be read whole"));
        qCWarning(lcMk) << path << ":" << *error;
        return {};
    }
    return content;
}

void MkVecGraph::normalizeGraph(QPainterPath &graph, const QPainterPath &parsed)
{
    graph = QPainterPath();
    const QRectF r = parsed.controlPointRect();
    // 20 units high; a flat drawing is scaled by its width, a single point not at all.
    double s = 1.0;
    if (r.height() > 0)
        s = 20.0 / r.height();
    else if (r.width() > 0)
        s = 20.0 / r.width();
    const QTransform transform = QTransform::fromTranslate(-r.x(), -r.y() - r.height())
            * QTransform::fromScale(s, -s);
    // Each subpath comes back as one transformed polyline, so curves are flattened into straight
    // segments.
    for (const QPolygonF &polygon : parsed.toSubpathPolygons(transform))
        graph.addPolygon(polygon);
}
