/*
 * Ties the lens page's form to the galvo record and to the mark device that is looked up by name.
 * Load copies the record and its ranges from the settings and range singletons into galvoParam and
 * galvoRange, fills the form and then sets the validators. save reads the form back against the
 * live record. uiToLensParam turns the form into lensParam, which both the lens.ctf rebuild and
 * runTestFigure hand to the lens-correction singleton. Test outcomes arrive through device signals
 * and go through showTestStatus or showTestProgress, which keep testStatus, refusal,
 * statusIsProgress and noFigure in step for wordTestStatus to draw.
 */
#include "MkWidgetLensSet.h"
#include "ui_MkWidgetLensSet.h"

#include "MkAbstractMarkDevice.h"
#include "MkIntValidator.h"
#include "MkLensCorrection.h"
#include "MkLensRatio.h"
#include "MkLogging.h"
#include "MkMarkDeviceMap.h"
#include "MkMarkGraph.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkRangeCheck.h"
#include "MkRangeEdit.h"
#include "MkSettingsManager.h"
#include "MkWidgetLensFile.h"
#include "MkWidgetLensRatioCalculate.h"
#include "Shape.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalBlocker>

MK_LOGGING_CATEGORY(MkWidgetLensSet)

namespace {
// Every device lookup goes through findMarkDevice with this name, so the page has no device
// whenever none is registered under it; each caller checks for null.
const char *const deviceName = "device_z540";
// The test figure is built at this many mark units per millimetre.
constexpr double testScale = 475.0;

// The size fields take decimals; the record holds whole millimetres.
int sizeValue(const QLineEdit *edit)
{
    // Rounds to the nearest whole number: "99.6" gives 100 and "99.4" gives 99; text that is no
    // number reads as 0.
    return qRound(edit->text().toDouble());
}

// Reads the field as a float without rounding; text that is no number gives 0.
float floatValue(const QLineEdit *edit)
{
    return edit->text().toFloat();
}

MkAbstractMarkDevice *markDevice()
{
    return findMarkDevice(deviceName);
}
} // namespace

MkWidgetLensSet::MkWidgetLensSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetLensSet)
    , settingsManager(nullptr)
    , rangeManager(nullptr)
{
    ui->setupUi(this);
    // The ten number fields take digits only here; their limits come later from initValidators,
    // once Load has the ranges.
    for (QLineEdit *edit : {ui->WorkScopeEdit, ui->LensWideEdit, ui->BucketXEdit, ui->BucketYEdit, ui->SlantXEdit,
                            ui->SlantYEdit, ui->TrapeXEdit, ui->TrapYEdit, ui->XRatioEdit_1, ui->YRatioEdit_1})
        setDigitsOnly(edit);
    // Set before any reason is shown, so that showing or clearing one never moves the buttons
    // below.
    keepStatusRoom();
    // A scope that gives no figure is no reason once it is changed.
    connect(ui->WorkScopeEdit, &QLineEdit::textChanged, this, [this]() {
        // noFigure is set only in runTestFigure's empty-figure case, and every showTestStatus
        // clears it, so the first edit of the scope after that case clears the reason once.
        if (noFigure)
            showTestStatus(MkAbstractMarkDevice::Wording());
    });
    // Called here and again in Load; Qt::UniqueConnection keeps the second call from connecting
    // any slot twice.
    followDevice();
}

MkWidgetLensSet::~MkWidgetLensSet()
{
    delete ui;
}

void MkWidgetLensSet::Load()
{
    // The singletons are taken only here, so save does nothing until Load has run once.
    settingsManager = MkSettingsManager::getInstance();
    rangeManager = MkParamRangeManager::getInstance();
    // galvoParam is a copy: save compares the work scope against it and then refreshes it from the
    // live record.
    galvoParam = *settingsManager->getGalvoParam();
    galvoRange = rangeManager->getGalvoRange();
    paramToUi();
    initValidators();
    followDevice();
}

