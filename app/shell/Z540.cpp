#include "Z540.h"
#include "ui_Z540.h"

#include "MkAbstractMarkDevice.h"
#include "MkAccountsFile.h"
#include "MkClock.h"
#include "MkClosingSave.h"
#include "MkControlLock.h"
#include "MkGraphicsDocument.h"
#include "MkLensCorrection.h"
#include "MkLogging.h"
#include "MkJobStore.h"
#include "MkMarkDeviceMap.h"
#include "MkOperatorNotice.h"
#include "MkWidgetNotice.h"
#include "MkPowerShow.h"
#include "MkRights.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkTouchKeyboard.h"
#include "MkTranslations.h"
#include "MkWidgetAboutSet.h"
#include "MkWidgetAssemblyLineSet.h"
#include "MkWidgetClosingSave.h"
#include "MkWidgetEditor.h"
#include "MkWidgetIOSet.h"
#include "MkWidgetLaserSet.h"
#include "MkWidgetLensSet.h"
#include "MkWidgetLog.h"
#include "MkWidgetMark.h"
#include "MkWidgetLogin.h"
#include "MkWidgetMarkSet.h"
#include "MkWidgetSetting.h"
#include "MkWidgetStartup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <algorithm>

MK_LOGGING_CATEGORY(Z540)

namespace {
int s_previousPage = 1;

void pushProgress(const QString &text)
{
    emit MkWidgetStartup::getInstance()->push(text);
}

} // namespace

Z540::Z540(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::Z540Class)
    , power(new MkPowerShow(this))
{
    pushProgress(QStringLiteral("init setupUi..."));
    ui->setupUi(this);
    editor()->setMainWindow(this);

    pushProgress(QStringLiteral("init allWidgets..."));
    connectSettingsPages();
    qCDebug(lcMk) << "Debug mode";

    ui->buttonGroup->setId(ui->btnMarking, 0);
    ui->buttonGroup->setId(ui->btnSetings, 2);
    connect(ui->buttonGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this, &Z540::on_ButtonGroup);
    connect(editor(), &MkWidgetEditor::sigFilePathChanged, this, &Z540::showFilePath);
    ui->labelNotice->installEventFilter(this);
    connect(MkOperatorNotice::getInstance(), &MkOperatorNotice::posted, this, &Z540::showNotices);
    showNotices();

    LoadFile();
    applyLanguageOfSettings();
    MkWidgetLogin::setLoggedIn(true);

    // What marking writes of the job, wherever its items are.
    store = new MkJobStore(editor(), [this] { return jobItems(); }, this);
    connect(store, &MkJobStore::refused, this, &Z540::storeRefused, Qt::QueuedConnection);
    connect(store, &MkJobStore::progress, markPage(), &MkWidgetMark::showSaving);
    if (MkAbstractMarkDevice *device = findMarkDevice("device_z540")) {
        connect(device, &MkAbstractMarkDevice::sigUpdateFinish, this, [this]() { afterMark(); },
                Qt::DirectConnection);
        // A refused job names its item by its row in the editor's object list.
        device->setObjectList(editor()->document()->itemMag()->itemModel());
        const QPointer<MkJobStore> jobStore(store);
        device->setBeforeSend(
            [jobStore](const QList<MkAbstractGraphicsItem *> &items, const MkAbstractMarkDevice::StoreDone &done) {
                if (jobStore)
                    jobStore->storeBeforeSend(items, done);
                else
                    done(true, MkAbstractMarkDevice::Wording());
            },
            [jobStore] {
                if (jobStore)
                    jobStore->jobNotSent();
            });
    }
    // What closing writes, beside the screen's thread; the window closes once it is over.
    closing = new MkClosingSave(editor(), store, [this] { return !markPage()->isEmpty(); },
                                [this] { endJobNotSent(); }, this);
    connect(closing, &MkClosingSave::finished, this, &Z540::closingFinished);
    connect(store, &MkJobStore::progress, this, [this](int percent) {
        if (closing->isUnderWay())
            showClosingSave(percent);
    });
    markPage()->setMarkGate([this]() { return markGate(); });
    // A value set aside stays set aside after a power cut.
    connect(markPage(), &MkWidgetMark::sigValuesSetAside, this, [this]() { store->storeCounts("values set aside"); });
    connect(editor(), &MkWidgetEditor::sigSelectItem, this, &Z540::selectionChanged);

    MkControlLock::setEnabled(ui->btnEditor, false);
    ui->btnProperty->setEnabled(false);
    // Operators log in and switch accounts here; the permissions of the
    // current login hold from the start. Nobody is logged in when the
    // accounts file was found damaged: the program starts at the login.
    ui->btnLogin->setEnabled(true);
    applyPermissions();
    if (MkAccountsFile::isLoginWithheld())
        QTimer::singleShot(0, this, &Z540::showLoginDialog);

    clockTimer = startTimer(1000, Qt::CoarseTimer);
    powerTimer = startTimer(6000, Qt::CoarseTimer);
    ui->labelPower->setVisible(MkSettingsManager::getInstance()->getSystemParam()->BatteryVisible);

    MkWidgetStartup::getInstance();
    MkWidgetStartup::release();
}

