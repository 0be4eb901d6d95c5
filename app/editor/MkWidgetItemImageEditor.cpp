/*
 * Edits an image item's width, height and display format, and switches the type page between the
 * image fields and an empty page. setItem holds the item as an MkPixmap through a QPointer and
 * loads the fields from its bounding rect and format; it accepts only an image. Width and height
 * edits go through resizeImage, which records the transform from before and after as one
 * MkItemTransformCommand. A format choice is recorded as an MkItemPropertyCommand, and when
 * record() returns false, edited() is called instead.
 */
#include "MkWidgetItemImageEditor.h"
#include "ui_MkWidgetItemImageEditor.h"

#include "MkPixmap.h"
#include "MkUntouchedFields.h"
#include "undocommand/MkItemPropertyCommand.h"
#include "undocommand/MkItemTransformCommand.h"

#include <QEvent>
#include <QIntValidator>
#include <QListView>

MkWidgetItemImageEditor::MkWidgetItemImageEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemImageEditor)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    // The ranges come from MkPixmap, so a field cannot finish an edit outside the sides an image
    // takes.
    ui->lineEdit->setValidator(new QIntValidator(MkPixmap::MinSide, MkPixmap::MaxSide, ui->lineEdit));
    ui->lineEdit_2->setValidator(new QIntValidator(MkPixmap::MinSide, MkPixmap::MaxSide, ui->lineEdit_2));
    ui->comboBox->setView(new QListView(ui->comboBox));
    retranslate();
}

MkWidgetItemImageEditor::~MkWidgetItemImageEditor()
{
    delete ui;
}

void MkWidgetItemImageEditor::retranslate()
{
    // clear() would emit currentIndexChanged with -1 and the refill would emit it with 0; the
    // blocker keeps both from reaching the slot.
    const QSignalBlocker blocker(ui->comboBox);
    ui->comboBox->clear();
    ui->comboBox->addItems({tr("gray"), tr("binary"), tr("source")});
    // With no image held, the box shows the first format.
    ui->comboBox->setCurrentIndex(imageItem ? imageItem->format() : 0);
}

bool MkWidgetItemImageEditor::setItem(MkAbstractGraphicsItem *item)
{
    setAccepted(false);
    imageItem = dynamic_cast<MkPixmap *>(item);
    if (imageItem) {
        const QRectF bounds = imageItem->boundingRect();
        const QList<QPair<QLineEdit *, double>> values = {{ui->lineEdit, bounds.width()},
                                                          {ui->lineEdit_2, bounds.height()}};
        for (const auto &value : values) {
            // Six significant digits: a width of 123.4567 shows "123.457", which reads back
            // different, so the flag given to load() is true.
            const QString text = QString::number(value.second, 'g', 6);
            value.first->setText(text);
            untouched->load(value.first, text.toDouble() != value.second);
        }
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->setCurrentIndex(imageItem->format());
    }
    // The base is handed every item, image or not; only an image is accepted afterwards.
    const bool taken = MkAbstractItemPropertyEditor::setItem(item);
    setAccepted(imageItem != nullptr);
    return taken;
}

void MkWidgetItemImageEditor::showTypePage(const QString &type)
{
    typePage = type;
    // Any name other than "pixmap", e.g. "vecgraph", shows the empty page.
    ui->stackedWidget->setCurrentWidget(type == QLatin1String("pixmap") ? ui->page : ui->page_2);
}

QString MkWidgetItemImageEditor::shownTypePage() const
{
    return typePage;
}

// The validators let only whole numbers from 1 to 2000 finish an edit.
void MkWidgetItemImageEditor::resizeImage(QLineEdit *field, bool width)
{
    if (!imageItem || untouched->keeps(field))
        return;
    // Comparing the transforms from before and after catches a width that leaves the image as it
    // was, and such an edit records nothing.
    const QTransform old = imageItem->getTransformParam();
    if (width)
        imageItem->setWidth(field->text().toInt());
    else
        imageItem->setHeight(field->text().toInt());
    const QTransform now = imageItem->getTransformParam();
    if (now != old && !record(new MkItemTransformCommand(imageItem, old, now)))
        edited();
}

void MkWidgetItemImageEditor::on_lineEdit_editingFinished()
{
    resizeImage(ui->lineEdit, true);
}

void MkWidgetItemImageEditor::on_lineEdit_2_editingFinished()
{
    resizeImage(ui->lineEdit_2, false);
}

void MkWidgetItemImageEditor::on_comboBox_currentIndexChanged(int index)
{
    // Index -1 comes from an emptied box; choosing the stored format records nothing.
    if (!imageItem || index < 0 || index == imageItem->format())
        return;
    // The command reads the format it gives back before the change.
    auto *command = new MkItemPropertyCommand(imageItem, QStringLiteral("format"), index);
    imageItem->setFormat(index);
    if (!record(command))
        edited();
}

void MkWidgetItemImageEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        return;
    }
    MkAbstractItemPropertyEditor::changeEvent(event);
}
