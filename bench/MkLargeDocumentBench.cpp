#include "MkLargeDocumentBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentBuilder.h"
#include "MkDocumentFile.h"
#include "MkDocumentLoader.h"
#include "MkFileDialogs.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkPixmapFactory.h"
#include "MkRectangleStream.h"
#include "MkShapeManager.h"
#include "MkWidgetEditor.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTimer>
#include <QVector>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// Microseconds a text change of the last item takes in an editor page
// holding items items (rectangles, and that one text last in the list).
double textChangeUs(int items)
{
    MkWidgetEditor editor;
    editor.resize(1280, 800);
    editor.show();
    MkShapeManager *shapes = editor.document()->itemMag();
    for (int i = 0; i < items - 1; ++i)
        shapes->addShape(ShapeType::Rect, QRectF(-(i % 300), -(i / 300), 1, 1));
    auto *text = static_cast<MkGraphicsTextItem *>(shapes->addShape(ShapeType::Text, QRectF(0, 0, 1, 1)));
    QApplication::processEvents();
    const int changes = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < changes; ++i)
        text->setText(QStringLiteral("Lot %1").arg(i));
    return timer.nsecsElapsed() / 1e3 / changes;
}

// An array copy of one text into 100 x 100 cells, as the editor's array
// action makes it, with the object list on the page.
double arrayCopyMs(int *copies)
{
    MkWidgetEditor editor;
    editor.resize(1280, 800);
    editor.show();
    MkShapeManager *shapes = editor.document()->itemMag();
    auto *text = static_cast<MkGraphicsTextItem *>(shapes->addShape(ShapeType::Text, QRectF(0, 0, 1, 1)));
    text->setFixedText(QStringLiteral("A1"));
    text->setSelected(true);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    *copies = shapes->addMatrix(100, 100, 1, 1).size();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// A document of about 50 MB within the item limit: rectangles and a few
// pictures of the largest size.
bool writeLargeDocument(const QString &path, MkLargeDocumentBench::Result *result, QString *error)
{
    QImage noise(2000, 2000, QImage::Format_Grayscale8);
    QRandomGenerator random(51);
    for (int y = 0; y < noise.height(); ++y) {
        uchar *line = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x)
            line[x] = uchar(random.bounded(256));
    }
    const QPixmap picture = QPixmap::fromImage(noise);
    MkShapeManager document;
    auto written = [&document](qint64 *size) {
        QByteArray bytes;
        const bool ok = MkDocumentFile::serialise(document, &bytes);
        *size = bytes.size();
        return ok;
    };
    qint64 empty = 0;
    qint64 onePicture = 0;
    MkPixmapFactory::getInstance()->setPixmap(picture, QRect());
    if (!written(&empty) || !document.addShape(ShapeType::Pixmap, QRectF(0, 0, 10, 10)) || !written(&onePicture)) {
        *error = QStringLiteral("no picture item");
        return false;
    }
    // A stored rectangle takes 231 bytes: as many pictures as the item limit
    // leaves to fill, the rest rectangles.
    const qint64 target = 50 * megabyte;
    const qint64 pictureBytes = onePicture - empty;
    const int pictures = int(qMax<qint64>(1, (target - 99000 * 231 + pictureBytes - 1) / pictureBytes));
    for (int i = 1; i < pictures; ++i) {
        MkPixmapFactory::getInstance()->setPixmap(picture, QRect());
        document.addShape(ShapeType::Pixmap, QRectF(0, 0, 10, 10));
    }
    const qint64 rectangles = qBound<qint64>(0, (target - empty - pictures * pictureBytes) / 231, 100000 - pictures);
    for (qint64 i = 0; i < rectangles; ++i)
        document.addShape(ShapeType::Rect, QRectF(-(i % 300), -(i / 300), 1, 1));
    result->documentItems = int(rectangles) + pictures;
    if (!MkDocumentFile::save(document, path, error))
        return false;
    result->documentMegabytes = double(QFileInfo(path).size()) / megabyte;
    return true;
}

