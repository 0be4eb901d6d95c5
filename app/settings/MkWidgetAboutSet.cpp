/*
 * The System settings page. It keeps savedParam, the system record as last loaded or saved, so
 * that save writes only when the form differs from it. A language choice goes to the settings
 * manager at once, but only save or the battery option writes the file. The clock fields are
 * refreshed by a one-second timer only while the page is shown, and dateSet and timeSet record
 * which part the operator edited, so that followClock keeps that part. Each machine-service button
 * first passes mayUse, and the service prompt compares its text with the MkFactoryDefaults codes.
 */
#include "MkWidgetAboutSet.h"
#include "ui_MkWidgetAboutSet.h"

#include "MkClock.h"
#include "MkFactoryDefaults.h"
#include "MkFileDialogs.h"
#include "MkLinuxService.h"
#include "MkLogging.h"
#include "MkRights.h"
#include "MkSettingsManager.h"
#include "MkWidgetNetworkSet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

MK_LOGGING_CATEGORY(MkWidgetAboutSet)

MkWidgetAboutSet::MkWidgetAboutSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetAboutSet)
    , settingsManager(nullptr)
    , clockTimer(new QTimer(this))
{
    ui->setupUi(this);
    ui->LanguageCombox->setView(new QListView(ui->LanguageCombox));
    ui->LanguageCombox->setCurrentIndex(0);
    // The index is set before this connection, so building the page emits no sigLanguage.
    connect(ui->LanguageCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { on_language(ui->LanguageCombox->itemText(index)); });
    followClock();
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &MkWidgetAboutSet::followClock);
    // followClock blocks this signal, so only the operator's edits reach clockFieldsEdited.
    connect(ui->dateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, &MkWidgetAboutSet::clockFieldsEdited);
    // These stay hidden until a service code or a wrong code shows them.
    ui->rbBattery->hide();
    ui->labelTestMode->hide();
}

MkWidgetAboutSet::~MkWidgetAboutSet()
{
    delete ui;
}

int MkWidgetAboutSet::languageIndex(const QString &language) const
{
    // findText gives -1 for an unlisted text, which becomes entry 0; for example, an empty stored
    // language maps to 0.
    return qMax(ui->LanguageCombox->findText(language), 0);
}

void MkWidgetAboutSet::Load()
{
    settingsManager = MkSettingsManager::getInstance();
    savedParam = *settingsManager->getSystemParam();
    const QString language = savedParam.getLanguage();
    // When the index actually changes, on_language runs with settingsManager now set and stores
    // the text; the same index emits nothing.
    if (ui->LanguageCombox->findText(language) >= 0) {
        // A change tells the window.
        ui->LanguageCombox->setCurrentIndex(ui->LanguageCombox->findText(language));
    } else {
        // No language chosen yet: the window shows Chinese, the record keeps its text.
        const QSignalBlocker blocker(ui->LanguageCombox);
        ui->LanguageCombox->setCurrentIndex(languageIndex(language));
    }
    ui->checkBox->setChecked(savedParam.isAskSaveOnClose());
    ui->rbBattery->setChecked(savedParam.BatteryVisible);
}

void MkWidgetAboutSet::on_language(const QString &text)
{
    // This is emitted even before Load; with settingsManager still null, nothing is stored.
    emit sigLanguage(ui->LanguageCombox->currentIndex());
    if (!settingsManager)
        return;
    MkSystemParam param = *settingsManager->getSystemParam();
    param.setLanguage(text);
    // The record is not saved here; save or the battery option writes it to the file.
    settingsManager->setSystemParam(param);
}

void MkWidgetAboutSet::save()
{
    if (!settingsManager)
        return;
    MkSystemParam edited = *settingsManager->getSystemParam();
    // A stored language that reads as the one shown keeps its text.
    const QString language = savedParam.getLanguage();
    // Example: the stored text is empty and the box shows entry 0. The empty text is kept, so the
    // record still equals savedParam and nothing is written.
    edited.setLanguage(languageIndex(language) == ui->LanguageCombox->currentIndex()
                               ? language
                               : ui->LanguageCombox->currentText());
    edited.setAskSaveOnClose(ui->checkBox->isChecked());
    edited.BatteryVisible = ui->rbBattery->isChecked();
    if (edited == savedParam)
        return;
    settingsManager->setSystemParam(edited);
    // savedParam moves only on a successful save, so after a failed save the next save tries
    // again.
    if (settingsManager->save() == MkSettingsManager::Saved)
        savedParam = edited;
}

void MkWidgetAboutSet::followClock()
{
    // The operator may be typing into the fields.
    if (ui->dateTimeEdit->hasFocus() && (dateSet || timeSet))
        return;
    const QDateTime now = MkClock::now();
    // Example: only the date was set. The field shows that date with the current time, and the
    // time keeps following the clock.
    const QDateTime shown(dateSet ? shownTime.date() : now.date(), timeSet ? shownTime.time() : now.time());
    shownTime = shown;
    if (ui->dateTimeEdit->dateTime() == shown)
        return;
    // Blocked so that this update is not taken for an operator edit.
    const QSignalBlocker blocker(ui->dateTimeEdit);
    ui->dateTimeEdit->setDateTime(shown);
}

void MkWidgetAboutSet::clockFieldsEdited(const QDateTime &edited)
{
    // Each part is compared with the last shown value, so editing only the time leaves dateSet
    // false.
    if (edited.date() != shownTime.date())
        dateSet = true;
    if (edited.time() != shownTime.time())
        timeSet = true;
    shownTime = edited;
}

