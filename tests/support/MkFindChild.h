#ifndef MKFINDCHILD_H
#define MKFINDCHILD_H

#include <QObject>
#include <QString>

#include <cstdlib>

// The child of that object name, or the test program stops: a renamed
// widget in a form must not turn a check into one that passes on nothing.
//     auto *ok = mkFindChild<QPushButton>(dialog, "btnOk");
template <typename T>
T *mkFindChild(const QObject *parent, const char *name)
{
    T *found = parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("no %s in %s", name, parent ? qPrintable(parent->objectName()) : "(none)");
    return found;
}

#endif // MKFINDCHILD_H
