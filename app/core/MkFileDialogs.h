#ifndef MKFILEDIALOGS_H
#define MKFILEDIALOGS_H

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The program's file choosers, reached from every page. The pages sit below
// the shell that holds the file manager, so the shell installs its dialogs
// here at start-up; until then (and in tests that install nothing) every
// chooser answers as if cancelled. Each returns the chosen path, empty when
// cancelled.
//     MkFileDialogs::Choosers choosers;
//     choosers.openMarkFile = &MkWidgetFileManager::getOpenMarkFileName;
//     MkFileDialogs::install(choosers);
class MkFileDialogs
{
public:
    struct Choosers
    {
        std::function<QString(const QStringList &nameFilters, QWidget *parent)> openFile;
        std::function<QString(QWidget *parent)> openMarkFile;
        std::function<QString(QWidget *parent)> saveFile;
        // documentFile: the open document's own file, which a save may
        // replace unasked.
        std::function<QString(QWidget *parent, const QString &documentFile)> saveAsFile;
        std::function<QString(QWidget *parent)> fileManager;
        std::function<void(QWidget *parent)> importFont;
    };

    // Replaces every chooser; a member left empty answers "" (does nothing).
    static void install(const Choosers &choosers);
    static Choosers installed();

    static QString getOpenFileName(const QStringList &nameFilters, QWidget *parent = nullptr);
    static QString getOpenMarkFileName(QWidget *parent = nullptr);
    static QString getSaveFileName(QWidget *parent = nullptr);
    static QString getSaveAsFileName(QWidget *parent = nullptr, const QString &documentFile = QString());
    static QString getFileManagerFileName(QWidget *parent = nullptr);
    static void getImportFontFileName(QWidget *parent = nullptr);

private:
    MkFileDialogs() = delete;
};

#endif // MKFILEDIALOGS_H