void MkWidgetLensSet::followDevice()
{
    MkAbstractMarkDevice *device = markDevice();
    if (!device)
        return;
    // A failed mark reaches both testFailed and recheckRefusal; testFailed is connected first, so
    // it handles the failure before the refusal is checked.
    connect(device, &MkAbstractMarkDevice::sigMarkFailed, this, &MkWidgetLensSet::testFailed,
            Qt::UniqueConnection);
    connect(device, &MkAbstractMarkDevice::sigFigureMarked, this, &MkWidgetLensSet::testEnded,
            Qt::UniqueConnection);
    // What kept a test from running may end.
    connect(device, &MkAbstractMarkDevice::sigLinkStateChanged, this, &MkWidgetLensSet::recheckRefusal,
            Qt::UniqueConnection);
    connect(device, &MkAbstractMarkDevice::sigMarkState, this, &MkWidgetLensSet::recheckRefusal,
            Qt::UniqueConnection);
    connect(device, &MkAbstractMarkDevice::sigUpdateMarkCount, this, &MkWidgetLensSet::recheckRefusal,
            Qt::UniqueConnection);
    connect(device, &MkAbstractMarkDevice::sigMarkFailed, this, &MkWidgetLensSet::recheckRefusal,
            Qt::UniqueConnection);
}

void MkWidgetLensSet::recheckRefusal()
{
    // Only a reason shown with a cause from figureRefusal is ever cleared here; reasons given with
    // NoFailure stay until the next test.
    if (refusal == MkAbstractMarkDevice::NoFailure)
        return;
    MkAbstractMarkDevice *device = markDevice();
    // The reason goes only when the device would take a figure now; with no device it stays.
    if (device && device->figureRefusal() == MkAbstractMarkDevice::NoFailure)
        showTestStatus(MkAbstractMarkDevice::Wording());
}

void MkWidgetLensSet::paramToUi()
{
    // The two sizes are whole numbers in the record and are shown as such; the distortion and
    // ratio fields below use the decimals of their own range.
    ui->WorkScopeEdit->setText(QString::number(galvoParam.getWorkSize()));
    ui->LensWideEdit->setText(QString::number(galvoParam.getFieldSize()));
    const auto show = [](QLineEdit *edit, float value, const MkRange &range) {
        // For example, 1.5 with a range of 2 decimals shows as "1.50".
        edit->setText(QString::number(value, 'f', range.getDecimal()));
    };
    show(ui->BucketXEdit, galvoParam.getGalvoDistor0(), galvoRange.getGalvoDistor0());
    show(ui->BucketYEdit, galvoParam.getGalvoDistor1(), galvoRange.getGalvoDistor1());
    show(ui->SlantXEdit, galvoParam.getGalvoHorver0(), galvoRange.getGalvoHorver0());
    show(ui->SlantYEdit, galvoParam.getGalvoHorver1(), galvoRange.getGalvoHorver1());
    show(ui->TrapeXEdit, galvoParam.getGalvoTrapeDistor0(), galvoRange.getGalvoTrapeDistor0());
    show(ui->TrapYEdit, galvoParam.getGalvoTrapeDistor1(), galvoRange.getGalvoTrapeDistor1());
    show(ui->XRatioEdit_1, galvoParam.getGalvoScale0(), galvoRange.getGalvoScale0());
    show(ui->YRatioEdit_1, galvoParam.getGalvoScale1(), galvoRange.getGalvoScale1());
    ui->XYRadio->setChecked(galvoParam.isXYSwap());
    ui->XRadio->setChecked(galvoParam.isXReverse());
    ui->YRadio->setChecked(galvoParam.isYReverse());
    ui->Enable->setChecked(galvoParam.isCorrectionEnabled());

    // The device's point correction follows the loaded switch at once, as on_Enable_clicked makes
    // it do on each click.
    if (MkAbstractMarkDevice *device = markDevice())
        device->lensCorrection = galvoParam.isCorrectionEnabled();
}

