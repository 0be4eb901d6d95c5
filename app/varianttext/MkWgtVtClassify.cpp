/*
 * Edits a shift source's list: the hour and minute fields and the content text form a shift that
 * is added to, changed in or removed from the source, and the list widget is refilled from the
 * source's getList after adds and changes. Only a source that is an MkShiftsSource becomes
 * shiftSource. The current list row is used as the source's item index, so the widget's rows must
 * stay in the source's order. Clicking a row fills the fields back from that shift, so Modify then
 * changes that row with what was typed.
 */
#include "MkWgtVtClassify.h"
#include "ui_MkWgtVtClassify.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkShiftsSource.h"

#include <QEvent>
#include <QMessageBox>

MK_LOGGING_CATEGORY(MkWgtVtClassify)

MkWgtVtClassify::MkWgtVtClassify(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtClassify)
{
    ui->setupUi(this);
    // The validators keep typing within range and setDigitsOnly keeps other characters out;
    // typedStart still checks the range when a shift is added or changed.
    setIntValidator(ui->hourEdit, 0, 23, this);
    setIntValidator(ui->minutesEdit, 0, 59, this);
    setDigitsOnly(ui->hourEdit);
    setDigitsOnly(ui->minutesEdit);
}

MkWgtVtClassify::~MkWgtVtClassify()
{
    delete ui;
}

void MkWgtVtClassify::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    auto *shifts = dynamic_cast<MkShiftsSource *>(source);
    if (!shifts)
        return;
    shiftSource = shifts;
    // A newly set source starts from 00:00 with empty content.
    ui->hourEdit->setText(QStringLiteral("00"));
    ui->minutesEdit->setText(QStringLiteral("00"));
    ui->contentEdit->clear();
    refreshList();
}

void MkWgtVtClassify::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == shiftSource) {
        shiftSource = nullptr;
        ui->listWidget->clear();
    }
}

void MkWgtVtClassify::refreshList()
{
    ui->listWidget->clear();
    if (shiftSource)
        ui->listWidget->addItems(shiftSource->getList());
    ui->listWidget->setCurrentRow(-1);
}

QTime MkWgtVtClassify::typedStart()
{
    // A field that holds no number (an empty one) means 0.
    const int hour = ui->hourEdit->text().toInt();
    const int minute = ui->minutesEdit->text().toInt();
    if (hour < 0 || hour > 23) {
        fail(tr("The hour must be from 0 to 23: shifts start from 00:00 to 23:59"));
        return QTime();
    }
    if (minute < 0 || minute > 59) {
        fail(tr("The minutes must be from 0 to 59: shifts start from 00:00 to 23:59"));
        return QTime();
    }
    return QTime(hour, minute, 0);
}

void MkWgtVtClassify::fail(const QString &text)
{
    QMessageBox::information(nullptr, tr("Operation failed"), text, QMessageBox::Yes);
}

void MkWgtVtClassify::on_AddBtn_clicked()
{
    if (!shiftSource)
        return;
    const QString name = ui->contentEdit->toPlainText();
    if (name.isEmpty()) {
        fail(tr("Please enter content"));
        return;
    }
    const QTime start = typedStart();
    if (!start.isValid())
        return;
    // The source refuses a shift whose time clashes with another; the fields keep what was typed
    // so it can be corrected.
    if (!shiftSource->addItem({start, name})) {
        fail(tr("Time conflict,add failed"));
        return;
    }
    ui->contentEdit->clear();
    refreshList();
}

void MkWgtVtClassify::on_RemoveBtn_clicked()
{
    const int row = ui->listWidget->currentRow();
    if (!shiftSource || row < 0)
        return;
    shiftSource->removeItem(row);
    ui->contentEdit->clear();
    // takeItem hands the item back, so it is deleted here; the other rows are left as they are
    // without relisting.
    delete ui->listWidget->takeItem(row);
}

void MkWgtVtClassify::on_ModifyBtn_clicked()
{
    const int row = ui->listWidget->currentRow();
    if (!shiftSource || row < 0)
        return;
    const MkShiftsSource::Shifts selected = shiftSource->getItem(row);
    const QTime start = typedStart();
    if (!start.isValid())
        return;
    const MkShiftsSource::Shifts typed{start, ui->contentEdit->toPlainText()};
    // Modify with nothing changed is refused: for example 08:00 "Day" typed over the selected
    // 08:00 "Day" fails here.
    if (typed.start == selected.start && typed.name == selected.name) {
        fail(tr("Content replay,modify falied"));
        return;
    }
    if (!shiftSource->setItem(row, typed)) {
        fail(tr("Time conflict,modify failed"));
        return;
    }
    refreshList();
}

void MkWgtVtClassify::on_listWidget_itemClicked(QListWidgetItem *)
{
    if (!shiftSource)
        return;
    const MkShiftsSource::Shifts shift = shiftSource->getItem(ui->listWidget->currentRow());
    ui->contentEdit->setText(shift.name);
    // Two-digit texts, so a start of 8:05 shows as "08" and "05".
    ui->hourEdit->setText(shift.start.toString(QStringLiteral("hh")));
    ui->minutesEdit->setText(shift.start.toString(QStringLiteral("mm")));
}

void MkWgtVtClassify::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
