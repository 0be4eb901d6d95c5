/*
 * Lists the sources of one variable text and edits them through a stack of pages in
 * srcEditStackedWidget. A source made by a left button is held in pendingSource and bound to its
 * page. It joins the text only when "ok" applies that page; "cancel" or choosing another kind
 * frees it through dropPending. An existing source is edited in place after its stream entry is
 * saved, so a refused apply can swap in a copy loaded from that entry. rowOrigins is changed in
 * step with every add, move and remove, so origins() maps each row back to where it started.
 */
#include "MkWidgetVariantText.h"
#include "ui_MkWidgetVariantText.h"

#include "MkDateSource.h"
#include "MkExcelSource.h"
#include "MkIOSource.h"
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkLogging.h"
#include "MkPanelScreen.h"
#include "MkSerialNumberSource.h"
#include "MkSerialPortSource.h"
#include "MkShiftsSource.h"
#include "MkStringSource.h"
#include "MkTcpSource.h"
#include "MkTimeSource.h"
#include "MkTxtSource.h"
#include "MkUdpSource.h"
#include "MkVariantText.h"
#include "MkWgtVtClassify.h"
#include "MkWgtVtDate.h"
#include "MkWgtVtEdrFixedText.h"
#include "MkWgtVtEdrSerialNumber.h"
#include "MkWgtVtFile.h"
#include "MkWgtVtInput.h"
#include "MkWgtVtSerialPort.h"
#include "MkWgtVtTcp.h"
#include "MkWgtVtTime.h"
#include "MkWgtVtUdp.h"

#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringListModel>

MK_LOGGING_CATEGORY(MkWidgetVariantText)

namespace {
// The page that edits an existing source of that type; -1 for a line break.
int pageOfType(const QString &type)
{
    // The numbers are positions in srcEditStackedWidget, in the order the constructor adds the
    // pages. TcpClient and TcpServer share the TCP page, and Txt and Excel share the file page;
    // for example "Excel" gives 8.
    static const QHash<QString, int> pages{
        {QStringLiteral("Text"), 0},      {QStringLiteral("SerialNumber"), 1}, {QStringLiteral("Date"), 2},
        {QStringLiteral("Time"), 3},      {QStringLiteral("Shifts"), 4},       {QStringLiteral("TcpClient"), 5},
        {QStringLiteral("TcpServer"), 5}, {QStringLiteral("Udp"), 6},          {QStringLiteral("SerialPort"), 7},
        {QStringLiteral("Txt"), 8},       {QStringLiteral("Excel"), 8},        {QStringLiteral("Input"), 9}};
    // Any type not listed, "Line" among them, gives -1, and on_btnEdit_clicked then does nothing.
    return pages.value(type, -1);
}

// The kinds a list row begins with, by their type names.
const char *const kindNames[] = {
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "Text"),         QT_TRANSLATE_NOOP("MkWidgetVariantText", "Line"),
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "SerialNumber"), QT_TRANSLATE_NOOP("MkWidgetVariantText", "Date"),
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "Time"),         QT_TRANSLATE_NOOP("MkWidgetVariantText", "Shifts"),
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "Txt"),          QT_TRANSLATE_NOOP("MkWidgetVariantText", "Excel"),
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "Input"),        QT_TRANSLATE_NOOP("MkWidgetVariantText", "SerialPort"),
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "Tcp"),          QT_TRANSLATE_NOOP("MkWidgetVariantText", "TcpClient"),
    QT_TRANSLATE_NOOP("MkWidgetVariantText", "TcpServer"),    QT_TRANSLATE_NOOP("MkWidgetVariantText", "Udp")};