void MkWidgetLensSet::initValidators()
{
    // Distortions may be negative down to -100, whatever Range.xml says.
    const auto signedRange = [](MkRange range) {
        // Only the copy changes, so galvoRange keeps its own minimum.
        range.setMin(-100.0f);
        return range;
    };
    setEditValidator(ui->WorkScopeEdit, galvoRange.getWorkSize());
    setEditValidator(ui->LensWideEdit, galvoRange.getFieldSize());
    setEditValidator(ui->BucketXEdit, signedRange(galvoRange.getGalvoDistor0()));
    setEditValidator(ui->BucketYEdit, signedRange(galvoRange.getGalvoDistor1()));
    setEditValidator(ui->SlantXEdit, signedRange(galvoRange.getGalvoHorver0()));
    setEditValidator(ui->SlantYEdit, signedRange(galvoRange.getGalvoHorver1()));
    setEditValidator(ui->TrapeXEdit, signedRange(galvoRange.getGalvoTrapeDistor0()));
    setEditValidator(ui->TrapYEdit, signedRange(galvoRange.getGalvoTrapeDistor1()));
    setEditValidator(ui->XRatioEdit_1, galvoRange.getGalvoScale0());
    setEditValidator(ui->YRatioEdit_1, galvoRange.getGalvoScale1());
}

void MkWidgetLensSet::setEditValidator(QLineEdit *edit, MkRange range)
{
    MkRangeEdit::setValidator(edit, range, this);
}

void MkWidgetLensSet::save()
{
    // settingsManager is set only by Load; before that there is no record to save into.
    if (!settingsManager)
        return;
    // Starting from the live record keeps changes made elsewhere since Load; galvoParam is
    // replaced by it below, after the work-scope warning has compared against the old copy.
    const MkGalvoParam live = *settingsManager->getGalvoParam();
    MkRangeCheck check;
    // The size fields take decimals; the record holds whole millimetres.
    const int workSize = qRound(check.readFloat(ui->WorkScopeEdit, live.getWorkSize(), ui->label->text()));
    // Compared with galvoParam as loaded or last saved, not with the live record, so the warning
    // shows whenever the scope differs from what this page last held.
    if (workSize != galvoParam.getWorkSize())
        QMessageBox::warning(nullptr, tr("tips"), tr("please readjust lens parameter with the work scope has changed"),
                             QMessageBox::Yes);

    galvoParam = live;
    MkGalvoParam edited = galvoParam;
    // These suffixes name the axis in the names readFloat is given; for example, the barrel X
    // field is named by label_3's text, " - ", then label_4's text.
    const QString x = QStringLiteral(" - ") + ui->label_4->text();
    const QString y = QStringLiteral(" - ") + ui->label_5->text();
    edited.setXYSwap(ui->XYRadio->isChecked());
    edited.setXReverse(ui->XRadio->isChecked());
    edited.setYReverse(ui->YRadio->isChecked());
    edited.setGalvoDistor0(check.readFloat(ui->BucketXEdit, live.getGalvoDistor0(), ui->label_3->text() + x));
    edited.setGalvoDistor1(check.readFloat(ui->BucketYEdit, live.getGalvoDistor1(), ui->label_3->text() + y));
    edited.setGalvoHorver0(check.readFloat(ui->SlantXEdit, live.getGalvoHorver0(), ui->label_6->text() + x));
    edited.setGalvoHorver1(check.readFloat(ui->SlantYEdit, live.getGalvoHorver1(), ui->label_6->text() + y));
    edited.setGalvoTrapeDistor0(check.readFloat(ui->TrapeXEdit, live.getGalvoTrapeDistor0(), ui->label_7->text() + x));
    edited.setGalvoTrapeDistor1(check.readFloat(ui->TrapYEdit, live.getGalvoTrapeDistor1(), ui->label_7->text() + y));
    edited.setGalvoScale0(check.readFloat(ui->XRatioEdit_1, live.getGalvoScale0(), ui->label_14->text() + x));
    edited.setGalvoScale1(check.readFloat(ui->YRatioEdit_1, live.getGalvoScale1(), ui->label_14->text() + y));
    edited.setCorrectionEnabled(ui->Enable->isChecked());

    // Field size and work size are each pushed to the settings manager before their signal is
    // emitted, so a listener reads the new value; settingsManager->save runs only once, below.
    const int fieldSize = qRound(check.readFloat(ui->LensWideEdit, live.getFieldSize(), ui->label_2->text()));
    if (fieldSize != edited.getFieldSize()) {
        edited.setFieldSize(fieldSize);
        settingsManager->setGalvoParam(edited);
        emit sigFiledSizeChange();
    }
    if (workSize != edited.getWorkSize()) {
        edited.setWorkSize(workSize);
        settingsManager->setGalvoParam(edited);
        emit sigWorkSizeChange();
    }
    // edited differs from galvoParam whenever either size changed above, so those changes are
    // saved here too.
    if (edited != galvoParam) {
        galvoParam = edited;
        settingsManager->setGalvoParam(galvoParam);
        settingsManager->save();
    }
    // Runs last, after everything that was read has been stored.
    check.report();
}

