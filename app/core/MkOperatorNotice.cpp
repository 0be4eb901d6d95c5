#include "MkOperatorNotice.h"

#include "MkLogging.h"

MK_LOGGING_CATEGORY(MkOperatorNotice)

void MkOperatorNotice::post(const QString &text)
{
    MkOperatorNotice *notices = getInstance();
    // The same notice twice before it was shown is shown once.
    if (!notices->pending.contains(text))
        notices->pending << text;
    qCWarning(lcMk) << "notice:" << text;
    emit notices->posted();
}

QStringList MkOperatorNotice::take()
{
    QStringList taken;
    taken.swap(pending);
    return taken;
}
