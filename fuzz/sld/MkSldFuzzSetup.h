#ifndef MKSLDFUZZSETUP_H
#define MKSLDFUZZSETUP_H

#include "MkRecordsOnlyScope.h"
#include "MkTestProgramItemTypes.h"

#include <QApplication>
#include <QNetworkProxy>

// A headless application with every item factory registered, as the
// program's start-up leaves it. Sources read their records only for the
// whole run: a fuzzed document must not open the machine's terminals, ports
// or files.
inline QApplication *mkSldFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_sld";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    auto *app = new QApplication(argc, argv);
    // Sources that reach devices must never leave this machine while fuzzing.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), 9));
    static MkRecordsOnlyScope recordsOnly;
    registerProgramItemTypes();
    return app;
}

#endif // MKSLDFUZZSETUP_H
