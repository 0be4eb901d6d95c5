/*
 * Keeps one set of choosers in a function-local static and forwards each get call to the matching
 * member, answering an empty path when that member is empty. install copies over the whole set, so
 * a later install drops any chooser an earlier one set.
 */
#include "MkFileDialogs.h"

namespace {
// Built on first use, so calls made before any install find every member empty.
MkFileDialogs::Choosers &choosers()
{
    static MkFileDialogs::Choosers installed;
    return installed;
}

// Shared by the four choosers that take only the parent; the two with extra arguments test and
// call their member directly.
QString ask(const std::function<QString(QWidget *)> &chooser, QWidget *parent)
{
    return chooser ? chooser(parent) : QString();
}
} // namespace

void MkFileDialogs::install(const Choosers &value)
{
    choosers() = value;
}

MkFileDialogs::Choosers MkFileDialogs::installed()
{
    return choosers();
}

QString MkFileDialogs::getOpenFileName(const QStringList &nameFilters, QWidget *parent)
{
    const auto &chooser = choosers().openFile;
    return chooser ? chooser(nameFilters, parent) : QString();
}

QString MkFileDialogs::getOpenMarkFileName(QWidget *parent)
{
    return ask(choosers().openMarkFile, parent);
}

QString MkFileDialogs::getSaveFileName(QWidget *parent)
{
    return ask(choosers().saveFile, parent);
}

QString MkFileDialogs::getSaveAsFileName(QWidget *parent, const QString &documentFile)
{
    const auto &chooser = choosers().saveAsFile;
    return chooser ? chooser(parent, documentFile) : QString();
}

QString MkFileDialogs::getFileManagerFileName(QWidget *parent)
{
    return ask(choosers().fileManager, parent);
}

// No path comes back; whatever happens to the chosen font happens inside the installed chooser.
void MkFileDialogs::getImportFontFileName(QWidget *parent)
{
    if (choosers().importFont)
        choosers().importFont(parent);
}
