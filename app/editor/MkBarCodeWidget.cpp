/*
 * A dialog that sets up the barcode item the factory holds. The type combo, text, reverse and
 * hide-text controls only schedule a repaint of the Display widget. Each paint rebuilds the
 * preview from the controls through an event filter. Confirm writes the settings into the item and
 * hides the dialog. Cancel takes the item out of the item model and the scene, deletes it and
 * closes the dialog.
 */
#include "MkBarCodeWidget.h"
#include "ui_MkBarCodeWidget.h"

#include "CBarCode.h"
#include "CodeInfo.h"
#include "MkBarCodeItemFactory.h"
#include "MkBarCodeParam.h"
#include "MkGraphicsBarCodeItem.h"
#include "MkGraphicsScene.h"
#include "MkIntValidator.h"
#include "MkItemModel.h"
#include "MkShapeManager.h"
#include "MkTextEncoding.h"

#include <QEvent>
#include <QPainter>

namespace {
// PDF417 rows: each digit of a codeword is a bar or space width in modules.
constexpr int Pdf417Unit = 2;
// Pixel height of each PDF417 preview row; rows are stacked with no gap.
constexpr int Pdf417RowHeight = 7;
// Offset in pixels from the display's centre to the left edge of every PDF417 row.
constexpr int Pdf417Left = 80;

// True when any UTF-16 unit lies in 0x4E00 to 0x9FA5. Such text reaches the PDF417 coder as
// MkTextEncoding's local 8-bit bytes instead of the UTF-8 from toStdString.
bool hasHanzi(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            return true;
    return false;
}
} // namespace

MkBarCodeWidget::MkBarCodeWidget(MkShapeManager *shapeManager, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkBarCodeWidget)
    , shapes(shapeManager)
    , barcode(dynamic_cast<MkGraphicsBarCodeItem *>(MkBarCodeItemFactory::getInstance()->item()))
{
    ui->setupUi(this);
    // Close deletes the dialog, while Confirm only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setDigitsOnly(ui->HeightEdit);
    setDigitsOnly(ui->WidtEdit);
    {
        // Blocked so that filling the combo does not run the type slot during construction.
        const QSignalBlocker blocker(ui->TypeCombox);
        fillTypes();
    }
    // Display paints are drawn by paintPreview from eventFilter.
    ui->Display->installEventFilter(this);
}

MkBarCodeWidget::~MkBarCodeWidget()
{
    delete ui;
}

MkGraphicsBarCodeItem *MkBarCodeWidget::item() const
{
    return barcode;
}

void MkBarCodeWidget::fillTypes()
{
    // currentIndex is -1 while the combo is empty, so the first fill selects entry 0. A refill
    // keeps the selection.
    const int index = qMax(0, ui->TypeCombox->currentIndex());
    ui->TypeCombox->clear();
    // The combo index is passed on as the barcode type, so this order decides which type each
    // entry makes.
    ui->TypeCombox->addItems({tr("BarCode 128Auto"), tr("BarCode 128A"), tr("BarCode 128B"), tr("BarCode 128C"),
                              tr("BarCode 39"), tr("BarCode 93"), tr("EAN13"), tr("PDF417")});
    ui->TypeCombox->setCurrentIndex(index);
}

bool MkBarCodeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Display && event->type() == QEvent::Paint) {
        paintPreview();
        // Returning true stops the widget's own paint from drawing over the preview.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MkBarCodeWidget::paintPreview()
{
    const int type = ui->TypeCombox->currentIndex();
    const QString text = ui->TextEdit->text();
    const QPointF centre = QRectF(ui->Display->rect()).center();
    QPainter painter(ui->Display);
    painter.fillRect(ui->Display->rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(ui->Display->rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);

    CodeInfo info;
    info.type = type;
    if (type == Pdf417) {
        const std::string bytes = hasHanzi(text) ? MkTextEncoding::toLocal8Bit(text).toStdString() : text.toStdString();
        CBarCode code(bytes, BARCODE_TYPE(0));
        code.SetCodeInfo(info);
        const std::vector<std::vector<int>> rows = code.Create417Code();
        // The rows are centred vertically: 10 rows start 35 pixels above the centre.
        double y = centre.y() - double(rows.size()) * Pdf417RowHeight / 2;
        for (const std::vector<int> &row : rows) {
            double x = centre.x() - Pdf417Left;
            // The digits of each codeword alternate bar and space widths, and x runs on across the
            // whole row. For example, codeword 3111 draws a 6-pixel bar, skips 2, draws 2, skips
            // 2, and moves x by 12.
            for (int word : row) {
                const QString digits = QString::number(word);
                for (int i = 0; i < digits.size(); ++i) {
                    const int width = digits.at(i).digitValue() * Pdf417Unit;
                    if (i % 2 == 0)
                        painter.drawRect(QRectF(x, y, width, Pdf417RowHeight));
                    x += width;
                }
            }
            y += Pdf417RowHeight;
        }
        return;
    }
    info.reverse = ui->Reverse->isChecked();
    info.hideText = ui->HideText->isChecked();
    CBarCode code(text.toStdString(), BARCODE_TYPE(0));
    code.SetCodeInfo(info);
    const std::string pattern = code.CreateBarCode();
    const double module = ui->WidtEdit->text().toDouble();
    const double height = ui->HeightEdit->text().toDouble();
    const double left = centre.x() - double(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '1')
            painter.drawRect(QRectF(left + double(i) * module, centre.y() - height / 2, module, height));
}

void MkBarCodeWidget::on_TextEdit_textChanged(const QString &)
{
    ui->Display->update();
}

void MkBarCodeWidget::on_TypeCombox_currentIndexChanged(int index)
{
    // PDF417 has neither a reversed form nor a text line.
    ui->Reverse->setEnabled(index != Pdf417);
    ui->HideText->setEnabled(index != Pdf417);
    ui->Display->update();
}

void MkBarCodeWidget::on_Reverse_stateChanged(int)
{
    ui->Display->update();
}

void MkBarCodeWidget::on_HideText_stateChanged(int)
{
    ui->Display->update();
}

void MkBarCodeWidget::on_Confirm_clicked()
{
    QString text = ui->TextEdit->text();
    // Empty text or a missing item leaves the dialog open with nothing written.
    if (text.isEmpty() || !barcode)
        return;
    const int type = ui->TypeCombox->currentIndex();
    // Code 39 and Code 93 entries are written in upper case.
    if (type == Code39 || type == Code93)
        text = text.toUpper();
    barcode->setText(text);
    barcode->setBarCodeType(BARCODE_TYPE(type));
    barcode->setHideText(ui->HideText->isChecked());
    barcode->setReverse(ui->Reverse->isChecked());
    // Hidden, not closed, so the dialog is not deleted.
    hide();
}

void MkBarCodeWidget::on_Cancel_clicked()
{
    if (barcode) {
        if (shapes)
            if (auto *model = qobject_cast<MkItemModel *>(shapes->itemModel()))
                model->remove(barcode);
        if (QGraphicsScene *scene = barcode->scene())
            scene->removeItem(barcode);
        delete barcode.data();
    }
    close();
}

void MkBarCodeWidget::changeEvent(QEvent *event)
{
    // The combo is refilled with signals blocked so the translated names keep the selected type
    // without a type-change repaint.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        const QSignalBlocker blocker(ui->TypeCombox);
        fillTypes();
    }
    QDialog::changeEvent(event);
}
