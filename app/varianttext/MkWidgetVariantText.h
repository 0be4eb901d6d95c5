#ifndef MKWIDGETVARIANTTEXT_H
#define MKWIDGETVARIANTTEXT_H

#include <QDialog>
#include <QVector>

class MkAbstractDataSource;
class MkVariantText;
class MkWgtVtEdrAbstract;
class MkWgtVtEdrFixedText;
class MkWgtVtFile;
class QItemSelectionModel;
class QModelIndex;
class QStringListModel;

namespace Ui {
class MkWidgetVariantText;
}

// Composes the variable text of one text item: its sources in order, each
// added, edited, moved or removed in place. The left buttons make a new
// source and open its page; "ok" confirms the page shown, "cancel" drops a
// new source. An existing source is edited in place; when "ok" refuses the
// edit, the entry is put back as it was before the edit. While the dialog
// exists, Return and Enter do nothing anywhere in the program.
class MkWidgetVariantText : public QDialog
{
    Q_OBJECT

public:
    explicit MkWidgetVariantText(QWidget *parent = nullptr);
    ~MkWidgetVariantText() override;

    // The text to edit, not owned; null disables the dialog.
    void setVariantText(MkVariantText *text);
    // For each source of the text, the row it had when the dialog was given
    // the text; -1 for a source added since.
    QVector<int> origins() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sigClose();

private slots:
    void on_btnFixedText_clicked();
    void on_btnSerialNumber_clicked();
    void on_btnDate_clicked();
    void on_btnTime_clicked();
    void on_btnClass_clicked();
    void on_btnTcp_clicked();
    void on_btnUdp_clicked();
    void on_btnSerialPort_clicked();
    void on_btnFile_clicked();
    void on_btnNewLine_clicked();
    void on_btnEdit_clicked();
    void on_btnUp_clicked();
    void on_btnDown_clicked();
    void on_btnRemove_clicked();
    void on_btnAddSrc_clicked();
    void on_btnCancel_clicked();
    void on_btnClose_clicked();
    void on_btnInput_clicked();
    void slotCurrentRowChanged(const QModelIndex &current);

protected:
    void changeEvent(QEvent *event) override;

private:
    enum InnerPage {
        FixedTextPage = 0,
        SerialNumberPage = 1,
        DatePage = 2,
        TimePage = 3,
        ClassPage = 4,
        TcpPage = 5,
        UdpPage = 6,
        SerialPortPage = 7,
        FilePage = 8,
        InputPage = 9
    };

    void prepareNewSource();
    // Opens the page on a new source, which the dialog holds until "ok".
    void startNewSource(InnerPage page, MkAbstractDataSource *source);
    // Frees the new source not yet confirmed, and the file page's own.
    void dropPending();
    // Unbinds every page from a source about to be deleted.
    void forgetSource(MkAbstractDataSource *source);
    // Binds the page of an existing entry's type to it.
    void openEntry(MkAbstractDataSource *source, int index);
    // Puts the edited entry back as it was when "Edit" opened it.
    void restoreEntry();
    void refreshList();
    // The list shows the text's source-name list, each kind in the
    // interface's language.
    void showList(const QStringList &names);
    QString shownRow(const QString &name) const;
    MkWgtVtEdrAbstract *page(int index) const;

    Ui::MkWidgetVariantText *ui;
    MkVariantText *variantText = nullptr;
    QStringListModel *listModel;
    QStringList listedNames;
    QVector<int> rowOrigins;
    QItemSelectionModel *selectionModel;
    int workingRow = 0;
    MkAbstractDataSource *pendingSource = nullptr;
    // The entry "Edit" opened, as it was then (its stream entry), and its row.
    QByteArray editedEntry;
    int editedRow = -1;
    MkWgtVtEdrFixedText *fixedTextPage;
    MkWgtVtFile *filePage;
    // Set while a page's apply runs (a device may wait in the event loop):
    // the buttons do nothing meanwhile.
    bool applying = false;
};

#endif // MKWIDGETVARIANTTEXT_H
