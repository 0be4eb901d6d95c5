#include "MkOperatorNotice.h"

#include "MkLogging.h"

#include <algorithm>

MK_LOGGING_CATEGORY(MkOperatorNotice)

void MkOperatorNotice::post(const Text &text)
{
    MkOperatorNotice *notices = getInstance();
    const QString written = text();
    // The same notice twice before it was shown is shown once.
    const bool known = std::any_of(notices->pending.cbegin(), notices->pending.cend(),
                                   [&written](const Text &pending) { return pending() == written; });
    if (!known)
        notices->pending << text;
    qCWarning(lcMk) << "notice:" << written;
    emit notices->posted();
}

QList<MkOperatorNotice::Text> MkOperatorNotice::take()
{
    QList<Text> taken;
    taken.swap(pending);
    return taken;
}