void MkWidgetLensSet::stopRedTest()
{
    // Unchecking goes through on_RedTestBtn_toggled, which switches the device preview off.
    if (ui->RedTestBtn->isChecked())
        ui->RedTestBtn->setChecked(false);
}

void MkWidgetLensSet::uiToLensParam()
{
    // A scope of 100 gives fieldRect (-50, -50, 100, 100), centred on the origin.
    const double scope = sizeValue(ui->WorkScopeEdit);
    lensParam.fieldRect = QRectF(-(scope * 0.5), -(scope * 0.5), scope, scope);
    // The form holds tenths of the library's units, and ratios in percent.
    lensParam.barrel[0] = floatValue(ui->BucketXEdit) / 10.0f;
    lensParam.barrel[1] = floatValue(ui->BucketYEdit) / 10.0f;
    lensParam.skew[0] = floatValue(ui->SlantXEdit) / 10.0f;
    lensParam.skew[1] = floatValue(ui->SlantYEdit) / 10.0f;
    lensParam.trapezoid[0] = floatValue(ui->TrapeXEdit) / 10.0f;
    lensParam.trapezoid[1] = floatValue(ui->TrapYEdit) / 10.0f;
    lensParam.scale[0] = floatValue(ui->XRatioEdit_1) / 100.0f;
    lensParam.scale[1] = floatValue(ui->YRatioEdit_1) / 100.0f;
}