// The names the text lists, each serial number at the number its next mark
// takes: the list is rebuilt when the text is edited, and marks count on
// since. Asked of a copy, so that listing changes nothing of the text. A
// device is named as its source names it now, as a list stored by an
// older version may name it otherwise.
QStringList namesAsTheyStand(const MkVariantText &text)
{
    // Names and sources are both indexed by row, so the loop stops at the shorter of the two.
    QStringList names = text.getSourceNameList();
    for (int i = 0; i < names.size() && i < text.count(); ++i) {
        MkAbstractDataSource *source = text.getSource(i);
        const QString type = source->getType();
        // Only names stored as "type:rule" are rebuilt; any other name is kept exactly as stored.
        if (!names.at(i).startsWith(type + QLatin1Char(':')))
            continue;
        // Other kinds of source keep their stored name even when it has the "type:" prefix.
        if (const auto *serial = dynamic_cast<const MkSerialNumberSource *>(source)) {
            MkSerialNumberSource copy(*serial);
            names[i] = type + QLatin1Char(':') + copy.getRule();
        } else if (dynamic_cast<MkIOSource *>(source)) {
            names[i] = type + QLatin1Char(':') + source->getRule();
        }
    }
    return names;
}
} // namespace

// The two models belong to the dialog and the destructor frees them. fixedTextPage and filePage
// are kept apart from the other pages because on_btnAddSrc_clicked and on_btnFile_clicked call
// methods only they have.
MkWidgetVariantText::MkWidgetVariantText(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetVariantText)
    , listModel(new QStringListModel)
    , selectionModel(new QItemSelectionModel(listModel))
    , fixedTextPage(new MkWgtVtEdrFixedText)
    , filePage(new MkWgtVtFile)
{
    ui->setupUi(this);
    // The order of this list fixes each page's index in the stacked widget, which InnerPage and
    // pageOfType both rely on.
    const QList<QPair<MkWgtVtEdrAbstract *, QString>> pages{
        {fixedTextPage, QStringLiteral("FixedTextPage")},
        {new MkWgtVtEdrSerialNumber, QStringLiteral("SerialNumberPage")},
        {new MkWgtVtDate, QStringLiteral("DatePage")},
        {new MkWgtVtTime, QStringLiteral("TimePage")},
        {new MkWgtVtClassify, QStringLiteral("ClassPage")},
        {new MkWgtVtTcp, QStringLiteral("TcpPage")},
        {new MkWgtVtUdp, QStringLiteral("UdpPage")},
        {new MkWgtVtSerialPort, QStringLiteral("SerialPortPage")},
        {filePage, QStringLiteral("FilePage")},
        {new MkWgtVtInput, QStringLiteral("InputPage")}};
    for (const auto &entry : pages) {
        entry.first->setObjectName(entry.second);
        ui->srcEditStackedWidget->addWidget(entry.first);
    }
    // A page larger than the screen scrolls.
    MkPanelScreen::sizeToCurrentPage(ui->srcEditStackedWidget);
    // The result label starts empty.
    ui->srcResultLabel->setText(QString());

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(selectionModel, &QItemSelectionModel::currentChanged, this, &MkWidgetVariantText::slotCurrentRowChanged);
    // "ok" and "cancel" are enabled only while a page is open, by prepareNewSource or
    // on_btnEdit_clicked.
    ui->btnAddSrc->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    ui->listView->setModel(listModel);
    ui->listView->setSelectionModel(selectionModel);
    ui->btnSerialPort->hide();
    qApp->installEventFilter(this);
}

MkWidgetVariantText::~MkWidgetVariantText()
{
    // This runs before the pages are destroyed, so forgetSource can still reach every page before
    // the pending source is freed.
    dropPending();
    // The selection model is freed before the list model it was built on.
    delete selectionModel;
    delete listModel;
    delete ui;
}

// rowOrigins starts as 0..count-1; a text of three sources gives {0, 1, 2}, and a null text gives
// an empty vector. The list model is refilled only when the text has names.
void MkWidgetVariantText::setVariantText(MkVariantText *text)
{
    variantText = text;
    rowOrigins.clear();
    for (int row = 0; text && row < text->count(); ++row)
        rowOrigins.append(row);
    setEnabled(text != nullptr);
    if (text && !text->getSourceNameList().isEmpty())
        showList(namesAsTheyStand(*text));
}

QVector<int> MkWidgetVariantText::origins() const
{
    return rowOrigins;
}