void MkWidgetAboutSet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every showing starts from the clock again, and edits from an earlier visit are dropped.
    dateSet = false;
    timeSet = false;
    followClock();
    clockTimer->start();
}

void MkWidgetAboutSet::hideEvent(QHideEvent *event)
{
    clockTimer->stop();
    ui->labelTestMode->hide();
    QWidget::hideEvent(event);
}

bool MkWidgetAboutSet::mayUse(const QWidget *service) const
{
    // The right is checked again at the click through the control and its parents, whatever its
    // lock state.
    if (MkRights::allowsControl(service))
        return true;
    qCWarning(lcMk) << "refused:" << service->objectName() << "is for a logged-in administrator";
    return false;
}

void MkWidgetAboutSet::on_btnModify_clicked()
{
    if (!mayUse(ui->btnModify))
        return;
    // With neither part edited, the clock is left untouched.
    if (!dateSet && !timeSet) {
        QMessageBox::information(nullptr, tr("modify time"),
                                 tr("The clock was not changed: set the date or the time first."), QMessageBox::Ok);
        return;
    }
    // What the operator did not set stays as the clock has it.
    const QDateTime now = MkClock::now();
    const QDate date = dateSet ? shownTime.date() : now.date();
    const QTime time = timeSet ? shownTime.time() : now.time();
    MkLinuxService service;
    // The date is passed as month/day/four-digit year and the time as 24-hour hh:mm:ss.
    if (service.setDateTime(date.toString(QStringLiteral("MM/dd/yyyy")), time.toString(QStringLiteral("hh:mm:ss")))) {
        // The flags are cleared so the fields follow the new clock from now on.
        dateSet = false;
        timeSet = false;
        followClock();
        QMessageBox::information(nullptr, tr("modify time"), tr("modify success"), QMessageBox::Ok);
        return;
    }
    qCWarning(lcMk) << "setting the clock failed:" << service.getErrorString();
    QMessageBox::warning(nullptr, tr("modify time"), tr("modify failure: %1").arg(service.getErrorString()),
                         QMessageBox::Ok);
}

void MkWidgetAboutSet::on_btnTestMode_clicked()
{
    if (!mayUse(ui->btnTestMode))
        return;
    // Any earlier wrong-code note is cleared before asking.
    ui->labelTestMode->hide();
    bool ok = false;
    const QString code = QInputDialog::getText(nullptr, tr("please enter password"), tr("password:"),
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return;
    // Each code is checked separately; the checks below act on every code that matched.
    const bool desktop = MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceDesktopCode());
    const bool quit = MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceQuitCode());
    const bool show = MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceShowBatteryCode());
    const bool hide = MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceHideBatteryCode());
    if (!desktop && !quit && !show && !hide) {
        qCInfo(lcMk) << "service prompt: wrong code";
        ui->labelTestMode->setText(tr("Wrong code: nothing was changed."));
        ui->labelTestMode->show();
        return;
    }
    // The way out of the power button: the main window saves or asks about
    // the document and stores the settings; a Cancel there keeps it all.
    if (desktop || quit)
        emit sigQuit(desktop);
    if (show)
        ui->rbBattery->show();
    if (hide)
        ui->rbBattery->hide();
}

void MkWidgetAboutSet::leaveProgram(bool startDesktop)
{
    // A failed desktop start is only logged, and the program still exits.
    if (startDesktop) {
        MkLinuxService service;
        if (!service.startDesktop())
            qCWarning(lcMk) << "starting the desktop failed:" << service.getErrorString();
    }
    // A window still open elsewhere does not keep the program.
    QCoreApplication::exit(0);
}

void MkWidgetAboutSet::on_btnNetWorkMode_clicked()
{
    if (!mayUse(ui->btnNetWorkMode))
        return;
    // The dialog has no parent and deletes itself on close; being application-modal, it blocks the
    // other windows.
    auto *dialog = new MkWidgetNetworkSet;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the screen when shown (MkPanelScreen).
    dialog->resize(600, 300);
    dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void MkWidgetAboutSet::on_btnImportFont_clicked()
{
    // This is open to every login: there is no mayUse check.
    MkFileDialogs::getImportFontFileName(nullptr);
}

void MkWidgetAboutSet::on_btnTouch_clicked()
{
    if (!mayUse(ui->btnTouch))
        return;
    MkLinuxService service;
    // A failure is only logged; the operator sees no message.
    if (!service.calibrateTouchScreen())
        qCWarning(lcMk) << "touch calibration failed:" << service.getErrorString();
}

void MkWidgetAboutSet::on_rbBattery_clicked(bool checked)
{
    // Unlike the language, the battery option is saved to the file at once.
    emit sigBatteryVisible(checked);
    if (!settingsManager)
        return;
    MkSystemParam param = *settingsManager->getSystemParam();
    param.BatteryVisible = checked;
    settingsManager->setSystemParam(param);
    if (settingsManager->save() == MkSettingsManager::Saved)
        savedParam = param;
}

void MkWidgetAboutSet::showBuildTime()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The build time shown is the modification time of the program file.
    ui->label_build_time->setText(program.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void MkWidgetAboutSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the texts, so the wrong-code note and the build time are set again
        // in the new language.
        ui->retranslateUi(this);
        ui->labelTestMode->setText(tr("Wrong code: nothing was changed."));
        showBuildTime();
        return;
    }
    QWidget::changeEvent(event);
}
