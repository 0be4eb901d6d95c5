#include "MkWidgetAboutSet.h"
#include "ui_MkWidgetAboutSet.h"

#include "MkFactoryDefaults.h"
#include "MkFileDialogs.h"
#include "MkLinuxService.h"
#include "MkLogging.h"
#include "MkSettingsManager.h"
#include "MkWidgetNetworkSet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>

MK_LOGGING_CATEGORY(MkWidgetAboutSet)

MkWidgetAboutSet::MkWidgetAboutSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetAboutSet)
    , settingsManager(nullptr)
{
    ui->setupUi(this);
    ui->LanguageCombox->setView(new QListView(ui->LanguageCombox));
    ui->LanguageCombox->setCurrentIndex(0);
    connect(ui->LanguageCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { on_language(ui->LanguageCombox->itemText(index)); });
    ui->dateTimeEdit->setDateTime(QDateTime::currentDateTime());
    ui->rbBattery->hide();
}

MkWidgetAboutSet::~MkWidgetAboutSet()
{
    delete ui;
}

void MkWidgetAboutSet::Load()
{
    settingsManager = MkSettingsManager::getInstance();
    systemParam = *settingsManager->getSystemParam();
    const int language = ui->LanguageCombox->findText(systemParam.getLanguage());
    if (language >= 0)
        ui->LanguageCombox->setCurrentIndex(language);
    ui->checkBox->setChecked(systemParam.isAskSaveOnClose());
    ui->rbBattery->setChecked(systemParam.BatteryVisible);
}

void MkWidgetAboutSet::on_language(const QString &text)
{
    emit sigLanguage(ui->LanguageCombox->currentIndex());
    if (!settingsManager)
        return;
    systemParam.setLanguage(text);
    settingsManager->setSystemParam(systemParam);
}

void MkWidgetAboutSet::save()
{
    if (!settingsManager)
        return;
    systemParam = *settingsManager->getSystemParam();
    MkSystemParam edited = *settingsManager->getSystemParam();
    edited.setLanguage(ui->LanguageCombox->currentText());
    edited.setAskSaveOnClose(ui->checkBox->isChecked());
    edited.BatteryVisible = ui->rbBattery->isChecked();
    if (edited != systemParam) {
        systemParam = edited;
        settingsManager->setSystemParam(systemParam);
        settingsManager->save();
    }
}

void MkWidgetAboutSet::on_btnModify_clicked()
{
    const QDateTime chosen = ui->dateTimeEdit->dateTime();
    MkLinuxService service;
    if (service.setDateTime(chosen.date().toString(QStringLiteral("MM/dd/yyyy")),
                            chosen.time().toString(QStringLiteral("hh:mm:ss")))) {
        QMessageBox::information(nullptr, tr("modify time"), tr("modify success"), QMessageBox::Ok);
        return;
    }
    qCWarning(lcMk) << "setting the clock failed:" << service.getErrorString();
    QMessageBox::warning(nullptr, tr("modify time"), tr("modify failure: %1").arg(service.getErrorString()),
                         QMessageBox::Ok);
}

void MkWidgetAboutSet::on_btnTestMode_clicked()
{
    bool ok = false;
    const QString code = QInputDialog::getText(nullptr, tr("please enter password"), tr("password:"),
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return;
    if (MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceQuitCode()))
        QCoreApplication::exit(0);
    if (MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceDesktopCode())) {
        MkLinuxService service;
        if (!service.startDesktop())
            qCWarning(lcMk) << "starting the desktop failed:" << service.getErrorString();
        QCoreApplication::exit(0);
    }
    if (MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceShowBatteryCode()))
        ui->rbBattery->show();
    if (MkFactoryDefaults::codeMatches(code, MkFactoryDefaults::serviceHideBatteryCode()))
        ui->rbBattery->hide();
}

void MkWidgetAboutSet::on_btnNetWorkMode_clicked()
{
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
    MkFileDialogs::getImportFontFileName(nullptr);
}

void MkWidgetAboutSet::on_btnTouch_clicked()
{
    MkLinuxService service;
    if (!service.calibrateTouchScreen())
        qCWarning(lcMk) << "touch calibration failed:" << service.getErrorString();
}

void MkWidgetAboutSet::on_rbBattery_clicked(bool checked)
{
    emit sigBatteryVisible(checked);
    if (!settingsManager)
        return;
    systemParam.BatteryVisible = checked;
    settingsManager->setSystemParam(systemParam);
    settingsManager->save();
}

void MkWidgetAboutSet::showBuildTime()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    ui->label_build_time->setText(program.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void MkWidgetAboutSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showBuildTime();
        return;
    }
    QWidget::changeEvent(event);
}
