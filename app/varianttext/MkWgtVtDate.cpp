/*
 * Edits a date source: the list shows its templates as text, and the selected template's entries
 * appear as up to seven pairs of a field kind (combo box) and a text (line edit). Month and
 * weekday name edits, the year, month and day deviations and the leading-zero button write
 * straight into the source, and each change calls preview, which shows the source's update text.
 * setSource fills the controls from the source, blocking signals wherever filling would otherwise
 * write back. apply saves fields and templates, and a failed save only posts a notice. Field kinds
 * are stored as indexes into fieldNames.
 */
#include "MkWgtVtDate.h"
#include "ui_MkWgtVtDate.h"

#include "MkDateSource.h"
#include "MkLogging.h"
#include "MkOperatorNotice.h"

#include <QEvent>
#include <QListView>
#include <QSignalBlocker>

MK_LOGGING_CATEGORY(MkWgtVtDate)

MkWgtVtDate::MkWgtVtDate(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtDate)
{
    ui->setupUi(this);
    // fieldBoxes and entryEdits are parallel: position n is entry n of a template, matching the
    // on_comboBox_n and on_lineEdit_n slots below.
    fieldBoxes = {ui->comboBox, ui->comboBox_2, ui->comboBox_3, ui->comboBox_4,
                  ui->comboBox_5, ui->comboBox_6, ui->comboBox_7};
    entryEdits = {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_4,
                  ui->lineEdit_5, ui->lineEdit_6, ui->lineEdit_7};
    // Each combo box gets a QListView popup, parented to the box so it goes with it.
    for (QComboBox *box : qAsConst(fieldBoxes))
        box->setView(new QListView(box));
    // A click toggles it, so the source's flag can be switched off again.
    ui->leadingzeroBtn->setAutoExclusive(false);
    ui->contentEdit->setAlignment(Qt::AlignCenter);
    // Fills the combo boxes before any source is set.
    retranslate();
}

MkWgtVtDate::~MkWgtVtDate()
{
    delete ui;
}

QStringList MkWgtVtDate::fieldNames()
{
    // The order here is the field code stored in templates: Year is 0 and Custom is 6.
    // fieldChanged maps a box's text back through this list, so adding or reordering names changes
    // what stored codes mean.
    return {tr("Year"), tr("AbridgeYear"), tr("Month"), tr("MonthEN"), tr("Day"), tr("Week"), tr("Custom")};
}

void MkWgtVtDate::retranslate()
{
    const QStringList names = fieldNames();
    for (QComboBox *box : qAsConst(fieldBoxes)) {
        // Blocked so that refilling or renaming does not reach fieldChanged and rewrite the
        // current template's codes.
        const QSignalBlocker blocker(box);
        // A box first gets all names; afterwards only their texts change, which keeps each box's
        // current index.
        if (box->count() != names.size()) {
            box->clear();
            box->addItems(names);
        } else {
            for (int code = 0; code < names.size(); ++code)
                box->setItemText(code, names.at(code));
        }
    }
    if (dateSource) {
        // The list items are retitled from the source's strings; lines.value gives an empty text
        // for a row past the end.
        const QStringList lines = dateSource->getStringList();
        for (int row = 0; row < ui->listWidget->count(); ++row)
            ui->listWidget->item(row)->setText(lines.value(row));
    }
}

QVector<QPair<QLineEdit *, QString>> MkWgtVtDate::nameEdits() const
{
    // Pairs each name edit with its key in the source's field map; the keys must match those used
    // in the on_..._textChanged slots.
    return {{ui->JanEdit, QStringLiteral("JanEN")}, {ui->FebEdit, QStringLiteral("FebEN")},
            {ui->MarEdit, QStringLiteral("MarEN")}, {ui->AprEdit, QStringLiteral("AprEN")},
            {ui->MayEdit, QStringLiteral("MayEN")}, {ui->JuneEdit, QStringLiteral("JunEN")},
            {ui->JulyEdit, QStringLiteral("JulyEN")}, {ui->AugEdit, QStringLiteral("AugtEN")},
            {ui->SepEdit, QStringLiteral("SeptEN")}, {ui->OctEdit, QStringLiteral("OctEN")},
            {ui->NovEdit, QStringLiteral("NovEN")}, {ui->DecEdit, QStringLiteral("DecEN")},
            {ui->MonEdit, QStringLiteral("Mon")}, {ui->TueEdit, QStringLiteral("Tue")},
            {ui->WednEdit, QStringLiteral("Wed")}, {ui->ThurEdit, QStringLiteral("Thur")},
            {ui->FriEdit, QStringLiteral("Fri")}, {ui->SatEdit, QStringLiteral("Sat")},
            {ui->SunEdit, QStringLiteral("Sun")}};
}