// listedNames keeps the untranslated names, so changeEvent can render the rows again in a new
// language.
void MkWidgetVariantText::showList(const QStringList &names)
{
    listedNames = names;
    QStringList rows;
    for (const QString &name : names)
        rows << shownRow(name);
    listModel->setStringList(rows);
}

// The type is the text before the first colon, or the whole name if it has none. When it matches a
// kind, only that part is translated: "Date:yyyy" becomes tr("Date") + ":yyyy". An unknown kind is
// shown unchanged.
QString MkWidgetVariantText::shownRow(const QString &name) const
{
    const QString type = name.section(QLatin1Char(':'), 0, 0);
    for (const char *kind : kindNames) {
        if (type == QLatin1String(kind))
            return tr(kind) + name.mid(type.size());
    }
    return name;
}

// The filter is installed on the application, so returning true drops every Return or Enter press
// before the widget it was meant for gets it. All other events go on to the base class.
bool MkWidgetVariantText::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// qobject_cast gives null for a widget that is not an editing page. Callers use the result without
// a check, so each widget in the stack must be one.
MkWgtVtEdrAbstract *MkWidgetVariantText::page(int index) const
{
    return qobject_cast<MkWgtVtEdrAbstract *>(ui->srcEditStackedWidget->widget(index));
}

// Every page is told, whether or not it is the one showing the source.
void MkWidgetVariantText::forgetSource(MkAbstractDataSource *source)
{
    for (int index = 0; index < ui->srcEditStackedWidget->count(); ++index)
        page(index)->forgetSource(source);
}

// This also ends an edit in progress by clearing the saved entry and row. The pending source is
// unbound from the pages before it is deleted. Sources the file page made for itself are discarded
// by that page.
void MkWidgetVariantText::dropPending()
{
    editedEntry.clear();
    editedRow = -1;
    if (pendingSource) {
        forgetSource(pendingSource);
        delete pendingSource;
        pendingSource = nullptr;
    }
    filePage->discardCreatedSources();
}

// The text rebuilds its name list from its sources, and that list is shown directly, not passed
// through namesAsTheyStand.
void MkWidgetVariantText::refreshList()
{
    if (!variantText)
        return;
    variantText->updateSrcList();
    showList(variantText->getSourceNameList());
}

// An invalid index is ignored, and workingRow keeps its last value. With three rows, selecting row
// 2 enables Up and disables Down. Edit is disabled on a line break because no page edits one.
void MkWidgetVariantText::slotCurrentRowChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    workingRow = current.row();
    ui->btnUp->setEnabled(workingRow > 0);
    ui->btnDown->setEnabled(workingRow < listModel->rowCount() - 1);
    const MkAbstractDataSource *source = variantText ? variantText->getSource(workingRow) : nullptr;
    ui->btnEdit->setEnabled(!(source && source->getType() == QLatin1String("Line")));
}

// Any source already pending is freed first; index 1 of the outer stack is the editing view.
void MkWidgetVariantText::prepareNewSource()
{
    dropPending();
    ui->btnCancel->setEnabled(true);
    ui->btnAddSrc->setEnabled(true);
    ui->stackedWidget->setCurrentIndex(1);
}

// This takes ownership of source. While an apply is running, the new source is deleted at once and
// nothing opens.
void MkWidgetVariantText::startNewSource(InnerPage index, MkAbstractDataSource *source)
{
    if (applying) {
        delete source;
        return;
    }
    prepareNewSource();
    ui->srcEditStackedWidget->setCurrentIndex(index);
    // The source is bound to its page only after the pending state it joins has been reset.
    pendingSource = source;
    page(index)->setSource(source);
}

void MkWidgetVariantText::on_btnFixedText_clicked()
{
    startNewSource(FixedTextPage, new MkStringSource);
}

void MkWidgetVariantText::on_btnSerialNumber_clicked()
{
    startNewSource(SerialNumberPage, new MkSerialNumberSource);
}

void MkWidgetVariantText::on_btnDate_clicked()
{
    startNewSource(DatePage, new MkDateSource);
}

void MkWidgetVariantText::on_btnTime_clicked()
{
    startNewSource(TimePage, new MkTimeSource);
}

