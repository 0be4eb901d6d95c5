/*
 * Holds the notices posted from anywhere in the one shared instance until the main window takes
 * them. post and postToRead each store the text writer unless the same wording is already waiting,
 * log the wording, and emit posted. take and takeToRead hand over the waiting list and leave it
 * empty, so a notice is handed over only once.
 */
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

void MkOperatorNotice::postToRead(const Text &text, const Text &system)
{
    MkOperatorNotice *notices = getInstance();
    const QString written = text();
    // Duplicates are judged by what the text writes now, in the current language, among the
    // notices still waiting to be read; the quoted system words play no part.
    const bool known = std::any_of(notices->toRead.cbegin(), notices->toRead.cend(),
                                   [&written](const Reading &reading) { return reading.text() == written; });
    if (!known)
        notices->toRead << Reading{text, system};
    const QString quoted = system ? system() : QString();
    if (quoted.isEmpty())
        qCWarning(lcMk) << "notice:" << written;
    else
        qCWarning(lcMk) << "notice:" << written << quoted;
    emit notices->posted();
}

bool MkOperatorNotice::contains(const QList<Text> &notices, const QString &text)
{
    // Each stored writer is called to compare, so a notice whose wording depends on the language
    // matches only text written in the same language.
    return std::any_of(notices.cbegin(), notices.cend(), [&text](const Text &notice) { return notice() == text; });
}

QList<MkOperatorNotice::Text> MkOperatorNotice::take()
{
    QList<Text> taken;
    taken.swap(pending);
    return taken;
}

QList<MkOperatorNotice::Reading> MkOperatorNotice::takeToRead()
{
    QList<Reading> taken;
    taken.swap(toRead);
    return taken;
}