void MkWgtVtDate::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    auto *date = dynamic_cast<MkDateSource *>(source);
    if (!date)
        return;
    dateSource = date;
    ui->contentEdit->setText(date->getText());

    // Binding shows the source and writes nothing into it.
    const QMap<QString, QString> &names = date->getQmapField();
    // Blocked so that filling does not go through nameChanged, which would write each of the 19
    // values back and preview each time.
    for (const auto &edit : nameEdits()) {
        const QSignalBlocker blocker(edit.first);
        edit.first->setText(names.value(edit.second));
    }
    ui->listWidget->clear();
    ui->listWidget->addItems(date->getStringList());
    // getIndex restores the source's selected template; selectTemplate fills the entry controls
    // only when that row exists.
    ui->listWidget->setCurrentRow(date->getIndex());
    if (ui->listWidget->currentItem())
        selectTemplate();
    {
        const QSignalBlocker year(ui->spinBox_year);
        const QSignalBlocker month(ui->spinBox_month);
        const QSignalBlocker day(ui->spinBox_day);
        ui->spinBox_year->setValue(date->getDeviationYears());
        ui->spinBox_month->setValue(date->getDeviationMonths());
        ui->spinBox_day->setValue(date->getDeviationDays());
    }
    ui->leadingzeroBtn->setChecked(date->getIsLeadingZero());
    preview();
}

bool MkWgtVtDate::apply()
{
    if (!dateSource) {
        setErrorString(tr("No date source to save"));
        return false;
    }
    // Saving an empty list would leave every later date source without one.
    if (dateSource->getVecDateTemplate().isEmpty()) {
        setErrorString(tr("The date source has no template"));
        return false;
    }
    QString reason;
    // A failed save still returns true: the edits stay in this source and the operator is told in
    // a notice; the lambda copies reason so it outlives this call.
    if (!dateSource->saveFieldAndTemplate(&reason)) {
        MkOperatorNotice::post([reason] {
            return tr("The date templates were not saved (%1): only this date source has the changes.").arg(reason);
        });
    }
    return true;
}

void MkWgtVtDate::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == dateSource)
        dateSource = nullptr;
}

void MkWgtVtDate::preview()
{
    if (dateSource)
        ui->contentEdit->setText(dateSource->update());
}

void MkWgtVtDate::selectTemplate()
{
    if (!dateSource)
        return;
    const int row = ui->listWidget->currentRow();
    if (row < 0)
        return;
    const MkDateSource::DateTemplate shown = dateSource->getDateTemplate(row);
    // Stops at the shortest of texts, codes and the seven controls; controls past a short template
    // keep their previous contents.
    for (int entry = 0; entry < shown.texts.size() && entry < shown.fieldCodes.size() && entry < fieldBoxes.size();
         ++entry) {
        entryEdits.at(entry)->setText(shown.texts.at(entry));
        // The code comes from the template itself: nothing to write back.
        const QSignalBlocker blocker(fieldBoxes.at(entry));
        fieldBoxes.at(entry)->setCurrentIndex(shown.fieldCodes.at(entry));
    }
    // Selecting a row also makes it the source's index.
    dateSource->setIndex(row);
    preview();
}

void MkWgtVtDate::fieldChanged(int entry, const QString &text)
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!dateSource || !item)
        return;
    const int row = ui->listWidget->currentRow();
    // indexOf of the shown text gives the code, for example "Month" gives 2; text not in
    // fieldNames gives -1 and nothing is stored.
    const int code = fieldNames().indexOf(text);
    // Written through the reference to the source's vector, so the change is in the source at
    // once; the row's list text is refreshed afterwards from getStringList.
    QVector<MkDateSource::DateTemplate> &templates = dateSource->getVecDateTemplate();
    if (code >= 0 && row < templates.size() && entry < templates[row].fieldCodes.size())
        templates[row].fieldCodes[entry] = code;
    preview();
    item->setText(dateSource->getStringList().value(row));
}

void MkWgtVtDate::entryEdited(int entry, const QString &text)
{
    if (!dateSource)
        return;
    const int row = ui->listWidget->currentRow();
    // Copy, change, write back: the template is edited as a value and stored again with
    // setDateTemplate.
    MkDateSource::DateTemplate edited = dateSource->getDateTemplate(row);
    if (entry >= edited.texts.size())
        return;
    edited.texts[entry] = text;
    dateSource->setDateTemplate(row, edited);
    preview();
    if (QListWidgetItem *item = ui->listWidget->currentItem())
        item->setText(dateSource->getStringList().value(row));
}