void MkWidgetVariantText::on_btnClass_clicked()
{
    startNewSource(ClassPage, new MkShiftsSource);
}

void MkWidgetVariantText::on_btnTcp_clicked()
{
    startNewSource(TcpPage, new MkTcpSource);
}

void MkWidgetVariantText::on_btnUdp_clicked()
{
    startNewSource(UdpPage, new MkUdpSource);
}

// A new serial port starts with no port name, 19200 baud, 8 data bits and 1 stop bit.
void MkWidgetVariantText::on_btnSerialPort_clicked()
{
    MkSerialPortSource::Settings settings;
    settings.portName = QString();
    settings.baudRate = 19200;
    settings.parity = 0;
    settings.dataBits = 8;
    settings.stopBits = 1;
    startNewSource(SerialPortPage, new MkSerialPortSource(settings));
}

void MkWidgetVariantText::on_btnInput_clicked()
{
    startNewSource(InputPage, new MkInputSource);
}

// No pendingSource is set here; the file page makes its own source, and on_btnAddSrc_clicked takes
// it from the page.
void MkWidgetVariantText::on_btnFile_clicked()
{
    if (applying)
        return;
    prepareNewSource();
    ui->srcEditStackedWidget->setCurrentIndex(FilePage);
    filePage->clearTxtSource();
    filePage->clearExcelSource();
    filePage->setFileTypeEnabled(true);
    filePage->clearForm();
    filePage->setIsEdit(false);
    filePage->setDialogParent(this);
}

// A line break needs no page. It is added at once, and its origin is -1 because it is new.
void MkWidgetVariantText::on_btnNewLine_clicked()
{
    if (applying || !variantText)
        return;
    variantText->addSource(new MkLineSource);
    rowOrigins.append(-1);
    refreshList();
}

// The source's stream entry is saved before any page is bound to it, so restoreEntry can go back
// to the state from before the edit.
void MkWidgetVariantText::on_btnEdit_clicked()
{
    if (applying || !variantText)
        return;
    MkAbstractDataSource *source = variantText->getSource(workingRow);
    if (!source)
        return;
    const QString type = source->getType();
    const int index = pageOfType(type);
    if (index < 0)
        return;
    dropPending();
    editedEntry = MkVariantText::saveEntry(*source);
    editedRow = workingRow;
    ui->btnAddSrc->setEnabled(true);
    ui->btnCancel->setEnabled(true);
    // Remove stays disabled during an edit, so the row being edited cannot be removed underneath
    // the page.
    ui->btnRemove->setEnabled(false);
    ui->stackedWidget->setCurrentIndex(1);
    openEntry(source, index);
}

// For the file page, file type 0 is given for Txt and 1 for every other type, and edit mode is set
// before the page is bound.
void MkWidgetVariantText::openEntry(MkAbstractDataSource *source, int index)
{
    if (index == FilePage) {
        ui->srcEditStackedWidget->setCurrentIndex(FilePage);
        filePage->setFileType(source->getType() == QLatin1String("Txt") ? 0 : 1);
        filePage->setIsEdit(true);
        filePage->setDialogParent(this);
        filePage->setSource(source);
        return;
    }
    page(index)->setSource(source);
    ui->srcEditStackedWidget->setCurrentIndex(index);
}

// A copy is loaded from the saved entry and put in place at editedRow. The source that
// replaceSource hands back is unbound and deleted. If loading fails, the text keeps the source as
// the refused apply left it; if the swap fails, the copy is freed.
void MkWidgetVariantText::restoreEntry()
{
    if (!variantText || editedRow < 0 || editedEntry.isEmpty())
        return;
    MkAbstractDataSource *restored = MkVariantText::loadEntry(editedEntry);
    if (!restored) {
        qCWarning(lcMk) << "the entry could not be put back as it was";
        return;
    }
    MkAbstractDataSource *edited = variantText->replaceSource(editedRow, restored);
    if (!edited) {
        delete restored;
        return;
    }
    forgetSource(edited);
    delete edited;
    // The page is bound again to the restored copy, so it shows the values from before the edit.
    openEntry(restored, pageOfType(restored->getType()));
    refreshList();
}