// Whether values ran in order and ended at 100.
bool inOrderTo100(const QList<int> &values)
{
    if (values.isEmpty() || values.last() != 100)
        return false;
    for (int i = 1; i < values.size(); ++i) {
        if (values.at(i) < values.at(i - 1) || values.at(i) < 0)
            return false;
    }
    return true;
}

// "2 to 100 in 50 values"
QString listed(const QList<int> &values)
{
    if (values.isEmpty())
        return QStringLiteral("none");
    return QStringLiteral("%1 to %2 in %3 values").arg(values.first()).arg(values.last()).arg(values.size());
}

// What opening path in an editor page gets: the time until it is open or
// refused, the GUI thread's longest stall, the progress of the reading and
// of the building, the items and the message the operator was given.
struct Opening
{
    double ms = -1;
    double longestStallMs = -1;
    QVector<QList<int>> shown;
    int items = 0;
    QString message;
};

Opening open(const QString &path)
{
    Opening opening;
    const MkFileDialogs::Choosers before = MkFileDialogs::installed();
    MkFileDialogs::Choosers choosers;
    choosers.openMarkFile = [path](QWidget *) { return path; };
    MkFileDialogs::install(choosers);

    MkWidgetEditor editor;
    editor.resize(1280, 800);
    editor.show();
    QApplication::processEvents();

    // The progress the page shows: the reading's, then the building's.
    opening.shown.resize(2);
    if (auto *loader = editor.findChild<MkDocumentLoader *>())
        QObject::connect(loader, &MkDocumentLoader::progress, &editor,
                         [&opening](int percent) { opening.shown[0].append(percent); });
    if (auto *builder = editor.findChild<MkDocumentBuilder *>())
        QObject::connect(builder, &MkDocumentBuilder::progress, &editor,
                         [&opening](int percent) { opening.shown[1].append(percent); });
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
        // A refusal is told in a message box: read and closed.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            opening.message = box->text();
            box->accept();
            return;
        }
    });
    clock.start();
    ticks.start();
    QMetaObject::invokeMethod(&editor, "on_btnOpenFile_clicked");
    while (editor.currentFilePath() != path && opening.message.isEmpty() && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    opening.ms = clock.elapsed();
    ticks.stop();
    MkFileDialogs::install(before);
    opening.longestStallMs = longest;
    opening.items = editor.itemList().size();
    return opening;
}

// A document of count rectangles in a grid, written as the editor writes it.
bool writeRectangles(const QString &path, int count, QString *error)
{
    const QByteArray bytes = rectangleStream(count, QPointF(0, 0), 1, 1);
    return MkDocumentFile::write(bytes, path, error);
}

} // namespace

bool MkLargeDocumentBench::measure(const QString &folder, Result *result, QString *error)
{
    result->textChangeUs100 = textChangeUs(100);
    result->textChangeUs100k = textChangeUs(100000);
    result->arrayCopyMs = arrayCopyMs(&result->arrayCopies);

    const QString path = folder + QStringLiteral("/large-50mb.sld");
    if (!writeLargeDocument(path, result, error))
        return false;

    const Opening opened = open(path);
    result->openMs = opened.ms;
    result->longestStallMs = opened.longestStallMs;
    const QVector<QList<int>> shown = opened.shown;
    const int openedItems = opened.items;
    if (openedItems != result->documentItems) {
        *error = QStringLiteral("the document opened with %1 items of %2").arg(openedItems).arg(result->documentItems);
        return false;
    }
    QStringList seen;
    for (const QList<int> &values : qAsConst(shown))
        seen << listed(values);
    result->progressSeen = seen.join(QStringLiteral(", then "));
    result->readingInOrder = shown.size() >= 1 && inOrderTo100(shown.first());
    result->buildingInOrder = shown.size() >= 2 && inOrderTo100(shown.last());

    const QString huge = folder + QStringLiteral("/rectangles-220000.sld");
    if (!writeRectangles(huge, 220000, error))
        return false;
    result->refusedMegabytes = double(QFileInfo(huge).size()) / megabyte;
    const Opening refused = open(huge);
    result->refusedMs = refused.ms;
    result->refusedStallMs = refused.longestStallMs;
    result->refusal = refused.message;
    return true;
}
