/*
 * Binds a time source and edits it live. The list shows one line per template, and the six combo
 * and line-edit pairs show the selected template's field codes and texts. AM, PM, the leading zero
 * and the hour, minute and second offsets go straight to the source, and after each edit preview
 * shows the text the source's update() returns. Values set from code go under signal blockers, or
 * through signals only user actions emit, so showing a source never writes into it. apply refuses
 * only an empty template list and saves the templates.
 */
#include "MkWgtVtTime.h"
#include "ui_MkWgtVtTime.h"

#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkTimeSource.h"

#include <QEvent>
#include <QListView>
#include <QSignalBlocker>

MK_LOGGING_CATEGORY(MkWgtVtTime)

MkWgtVtTime::MkWgtVtTime(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtTime)
{
    ui->setupUi(this);
    // Both vectors are in entry order: position 0 is comboBox and lineEdit, position 5 is
    // comboBox_6 and lineEdit_6, the same numbering the slots pass on.
    fieldBoxes = {ui->comboBox, ui->comboBox_2, ui->comboBox_3, ui->comboBox_4, ui->comboBox_5, ui->comboBox_6};
    entryEdits = {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_4, ui->lineEdit_5, ui->lineEdit_6};
    for (QComboBox *box : qAsConst(fieldBoxes))
        box->setView(new QListView(box));
    // A click toggles it, so the source's flag can be switched off again.
    ui->Leadingzero->setAutoExclusive(false);
    ui->content->setAlignment(Qt::AlignCenter);
    // The combos start empty, so this first call fills each with the six field names.
    retranslate();
}

MkWgtVtTime::~MkWgtVtTime()
{
    delete ui;
}

QStringList MkWgtVtTime::fieldNames()
{
    return {tr("24Hours"), tr("12Hours"), tr("Minutes"), tr("Second"), tr("Period"), tr("Custom")};
}

void MkWgtVtTime::retranslate()
{
    const QStringList names = fieldNames();
    for (QComboBox *box : qAsConst(fieldBoxes)) {
        // Blocked so refilling or renaming the items cannot reach fieldChanged and rewrite the
        // current template.
        const QSignalBlocker blocker(box);
        if (box->count() != names.size()) {
            box->clear();
            box->addItems(names);
        } else {
            for (int code = 0; code < names.size(); ++code)
                box->setItemText(code, names.at(code));
        }
    }
    if (timeSource) {
        const QStringList lines = timeSource->getStringList();
        // Rows beyond the source's list get an empty text.
        for (int row = 0; row < ui->listWidget->count(); ++row)
            ui->listWidget->item(row)->setText(lines.value(row));
    }
}

void MkWgtVtTime::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    auto *time = dynamic_cast<MkTimeSource *>(source);
    if (!time)
        return;
    timeSource = time;

    // Binding shows the source and writes nothing into it.
    ui->listWidget->clear();
    ui->listWidget->addItems(time->getStringList());
    {
        // textChanged fires on setText, so without these blockers showing the AM and PM texts
        // would write them back into the source.
        const QSignalBlocker am(ui->AMField);
        const QSignalBlocker pm(ui->PMField);
        ui->AMField->setText(time->getAm());
        ui->PMField->setText(time->getPm());
    }
    // A stored index outside the list selects no row; index 5 with three templates gives -1, and
    // the entry fields keep what they showed.
    ui->listWidget->setCurrentRow(time->getIndex() < quint32(ui->listWidget->count()) ? int(time->getIndex()) : -1);
    // setCurrentRow does not emit itemClicked, so the selected template is shown here.
    if (ui->listWidget->currentItem())
        selectTemplate();
    {
        const QSignalBlocker hour(ui->spinBox_hour);
        const QSignalBlocker minute(ui->spinBox_minute);
        const QSignalBlocker second(ui->spinBox_second);
        ui->spinBox_hour->setValue(time->getDeviationHours());
        ui->spinBox_minute->setValue(time->getDeviationMinutes());
        ui->spinBox_second->setValue(time->getDeviationSeconds());
    }
    // setChecked does not emit clicked, so this shows the flag without writing it.
    ui->Leadingzero->setChecked(time->isLeadingZero());
    preview();
}

bool MkWgtVtTime::apply()
{
    if (!timeSource) {
        setErrorString(tr("No time source to save"));
        return false;
    }
    // Saving an empty list would leave every later time source without one.
    if (timeSource->getListTimeTemplate().isEmpty()) {
        setErrorString(tr("The time source has no template"));
        return false;
    }
    QString reason;
    // A failed save does not refuse "ok"; the operator gets a notice and the edits stay in this
    // source only.
    if (!timeSource->saveTemplate(&reason)) {
        // The reason is captured by value, so the lambda keeps its own copy of the text.
        MkOperatorNotice::post([reason] {
            return tr("The time templates were not saved (%1): only this time source has the changes.").arg(reason);
        });
    }
    return true;
}

void MkWgtVtTime::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == timeSource)
        timeSource = nullptr;
}

void MkWgtVtTime::preview()
{
    if (timeSource)
        ui->content->setText(timeSource->update());
}