// The text moves first, and the origins swap only for a row in range. Starting at row 2, entries 2
// and 1 are swapped and row 1 becomes current; currentChanged then updates workingRow.
void MkWidgetVariantText::on_btnUp_clicked()
{
    if (applying || !variantText)
        return;
    variantText->upMove(workingRow);
    if (workingRow > 0 && workingRow < rowOrigins.size())
        rowOrigins.swapItemsAt(workingRow, workingRow - 1);
    refreshList();
    selectionModel->setCurrentIndex(listModel->index(workingRow - 1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Current);
}

void MkWidgetVariantText::on_btnDown_clicked()
{
    if (applying || !variantText)
        return;
    variantText->downMove(workingRow);
    if (workingRow >= 0 && workingRow < rowOrigins.size() - 1)
        rowOrigins.swapItemsAt(workingRow, workingRow + 1);
    refreshList();
    selectionModel->setCurrentIndex(listModel->index(workingRow + 1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Current);
}

// The pages drop the source before the text removes it. The matching origin is removed too, so the
// rows below stay paired.
void MkWidgetVariantText::on_btnRemove_clicked()
{
    if (applying || !variantText || workingRow >= listModel->rowCount())
        return;
    forgetSource(variantText->getSource(workingRow));
    variantText->removeSource(workingRow);
    if (workingRow >= 0 && workingRow < rowOrigins.size())
        rowOrigins.removeAt(workingRow);
    refreshList();
}

void MkWidgetVariantText::on_btnAddSrc_clicked()
{
    if (applying)
        return;
    const int index = ui->srcEditStackedWidget->currentIndex();
    MkWgtVtEdrAbstract *shown = page(index);
    // The flag blocks every button while apply runs, in case the page waits in the event loop.
    applying = true;
    const bool applied = shown->apply();
    if (!applied) {
        // The error text is read before restoreEntry binds the page again.
        const QString error = shown->errorString();
        // Nothing of a refused edit stays in an existing entry.
        restoreEntry();
        applying = false;
        QMessageBox::information(nullptr, tr("Setting"), error, QMessageBox::Ok);
        return;
    }
    applying = false;
    editedEntry.clear();
    editedRow = -1;
    // A new file source is the one the file page created. When an existing entry was edited,
    // pendingSource stays null, so nothing is added and the list is only refreshed.
    if (index == FilePage && !filePage->getIsEdit()) {
        if (filePage->getFileType() != 0)
            pendingSource = filePage->getExcelSource();
        else
            pendingSource = filePage->getTxtSource();
    }
    if (index == FixedTextPage)
        fixedTextPage->commitText();
    if (pendingSource) {
        if (variantText) {
            variantText->addSource(pendingSource);
            rowOrigins.append(-1);
        } else
            delete pendingSource;
        pendingSource = nullptr;
        if (index == FilePage) {
            filePage->clearTxtSource();
            filePage->clearExcelSource();
        }
    }
    refreshList();
    ui->stackedWidget->setCurrentIndex(0);
    ui->btnAddSrc->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    ui->btnRemove->setEnabled(true);
}

// The new source and the file page's own sources are freed, and the dialog goes back to the list.
void MkWidgetVariantText::on_btnCancel_clicked()
{
    if (applying)
        return;
    ui->btnRemove->setEnabled(true);
    dropPending();
    ui->stackedWidget->setCurrentIndex(0);
    ui->btnCancel->setEnabled(false);
    ui->btnAddSrc->setEnabled(false);
}

void MkWidgetVariantText::on_btnClose_clicked()
{
    // The dialog cannot close while an apply is running.
    if (applying)
        return;
    close();
}

void MkWidgetVariantText::changeEvent(QEvent *event)
{
    // The rows are set one by one with setData instead of setStringList, which keeps the current
    // row. Returning here skips the base handler.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The rows stay where they are, the current one too.
        for (int row = 0; row < listedNames.size() && row < listModel->rowCount(); ++row)
            listModel->setData(listModel->index(row), shownRow(listedNames.at(row)));
        return;
    }
    QDialog::changeEvent(event);
}
