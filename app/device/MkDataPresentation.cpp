/*
 * Builds the presentation layer on the session and logs the controller link's address and port.
 */
#include "MkDataPresentation.h"

#include "MkLogging.h"

MK_LOGGING_CATEGORY(MkDataPresentation)

MkDataPresentation::MkDataPresentation(QObject *parent)
    : MkSession(parent)
{
    qCDebug(lcMk) << "controller link" << getAddress() << getPort();
}

MkDataPresentation::~MkDataPresentation() = default;