Z540::~Z540()
{
    delete ui;
}

int Z540::previousPage()
{
    return s_previousPage;
}

MkWidgetEditor *Z540::editor() const
{
    return ui->widgetEditor;
}

MkWidgetMark *Z540::markPage() const
{
    return ui->widgetMarking;
}

bool Z540::hasTranslators() const
{
    return translators[0] != nullptr;
}

void Z540::connectSettingsPages()
{
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *about = qobject_cast<MkWidgetAboutSet *>(widget)) {
            connect(about, &MkWidgetAboutSet::sigLanguage, this, &Z540::on_language);
            connect(about, &MkWidgetAboutSet::sigBatteryVisible, this,
                    [this](bool visible) { ui->labelPower->setVisible(visible); });
            connect(about, &MkWidgetAboutSet::sigQuit, this, &Z540::quitForService);
        } else if (auto *lens = qobject_cast<MkWidgetLensSet *>(widget)) {
            connect(lens, &MkWidgetLensSet::sigWorkSizeChange, editor(), &MkWidgetEditor::workSizeChange);
            connect(lens, &MkWidgetLensSet::sigFiledSizeChange, markPage(), &MkWidgetMark::filedSizeChange);
        }
    }
}

void Z540::LoadFile()
{
    MkSettingsManager::getInstance()->load();
    editor()->connectPenSignals();
    // A page's load may delete passing widgets: each is checked before use.
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : QApplication::allWidgets())
        widgets.append(widget);
    for (QWidget *widget : widgets) {
        if (!widget)
            continue;
        if (auto *about = qobject_cast<MkWidgetAboutSet *>(widget)) {
            pushProgress(tr("load about set"));
            about->Load();
        } else if (auto *line = qobject_cast<MkWidgetAssemblyLineSet *>(widget)) {
            pushProgress(tr("load assembly line set"));
            line->Load();
        } else if (auto *io = qobject_cast<MkWidgetIOSet *>(widget)) {
            pushProgress(tr("load io set"));
            io->Load();
        } else if (auto *laser = qobject_cast<MkWidgetLaserSet *>(widget)) {
            pushProgress(tr("load laser set"));
            laser->Load();
        } else if (auto *markSet = qobject_cast<MkWidgetMarkSet *>(widget)) {
            pushProgress(tr("load mark set"));
            markSet->Load();
        } else if (auto *page = qobject_cast<MkWidgetEditor *>(widget)) {
            page->workSizeChange();
            page->LoadPenParam();
        } else if (auto *mark = qobject_cast<MkWidgetMark *>(widget)) {
            mark->filedSizeChange();
            mark->restoreAssistFocus();
        } else if (auto *lens = qobject_cast<MkWidgetLensSet *>(widget)) {
            pushProgress(tr("load lens set"));
            lens->Load();
        }
    }
    // The settings stand, the coordinate system's field too: the controller
    // may hear them now.
    if (MkAbstractMarkDevice *device = findMarkDevice("device_z540"))
        device->settingsLoaded();
}

void Z540::applyLanguageOfSettings()
{
    const bool english = MkSettingsManager::getInstance()->getSystemParam()->getLanguage() == QLatin1String("English");
    on_language(english ? 1 : 0);
}

