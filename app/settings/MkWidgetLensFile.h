#ifndef MKWIDGETLENSFILE_H
#define MKWIDGETLENSFILE_H

#include <QDialog>

class QFileSystemModel;
class QListView;
class QModelIndex;

namespace Ui {
class MkWidgetLensFile;
}

// Copies one lens-correction file (*.ctf) between the program folder
// ("Computer") and a folder under the home folder ("Disk drive"): in export
// mode from the computer side to the folder selected on the disk side, in
// import mode the other way. A copy replaces the destination only when
// every byte was written.
class MkWidgetLensFile : public QDialog
{
    Q_OBJECT

public:
    enum CopyMode {
        Export = 0,
        Import = 1
    };

    explicit MkWidgetLensFile(QWidget *parent = nullptr);
    ~MkWidgetLensFile() override;

    // The copy button shows buttonText; mode is Export or Import.
    void setCopyMode(const QString &buttonText, int mode);

private slots:
    void on_CancelBtn_clicked();
    void on_BackBtn1_clicked();
    void on_BackBtn2_clicked();
    void on_itemClicked1(const QModelIndex &index);
    void on_itemClicked2(const QModelIndex &index);
    void on_BtnName_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    QString selectedComputerPath();
    QString selectedDiskPath();
    // The path selected in a list; a file selected on the side the current
    // mode copies from also becomes fileName.
    QString selectedPath(const QListView *view, const QFileSystemModel *model, int sourceMode);
    void copyFile(const QString &destination, const QString &source);
    // Whether the file reads as a correction table; else why not.
    static bool isLensTable(const QString &path, QString *reason);
    static void showParentFolder(QListView *view, const QFileSystemModel *model);
    static void enterFolder(QListView *view, const QFileSystemModel *model, const QModelIndex &index);

    Ui::MkWidgetLensFile *ui;
    QFileSystemModel *computerModel;
    QFileSystemModel *diskModel;
    int copyMode;
    QString fileName;
};

#endif // MKWIDGETLENSFILE_H
