// Page and dialog tests draw in the interface font the program uses, from
// the moment their application object exists.
#include "MkInterfaceFont.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {
void installInterfaceFont()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        MkInterfaceFont::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installInterfaceFont)