void Z540::on_ButtonGroup(int id)
{
    if (id == 0) {
        // A large job comes in slices while the page shows how far.
        if (markPage()->isEmpty())
            setMarkPageItems(editor()->itemList());
        ui->btnProperty->setEnabled(false);
        ui->btnObjectList->setEnabled(false);
        stopRedTest();
        ui->pushButton_5->hide();
        MkControlLock::setEnabled(ui->btnEditor, false);
        ui->btnObjectList->setChecked(false);
    } else if (id == 1) {
        // The job goes back at any moment but while it is marked, also on
        // its way to the page: at once, as the page stacks it.
        if (markPage()->isMarking())
            return;
        ui->btnProperty->setEnabled(true);
        ui->btnObjectList->setEnabled(true);
        // Out of the mark page before the pages change, into the editor
        // once it shows: a view going through a scene of many items as it
        // hides or shows (it deactivates or activates them) finds none.
        const QList<MkAbstractGraphicsItem *> job = markPage()->takeItems();
        ui->stackedWidget->setCurrentIndex(id);
        editor()->restoreItems(job, MkItemHandOver::Order::OfTheList);
        stopRedTest();
        ui->pushButton_5->show();
        ui->btnObjectList->setChecked(false);
        MkControlLock::setEnabled(ui->btnEditor, editor()->selectedCount() == 1);
    } else if (id == 2) {
        if (markPageIsBusy())
            return;
        ui->pushButton_5->hide();
        ui->btnObjectList->setEnabled(false);
        ui->btnProperty->setEnabled(false);
        ui->btnProperty->setChecked(false);
        editor()->displayPropertyItem(false);
        ui->btnObjectList->setChecked(false);
        MkControlLock::setEnabled(ui->btnEditor, false);
    }
    ui->stackedWidget->setCurrentIndex(id);
    if (s_previousPage != id && s_previousPage == 2)
        saveSettingsPage();
    s_previousPage = id;
}

void Z540::afterMark()
{
    // The mark page shows the next values, which the job's file holds
    // already: its store before the job was sent wrote them.
    markPage()->refreshVariableTexts();
}

QList<MkAbstractGraphicsItem *> Z540::jobItems() const
{
    // A job on its way to the mark page is the page's, wherever its items are.
    editor()->finishEditing();
    const QList<MkAbstractGraphicsItem *> marking = markPage()->items();
    return marking.isEmpty() ? editor()->document()->itemMag()->storedItems() : marking;
}

void Z540::storeRefused()
{
    // Production stops once the device has refused the job.
    MkAbstractMarkDevice *device = findMarkDevice("device_z540");
    const MkAbstractMarkDevice::Wording reason = device ? device->lastFailureWording() : MkAbstractMarkDevice::Wording();
    markPage()->stopProduction(reason);
    if (reason)
        QMessageBox::warning(nullptr, tr("Mark"), reason());
}

bool Z540::markGate()
{
    const MkJobStore::Gate gate = store->gate(markPage()->document()->itemMag()->markItems());
    if (!gate.words)
        return true;
    const bool rightsOnly = gate.rightsOnly;
    markPage()->showStatus(gate.words, [rightsOnly] { return !rightsOnly || !MkJobStore::mayStoreEdits(); });
    return false;
}

void Z540::selectionChanged(bool selected)
{
    MkControlLock::setEnabled(ui->btnEditor, selected);
    ui->btnProperty->setEnabled(selected);
    if (ui->btnProperty->isChecked())
        ui->btnProperty->setChecked(selected);
}

void Z540::on_language(int index)
{
    if (index == 0 || index == 1)
        MkTouchKeyboard::setInterfaceLanguage(index == 0 ? QLocale::Chinese : QLocale::English);
    if (index == 0) {
        if (translators[0])
            return;
        for (int i = 0; i < MkTranslations::Count; ++i)
            translators[i] = MkTranslations::install(i, this);
    } else if (index == 1) {
        for (QTranslator *&translator : translators)
            MkTranslations::remove(translator);
    }
}

void Z540::on_btnHome_clicked()
{
    on_ButtonGroup(1);
}

void Z540::on_btnObjectList_clicked(bool checked)
{
    editor()->displayObjectItem(checked);
    ui->btnProperty->setChecked(false);
}

void Z540::on_btnProperty_clicked(bool enabled)
{
    editor()->displayPropertyItem(enabled);
    ui->btnObjectList->setChecked(false);
}

void Z540::on_btnEditor_clicked()
{
    editor()->editItem();
    ui->btnObjectList->setChecked(false);
    ui->btnProperty->setChecked(false);
    editor()->displayObjectItem(false);
    ui->btnProperty->setChecked(false);
    editor()->displayPropertyItem(false);
    ui->btnObjectList->setChecked(false);
}