void MkWgtVtTime::selectTemplate()
{
    if (!timeSource)
        return;
    const int row = ui->listWidget->currentRow();
    if (row < 0)
        return;
    const MkTimeSource::TimeTemplate shown = timeSource->getTimeTemplate(quint32(row));
    // The loop stops at the shortest of the texts, the field codes and the six boxes; a template
    // with four entries leaves the last two pairs showing what they held.
    for (int entry = 0; entry < shown.texts.size() && entry < shown.fieldCodes.size() && entry < fieldBoxes.size();
         ++entry) {
        // setText does not emit textEdited, so filling the edits does not call entryEdited.
        entryEdits.at(entry)->setText(shown.texts.at(entry));
        // The code comes from the template itself: nothing to write back.
        const QSignalBlocker blocker(fieldBoxes.at(entry));
        fieldBoxes.at(entry)->setCurrentIndex(shown.fieldCodes.at(entry));
    }
    // The clicked row becomes the source's current template before the preview.
    timeSource->setIndex(quint32(row));
    preview();
}

void MkWgtVtTime::fieldChanged(int entry, const QString &text)
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!timeSource || !item)
        return;
    const int row = ui->listWidget->currentRow();
    MkTimeSource::TimeTemplate edited = timeSource->getTimeTemplate(quint32(row));
    // The code is the text's position in fieldNames, which is the order of the combo items, so
    // "Minutes" gives 2. An unknown text leaves the code as it was, but the template is still
    // written back and the row refreshed.
    const int code = fieldNames().indexOf(text);
    if (code >= 0 && entry < edited.fieldCodes.size())
        edited.fieldCodes[entry] = code;
    timeSource->setTimeTemplate(quint32(row), edited);
    preview();
    // The list row is rewritten from the source so it shows the edited template.
    item->setText(timeSource->getStringList().value(row));
}

void MkWgtVtTime::entryEdited(int entry, const QString &text)
{
    if (!timeSource)
        return;
    const int row = ui->listWidget->currentRow();
    if (row < 0)
        return;
    MkTimeSource::TimeTemplate edited = timeSource->getTimeTemplate(quint32(row));
    // An entry past the end of the template's texts is ignored.
    if (entry < edited.texts.size())
        edited.texts[entry] = text;
    timeSource->setTimeTemplate(quint32(row), edited);
    preview();
    if (QListWidgetItem *item = ui->listWidget->currentItem())
        item->setText(timeSource->getStringList().value(row));
}

void MkWgtVtTime::on_comboBox_currentIndexChanged(const QString &text) { fieldChanged(0, text); }
void MkWgtVtTime::on_comboBox_2_currentIndexChanged(const QString &text) { fieldChanged(1, text); }
void MkWgtVtTime::on_comboBox_3_currentIndexChanged(const QString &text) { fieldChanged(2, text); }
void MkWgtVtTime::on_comboBox_4_currentIndexChanged(const QString &text) { fieldChanged(3, text); }
void MkWgtVtTime::on_comboBox_5_currentIndexChanged(const QString &text) { fieldChanged(4, text); }
void MkWgtVtTime::on_comboBox_6_currentIndexChanged(const QString &text) { fieldChanged(5, text); }

void MkWgtVtTime::on_listWidget_itemClicked(QListWidgetItem *)
{
    selectTemplate();
}

void MkWgtVtTime::on_AMField_textChanged(const QString &text)
{
    if (!timeSource)
        return;
    timeSource->setAm(text);
    preview();
}

void MkWgtVtTime::on_PMField_textChanged(const QString &text)
{
    if (!timeSource)
        return;
    timeSource->setPm(text);
    preview();
}

void MkWgtVtTime::on_Leadingzero_clicked()
{
    if (!timeSource)
        return;
    timeSource->setIsLeadingZero(ui->Leadingzero->isChecked());
    preview();
}

void MkWgtVtTime::on_lineEdit_textEdited(const QString &text) { entryEdited(0, text); }
void MkWgtVtTime::on_lineEdit_2_textEdited(const QString &text) { entryEdited(1, text); }
void MkWgtVtTime::on_lineEdit_3_textEdited(const QString &text) { entryEdited(2, text); }
void MkWgtVtTime::on_lineEdit_4_textEdited(const QString &text) { entryEdited(3, text); }
void MkWgtVtTime::on_lineEdit_5_textEdited(const QString &text) { entryEdited(4, text); }
void MkWgtVtTime::on_lineEdit_6_textEdited(const QString &text) { entryEdited(5, text); }

void MkWgtVtTime::on_spinBox_hour_valueChanged(int value)
{
    if (!timeSource)
        return;
    timeSource->setDeviationHours(value);
    preview();
}

void MkWgtVtTime::on_spinBox_minute_valueChanged(int value)
{
    if (!timeSource)
        return;
    timeSource->setDeviationMinutes(value);
    preview();
}

void MkWgtVtTime::on_spinBox_second_valueChanged(int value)
{
    if (!timeSource)
        return;
    timeSource->setDeviationSeconds(value);
    preview();
}

void MkWgtVtTime::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