void MkWgtVtDate::nameChanged(const QString &key, const QString &text)
{
    if (!dateSource)
        return;
    // operator[] adds the key when the map lacks it.
    dateSource->getQmapField()[key] = text;
    preview();
}

// Each slot passes its position in fieldBoxes as the entry.
void MkWgtVtDate::on_comboBox_currentIndexChanged(const QString &text) { fieldChanged(0, text); }
void MkWgtVtDate::on_comboBox_2_currentIndexChanged(const QString &text) { fieldChanged(1, text); }
void MkWgtVtDate::on_comboBox_3_currentIndexChanged(const QString &text) { fieldChanged(2, text); }
void MkWgtVtDate::on_comboBox_4_currentIndexChanged(const QString &text) { fieldChanged(3, text); }
void MkWgtVtDate::on_comboBox_5_currentIndexChanged(const QString &text) { fieldChanged(4, text); }
void MkWgtVtDate::on_comboBox_6_currentIndexChanged(const QString &text) { fieldChanged(5, text); }
void MkWgtVtDate::on_comboBox_7_currentIndexChanged(const QString &text) { fieldChanged(6, text); }

void MkWgtVtDate::on_listWidget_itemClicked(QListWidgetItem *)
{
    selectTemplate();
}

void MkWgtVtDate::on_leadingzeroBtn_clicked()
{
    if (!dateSource)
        return;
    // As the button is not auto-exclusive, its checked state after the click is the new flag.
    dateSource->setIsLeadingZero(ui->leadingzeroBtn->isChecked());
    preview();
}

void MkWgtVtDate::on_MonEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Mon"), text); }
void MkWgtVtDate::on_TueEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Tue"), text); }
void MkWgtVtDate::on_WednEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Wed"), text); }
void MkWgtVtDate::on_ThurEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Thur"), text); }
void MkWgtVtDate::on_FriEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Fri"), text); }
void MkWgtVtDate::on_SatEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Sat"), text); }
void MkWgtVtDate::on_SunEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("Sun"), text); }
void MkWgtVtDate::on_JanEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("JanEN"), text); }
void MkWgtVtDate::on_FebEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("FebEN"), text); }
void MkWgtVtDate::on_MarEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("MarEN"), text); }
void MkWgtVtDate::on_AprEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("AprEN"), text); }
void MkWgtVtDate::on_MayEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("MayEN"), text); }
void MkWgtVtDate::on_JuneEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("JunEN"), text); }
void MkWgtVtDate::on_JulyEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("JulyEN"), text); }
void MkWgtVtDate::on_AugEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("AugtEN"), text); }
void MkWgtVtDate::on_SepEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("SeptEN"), text); }
void MkWgtVtDate::on_OctEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("OctEN"), text); }
void MkWgtVtDate::on_NovEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("NovEN"), text); }
void MkWgtVtDate::on_DecEdit_textChanged(const QString &text) { nameChanged(QStringLiteral("DecEN"), text); }

// textEdited fires only on typing, not on the setText in selectTemplate, so showing a template
// does not write it back.
void MkWgtVtDate::on_lineEdit_textEdited(const QString &text) { entryEdited(0, text); }
void MkWgtVtDate::on_lineEdit_2_textEdited(const QString &text) { entryEdited(1, text); }
void MkWgtVtDate::on_lineEdit_3_textEdited(const QString &text) { entryEdited(2, text); }
void MkWgtVtDate::on_lineEdit_4_textEdited(const QString &text) { entryEdited(3, text); }
void MkWgtVtDate::on_lineEdit_5_textEdited(const QString &text) { entryEdited(4, text); }
void MkWgtVtDate::on_lineEdit_6_textEdited(const QString &text) { entryEdited(5, text); }
void MkWgtVtDate::on_lineEdit_7_textEdited(const QString &text) { entryEdited(6, text); }

void MkWgtVtDate::on_spinBox_year_valueChanged(int value)
{
    if (!dateSource)
        return;
    dateSource->setDeviationYears(value);
    preview();
}

void MkWgtVtDate::on_spinBox_month_valueChanged(int value)
{
    if (!dateSource)
        return;
    dateSource->setDeviationMonths(value);
    preview();
}

void MkWgtVtDate::on_spinBox_day_valueChanged(int value)
{
    if (!dateSource)
        return;
    dateSource->setDeviationDays(value);
    preview();
}

void MkWgtVtDate::changeEvent(QEvent *event)
{
    // retranslate then renames the field kinds in every combo box and retitles the list from the
    // source.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