void Z540::on_btnLogin_clicked()
{
    // The settings page showing is left: it keeps its form under the
    // account still logged in.
    if (ui->stackedWidget->currentWidget() == ui->widgetSetting)
        saveSettingsPage();
    showLoginDialog();
}

void Z540::showLoginDialog()
{
    MkWidgetLogin *dialog = new MkWidgetLogin(this);
    const QRect desktop = QApplication::desktop()->geometry();
    dialog->move(desktop.width() / 2 - dialog->width() / 2, desktop.height() / 2 - dialog->height() / 2);
    connect(dialog, &MkWidgetLogin::LockStatus, this, &Z540::on_Status);
    connect(dialog, &MkWidgetLogin::username, dialog, [this](const QString &name) { ui->btnLogin->setText(name); },
            Qt::DirectConnection);
    dialog->exec();
    delete dialog;
}

void Z540::on_Status(bool ok)
{
    LoadFile();
    if (ok) {
        editor()->clearUndoStack();
        applyPermissions();
    }
    applyLanguageOfSettings();
}

void Z540::applyPermissions()
{
    MkRights::load();
    MkRights::apply();
    markPage()->rightsChanged();
    ui->widgetSetting->applyLogin(MkAccountsFile::isAdministrator(MkAccountsFile::currentLogin()));
    showLogin();
}

void Z540::showLogin()
{
    const QString name = MkAccountsFile::currentLogin();
    ui->btnLogin->setText(name.isEmpty() ? tr("Log in") : name);
}

void Z540::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        QMainWindow::changeEvent(event);
        return;
    }
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *page = qobject_cast<MkWidgetEditor *>(widget))
            page->LoadPenParam();
    }
    ui->retranslateUi(this);
    showLogin();
    if (!filePath.isEmpty())
        showFilePath(filePath);
    showNotices();
}

bool Z540::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->labelNotice && event->type() == QEvent::MouseButtonRelease) {
        if (!notices.isEmpty())
            notices.removeFirst();
        showNotices();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Z540::showFilePath(const QString &path)
{
    filePath = path;
    QLabel *label = ui->labelFilePath;
    if (path.isEmpty()) {
        label->setText(QString());
        label->setToolTip(QString());
        return;
    }
    // A long path keeps its start and its file name.
    const int room = label->contentsRect().width() - label->indent() - 12;
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, qMax(room, 40)));
    label->setToolTip(path);
}

void Z540::showNotices()
{
    // Each notice once, in the language shown now.
    for (const MkOperatorNotice::Text &text : MkOperatorNotice::getInstance()->take()) {
        if (!MkOperatorNotice::contains(notices, text()))
            notices << text;
    }
    // In place of the file name, one at a time, each until touched.
    const bool any = !notices.isEmpty();
    if (any)
        ui->labelNotice->setText(notices.first()() + QStringLiteral("  ") + tr("(touch to close)"));
    ui->labelNotice->setVisible(any);
    ui->labelFilePath->setVisible(!any);
    for (const MkOperatorNotice::Reading &notice : MkOperatorNotice::getInstance()->takeToRead()) {
        const QString text = notice.text();
        if (std::none_of(toRead.cbegin(), toRead.cend(),
                         [&text](const MkOperatorNotice::Reading &shown) { return shown.text() == text; }))
            toRead << notice;
    }
    if (!toRead.isEmpty())
        QMetaObject::invokeMethod(this, &Z540::showReading, Qt::QueuedConnection);
}

void Z540::showReading()
{
    if (reading || toRead.isEmpty() || !isVisible())
        return;
    reading = new MkWidgetNotice(this);
    reading->setAttribute(Qt::WA_DeleteOnClose);
    reading->setNotice(toRead.first());
    connect(reading, &QDialog::finished, this, [this] {
        reading = nullptr;
        if (!toRead.isEmpty())
            toRead.removeFirst();
        QMetaObject::invokeMethod(this, &Z540::showReading, Qt::QueuedConnection);
    });
    reading->open();
}

void Z540::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!toRead.isEmpty())
        QMetaObject::invokeMethod(this, &Z540::showReading, Qt::QueuedConnection);
}

void Z540::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == clockTimer) {
        ui->labelTime->setText(MkClock::now().toString(QStringLiteral("hh:mm:ss")));
    } else if (event->timerId() == powerTimer) {
        qCDebug(lcMk) << "read power";
        ui->labelPower->setText(QString::number(power->readPower()));
    }
}

void Z540::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_L && (event->modifiers() & Qt::ControlModifier))
        MkWidgetLog::getInstance()->show();
}