void MkWidgetLensSet::on_LensTestBtn_clicked()
{
    const QString path = MkProgramFolder::filePath(QStringLiteral("lens.ctf"));
    // The form is read before the overwrite question, so answering No leaves lensParam updated but
    // writes nothing.
    uiToLensParam();
    if (QFile::exists(path)
        && QMessageBox::information(nullptr, tr("Correction file"), tr("File already exists whether overwrite"),
                                    QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;

    // setParam, refCorrection and writeFile run in this order on the shared instance.
    MkLensCorrection *lens = MkLensCorrection::instance();
    lens->setParam(lensParam);
    lens->refCorrection();
    const bool written = lens->writeFile(path);
    // The device corrects through the new table even when the file failed.
    lens->setLensLoad(true);
    QMessageBox::information(nullptr, tr("Lens Correction"),
                             written ? tr("Correction success") : tr("Correction failure"), QMessageBox::Ok);
}

bool MkWidgetLensSet::runTestFigure(bool redLight)
{
    // Each new attempt first clears whatever reason was shown.
    showTestStatus(MkAbstractMarkDevice::Wording());
    const auto refuse = [this](MkAbstractMarkDevice::MarkFailure why) {
        // Any cause other than LinkDown is worded as a mark in progress; the cause is kept as
        // refusal so that recheckRefusal can clear the reason.
        if (why == MkAbstractMarkDevice::LinkDown) {
            qCWarning(lcMk) << "lens test refused: the controller is not connected";
            showTestStatus([] { return tr("The test was not run: the controller is not connected"); }, why);
        } else {
            qCWarning(lcMk) << "lens test refused: the device is marking";
            showTestStatus([] { return tr("The test was not run: a mark is in progress"); }, why);
        }
        return false;
    };
    MkAbstractMarkDevice *device = markDevice();
    // With no device found, the test is refused as if the controller were not connected.
    if (!device)
        return refuse(MkAbstractMarkDevice::LinkDown);
    // Refused before the form is taken, with nothing changed.
    if (const MkAbstractMarkDevice::MarkFailure why = device->figureRefusal(); why != MkAbstractMarkDevice::NoFailure)
        return refuse(why);

    uiToLensParam();
    MkLensCorrection *lens = MkLensCorrection::instance();
    lens->setParam(lensParam);
    lens->refCorrection();
    lens->setLensLoad(true);

    const QRectF field = lensParam.fieldRect;
    // Each edge is scaled by 2 * testScale: a scope of 100 gives the field (-50, -50, 100, 100)
    // and the figure (-47500, -47500, 95000, 95000).
    const QRectF figure(field.x() * 2.0 * testScale, field.y() * 2.0 * testScale, field.width() * 2.0 * testScale,
                        field.height() * 2.0 * testScale);
    Shape shape;
    const QList<QPolygonF> polygons = shape.addShape(figure, testScale);
    // This case comes after the correction was already loaded; noFigure is set after
    // showTestStatus, which would clear it, so that the scope's textChanged handler can clear this
    // reason.
    if (polygons.isEmpty()) {
        showTestStatus([] { return tr("The test was not run: the working scope gives no figure"); });
        noFigure = true;
        return false;
    }

    MkMarkObject object;
    object.penId = 1;
    object.outline = polygons;
    object.bounds = figure;
    // The device gets a raw pointer, so the graph stays alive in testGraph until the next test
    // replaces it.
    testGraph.reset(new MkMarkGraph);
    testGraph->objects.append(object);
    testGraph->bounds = figure;
    // startFigure can still refuse; its cause goes through refuse just like a cause from
    // figureRefusal.
    const MkAbstractMarkDevice::MarkFailure refused = device->startFigure(testGraph.get(), redLight);
    // The next correction on the device reads lens.ctf again.
    MkLensCorrection::release();
    if (refused != MkAbstractMarkDevice::NoFailure)
        return refuse(refused);
    // Only the laser test waits for sigFigureMarked; a red test runs until its button is
    // unchecked.
    laserTestRunning = !redLight;
    if (redLight)
        showTestProgress([] { return tr("Red Test: the red light traces the figure until Red Test is pressed again"); });
    else
        showTestProgress([] { return tr("Laser Test: the figure is being marked"); });
    return true;
}

void MkWidgetLensSet::on_LaserTestBtn_clicked()
{
    runTestFigure(false);
}

void MkWidgetLensSet::on_RedTestBtn_toggled(bool checked)
{
    if (checked) {
        // A refused red test unchecks the button under a blocker, so this slot does not run again
        // with false.
        if (!runTestFigure(true)) {
            // Unchecked without switching the running mark off.
            const QSignalBlocker blocker(ui->RedTestBtn);
            ui->RedTestBtn->setChecked(false);
        }
        return;
    }
    if (MkAbstractMarkDevice *device = markDevice()) {
        // The figure is taken back from the device and the preview ends.
        device->setMarkGraph(false, nullptr);
        device->setPreview(false);
    }
    // A progress line belongs to the red test that just ended, so it is cleared; a fault reason
    // stays.
    if (statusIsProgress)
        showTestStatus(MkAbstractMarkDevice::Wording());
    // The red light kept a test back: that ends with it, without a report.
    recheckRefusal();
}

void MkWidgetLensSet::showEvent(QShowEvent *event)
{
    // What kept a test back may have ended while another page showed (a
    // preview switched off there reports nothing).
    recheckRefusal();
    QWidget::showEvent(event);
}

void MkWidgetLensSet::testFailed(MkAbstractMarkDevice::MarkFailure failure, const QString &text)
{
    MkAbstractMarkDevice *device = markDevice();
    // The red test has ended when its button is still checked but the device no longer previews;
    // with no device it counts as ended too.
    const bool redLightEnded = ui->RedTestBtn->isChecked() && (!device || !device->isPreviewOn());
    // Failures of marks other than this page's test are ignored.
    if (!laserTestRunning && !redLightEnded)
        return;
    laserTestRunning = false;
    if (redLightEnded) {
        const QSignalBlocker blocker(ui->RedTestBtn);
        ui->RedTestBtn->setChecked(false);
        device->setMarkGraph(false, nullptr);
    }
    // The device's own wording is used when its last failure matches the one signalled, so the
    // reason can be reworded on a language change; otherwise the signal's fixed text is shown.
    const MkAbstractMarkDevice::Wording reason = device && device->lastFailure() == failure
        ? device->lastFailureWording()
        : MkAbstractMarkDevice::Wording([text] { return text; });
    showTestStatus([reason] { return tr("The test ended: %1").arg(reason()); });
}

void MkWidgetLensSet::testEnded()
{
    if (!laserTestRunning)
        return;
    laserTestRunning = false;
    showTestProgress([] { return tr("Laser Test: the figure is marked"); });
}

void MkWidgetLensSet::showTestStatus(const MkAbstractMarkDevice::Wording &status,
                                     MkAbstractMarkDevice::MarkFailure cause)
{
    // refusal is recorded only with a non-empty status, so clearing the status also clears what
    // recheckRefusal watches.
    testStatus = status;
    statusIsProgress = false;
    refusal = status ? cause : MkAbstractMarkDevice::NoFailure;
    noFigure = false;
    wordTestStatus();
}

void MkWidgetLensSet::showTestProgress(const MkAbstractMarkDevice::Wording &progress)
{
    // showTestStatus sets statusIsProgress to false and draws in red; the flag is then set and the
    // text is drawn again in green.
    showTestStatus(progress);
    statusIsProgress = true;
    wordTestStatus();
}

void MkWidgetLensSet::wordTestStatus()
{
    // testStatus is a callable that is called again on each language change, so tr() gives the
    // language shown now.
    ui->labelTestStatus->setText(testStatus ? testStatus() : QString());
    ui->labelTestStatus->setStyleSheet(statusIsProgress ? QStringLiteral("color: rgb(0, 100, 0);")
                                                        : QStringLiteral("color: rgb(200, 0, 0);"));
}

void MkWidgetLensSet::keepStatusRoom()
{
    // For example, a line spacing of 16 pixels gives a height of 34.
    ui->labelTestStatus->setFixedHeight(2 * ui->labelTestStatus->fontMetrics().lineSpacing() + 2);
}

void MkWidgetLensSet::calculateRatio(QLineEdit *edit, const QString &title, const MkRange &range)
{
    MkWidgetLensRatioCalculate calculator(this);
    calculator.setTitle(title);
    // exec blocks until the dialog closes; only a confirmed dialog whose ratio
    // MkLensRatio::adjusted accepts changes the field.
    calculator.exec();
    double ratio = 0;
    if (!calculator.isConfirmed()
        || !MkLensRatio::adjusted(edit->text(), calculator.getRatio(), range.getDecimal(), ratio))
        return;
    QString allowed;
    if (!MkRangeCheck::inRange(edit, ratio, &allowed)) {
        QMessageBox::warning(nullptr, tr("Ratio correction"),
                             tr("The ratio %1 is outside its range (%2) and was not taken.")
                                 .arg(QString::number(ratio, 'f', 3), allowed),
                             QMessageBox::Ok);
        return;
    }
    // Written with three decimals, whatever range.getDecimal() is.
    edit->setText(QString::number(ratio, 'f', 3));
}

void MkWidgetLensSet::on_XCalculate_1Btn_clicked()
{
    calculateRatio(ui->XRatioEdit_1, tr("X Ratio Calculate"), galvoRange.getGalvoScale0());
}

void MkWidgetLensSet::on_YCalculate_1Btn_clicked()
{
    calculateRatio(ui->YRatioEdit_1, tr("Y Ratio Calculate"), galvoRange.getGalvoScale1());
}

void MkWidgetLensSet::copyLensFile(const QString &buttonText, int mode)
{
    // Modal and local, so the dialog ends with this call.
    MkWidgetLensFile dialog;
    dialog.setCopyMode(buttonText, mode);
    dialog.exec();
}

void MkWidgetLensSet::on_ImportFileBtn_clicked()
{
    copyLensFile(tr("Import"), MkWidgetLensFile::Import);
}

void MkWidgetLensSet::on_ExportFileBtn_clicked()
{
    copyLensFile(tr("Export"), MkWidgetLensFile::Export);
}

void MkWidgetLensSet::on_Enable_clicked(bool checked)
{
    if (MkAbstractMarkDevice *device = markDevice())
        device->lensCorrection = checked;
}

void MkWidgetLensSet::on_LensWideEdit_editingFinished()
{
}

void MkWidgetLensSet::changeEvent(QEvent *event)
{
    // Language changes are not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        wordTestStatus();
    } else {
        // A new font changes the line spacing, so the room for the reason is computed again.
        if (event->type() == QEvent::FontChange)
            keepStatusRoom();
        QWidget::changeEvent(event);
    }
}
