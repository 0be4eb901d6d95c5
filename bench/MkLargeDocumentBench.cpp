#include "MkLargeDocumentBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDocumentFile.h"
#include "MkFileDialogs.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkPixmapFactory.h"
#include "MkShapeManager.h"
#include "MkWidgetEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QTimer>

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
        shapes->addShape(ShapeType::Rect, QRectF(0, 0, 1, 1));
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
    const int pictures = 6;
    for (int i = 0; i < pictures; ++i) {
        MkPixmapFactory::getInstance()->setPixmap(picture, QRect());
        if (!document.addShape(ShapeType::Pixmap, QRectF(0, 0, 10, 10))) {
            *error = QStringLiteral("no picture item");
            return false;
        }
    }
    QByteArray pictureBytes;
    if (!MkDocumentFile::serialise(document, &pictureBytes)) {
        *error = QStringLiteral("the pictures were not written");
        return false;
    }
    // A stored rectangle takes 231 bytes.
    const qint64 rectangles = qMin<qint64>(100000 - pictures, (50 * megabyte - pictureBytes.size()) / 231);
    for (qint64 i = 0; i < rectangles; ++i)
        document.addShape(ShapeType::Rect, QRectF(0, 0, 1, 1));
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

QString listed(const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(' '));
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

    const MkFileDialogs::Choosers before = MkFileDialogs::installed();
    MkFileDialogs::Choosers choosers;
    choosers.openMarkFile = [path](QWidget *) { return path; };
    MkFileDialogs::install(choosers);

    MkWidgetEditor editor;
    editor.resize(1280, 800);
    editor.show();
    QApplication::processEvents();

    // Each progress dialog's values, in the order shown.
    QList<QList<int>> shown;
    QPointer<QProgressDialog> watched;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
        auto *dialog = editor.findChild<QProgressDialog *>();
        if (dialog && dialog != watched) {
            watched = dialog;
            shown.append(QList<int>{dialog->value()});
            if (auto *bar = dialog->findChild<QProgressBar *>()) {
                const int index = shown.size() - 1;
                QObject::connect(bar, &QProgressBar::valueChanged, &ticks,
                                 [&shown, index](int value) { shown[index].append(value); });
            }
        }
    });
    clock.start();
    ticks.start();
    QMetaObject::invokeMethod(&editor, "on_btnOpenFile_clicked");
    while (editor.currentFilePath() != path && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    result->openMs = clock.elapsed();
    ticks.stop();
    MkFileDialogs::install(before);
    result->longestStallMs = longest;
    if (editor.itemList().size() != result->documentItems) {
        *error = QStringLiteral("the document opened with %1 items of %2")
                     .arg(editor.itemList().size())
                     .arg(result->documentItems);
        return false;
    }
    // The first value each dialog showed may be its minimum before any step.
    QStringList seen;
    for (QList<int> &values : shown) {
        values.removeAll(-1);
        seen << listed(values);
    }
    result->progressSeen = seen.join(QStringLiteral(" | "));
    result->readingInOrder = shown.size() >= 1 && inOrderTo100(shown.first());
    result->buildingInOrder = shown.size() >= 2 && inOrderTo100(shown.last());
    return true;
}