void Z540::resizeEvent(QResizeEvent *event)
{
    qCDebug(lcMk) << "Z540::resizeEvent" << event->size() << event->oldSize();
    QMainWindow::resizeEvent(event);
    if (!filePath.isEmpty())
        showFilePath(filePath);
}

void Z540::terminate()
{
    terminating = true;
    // Closing under way goes SIGTERM's way and ends the program.
    if (closing->isUnderWay())
        closing->terminate();
    else if (!isVisible())
        QCoreApplication::quit();
    else
        close();
}

bool Z540::isClosing() const
{
    return closing->isUnderWay();
}

void Z540::quitForService(bool startDesktop)
{
    // The power button's way; a Cancel there keeps it all.
    afterClosing = startDesktop ? AfterClosing::StartDesktop : AfterClosing::Quit;
    if (!close() && !closing->isUnderWay()) {
        qCInfo(lcMk) << "service quit cancelled at closing";
        afterClosing = AfterClosing::Nothing;
    }
}

void Z540::closeEvent(QCloseEvent *event)
{
    if (!documentKept) {
        // From here nothing takes a value or a number: what closing writes is
        // one state of the job. Device values that come meanwhile are kept in
        // the journal and read back when the job is opened again.
        MkAbstractMarkDevice *device = findMarkDevice("device_z540");
        if (device)
            device->setClosing(true);
        switch (closing->begin(terminating)) {
        case MkClosingSave::Stay:
            if (device)
                device->setClosing(false);
            event->ignore();
            return;
        case MkClosingSave::Later:
            // The window stays up, answering, until the job is written.
            showClosingSave(0);
            event->ignore();
            return;
        case MkClosingSave::Close:
            break;
        }
    }
    if (MkWidgetLogin::isLoggedIn()) {
        saveSettingsPage();
        markPage()->storeAssistFocus();
    }
    MkWidgetLog::getInstance()->close();
    MkLensCorrection::instance();
    MkLensCorrection::release();
    QMainWindow::closeEvent(event);
    closed();
}

void Z540::closingFinished(bool close)
{
    showClosingSave(-1);
    if (!close) {
        if (MkAbstractMarkDevice *device = findMarkDevice("device_z540"))
            device->setClosing(false);
        if (afterClosing != AfterClosing::Nothing)
            qCInfo(lcMk) << "service quit cancelled at closing";
        afterClosing = AfterClosing::Nothing;
        return;
    }
    documentKept = true;
    QWidget::close();
}

void Z540::closed()
{
    if (terminating) {
        // A dialog open at that moment ends with the loops.
        QCoreApplication::quit();
    } else if (afterClosing != AfterClosing::Nothing) {
        MkWidgetAboutSet::leaveProgram(afterClosing == AfterClosing::StartDesktop);
    }
    afterClosing = AfterClosing::Nothing;
}

void Z540::showClosingSave(int percent)
{
    if (percent < 0) {
        delete closingSave;
        closingSave = nullptr;
        return;
    }
    if (!closingSave) {
        closingSave = new MkWidgetClosingSave(this);
        closingSave->adjustSize();
        closingSave->move(geometry().center() - closingSave->rect().center());
        closingSave->show();
    }
    closingSave->setPercent(percent);
}

void Z540::endJobNotSent()
{
    // A job whose texts advanced and that has not gone out (in its trigger
    // delay, being built) gives back what it took: what closing stores is
    // where the numbers and device values stood before it.
    MkAbstractMarkDevice *device = findMarkDevice("device_z540");
    if (!device || !device->holdsTakenTexts())
        return;
    qCInfo(lcMk) << "closing: the job not sent gives back the values it took";
    // What a store wrote for it goes back before closing writes (MkJobStore).
    device->stopMark();
}

bool Z540::markPageIsBusy() const
{
    return markPage()->isBusy();
}

void Z540::setMarkPageItems(const QList<MkAbstractGraphicsItem *> &items)
{
    // Another job, or the job opened again: what was said of the last mark
    // (its file, what helps) is not said of this one.
    const int job = editor()->jobFile().job();
    if (job != markPageJob) {
        markPageJob = job;
        markPage()->clearStatus();
    }
    markPage()->setItems(items);
}

void Z540::saveSettingsPage()
{
    ui->widgetSetting->saveCurrentPage();
}

void Z540::stopRedTest()
{
    ui->widgetSetting->stopRedTest();
}
