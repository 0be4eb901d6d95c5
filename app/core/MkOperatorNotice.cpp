#include "MkOperatorNotice.h"

#include "MkLogging.h"

#include <algorithm>

MK_LOGGING_CATEGORY(MkOperatorNotice)

void MkOperatorNotice::post(const Text &text)
{
    MkOperatorNotice *notices = getInstance();
    const QString written = text();
    // The same notice twice before it was shown is shown once.
    if (!contains(notices->pending, written))
        notices->pending << text;
    qCWarning(lcMk) << "notice:" << written;
    emit notices->posted();
}

bool MkOperatorNotice::contains(const QList<Text> &notices, const QString &text)
{
    return std::any_of(notices.cbegin(), notices.cend(), [&text](const Text &notice) { return notice() == text; });
}

QList<MkOperatorNotice::Text> MkOperatorNotice::take()
{
    QList<Text> taken;
    taken.swap(pending);
    return taken;
}
