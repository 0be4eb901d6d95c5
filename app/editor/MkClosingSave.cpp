#include "MkClosingSave.h"

#include "MkJobStore.h"
#include "MkLogging.h"
#include "MkSaveQuestion.h"
#include "MkSettingsManager.h"
#include "MkWidgetEditor.h"

#include <QApplication>
#include <QDialog>

MK_LOGGING_CATEGORY(MkClosingSave)

MkClosingSave::MkClosingSave(MkWidgetEditor *editor, MkJobStore *store, std::function<bool()> markPageHoldsJob,
                             std::function<void()> endJobNotSent, QObject *parent)
    : QObject(parent)
    , editor(editor)
    , store(store)
    , markPageHoldsJob(std::move(markPageHoldsJob))
    , endJobNotSent(std::move(endJobNotSent))
{
}

MkClosingSave::Outcome MkClosingSave::begin(bool terminating)
{
    if (underWay) {
        if (terminating)
            terminate();
        return Later;
    }
    underWay = true;
    this->terminating = terminating;
    beginning = true;
    if (terminating)
        terminateNow();
    else
        decide();
    beginning = false;
    if (underWay)
        return Later;
    return closes ? Close : Stay;
}

void MkClosingSave::terminate()
{
    if (!underWay || terminating)
        return;
    terminating = true;
    // What closing asks goes as Cancel (the file dialog for a name too, and
    // whatever it asks in turn): SIGTERM's way follows it.
    if (!asking)
        return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

bool MkClosingSave::isUnderWay() const
{
    return underWay;
}

bool MkClosingSave::ask(const std::function<void()> &question)
{
    asking = true;
    question();
    asking = false;
    return !terminating;
}

void MkClosingSave::decide()
{
    // Without Save File nothing is written: changes are given up only when
    // the operator says so.
    if (!MkJobStore::mayStoreEdits()) {
        if (documentChanged()) {
            MkSaveQuestion::Answer answer = MkSaveQuestion::Cancel;
            if (!ask([&answer] {
                    answer = MkSaveQuestion::ask(
                        tr("This account may not save the document: its changes will be lost. Close without saving?"),
                        QString(), tr("Don't save"), tr("Cancel"));
                }))
                return terminateNow();
            if (answer != MkSaveQuestion::Discard)
                return end(false);
        }
        return storeCounts();
    }
    const bool askFirst = MkSettingsManager::getInstance()->getSystemParam()->isAskSaveOnClose();
    const bool holdsItems = !editor->isEmpty() || markPageHoldsJob();
    const bool untitled = editor->currentFilePath().isEmpty();
    // Unasked, a document with a file name is saved as after every mark; an
    // untitled one with items would be gone, so it is asked about.
    if (!askFirst && !untitled) {
        endJobNotSent();
        return save(editor->saveTarget());
    }
    if (!holdsItems)
        return storeCounts();
    MkSaveQuestion::Answer answer = MkSaveQuestion::Cancel;
    if (!ask([&answer] { answer = MkSaveQuestion::ask(tr("save file"), tr("Save"), tr("Not save"), tr("Cancel")); }))
        return terminateNow();
    switch (answer) {
    case MkSaveQuestion::Save: {
        QString target;
        if (!ask([this, &target] { target = editor->saveTarget(); }))
            return terminateNow();
        // No name chosen: nothing is saved, and the program stays.
        if (target.isEmpty())
            return end(false);
        endJobNotSent();
        return save(target);
    }
    case MkSaveQuestion::Discard:
        return storeCounts();
    case MkSaveQuestion::Cancel:
        break;
    }
    end(false);
}

void MkClosingSave::terminateNow()
{
    endJobNotSent();
    // Nobody to ask: a document the login may not save stays unwritten but
    // for where its counting sources stand.
    if (MkJobStore::mayStoreEdits()) {
        save(QString());
        return;
    }
    if (documentChanged())
        qCWarning(lcMk) << "terminated: the document's changes are not saved, the login may not save files";
    store->storeCountsAtClosing([this] { end(true); });
}

void MkClosingSave::save(const QString &target)
{
    store->saveAtClosing(target, [this](const MkJobFile::Problem &problem) { saved(problem); });
}

void MkClosingSave::saved(const MkJobFile::Problem &problem)
{
    if (!problem)
        return end(true);
    const QString reason = problem.reason.isEmpty() ? problem.text() : problem.reason;
    qCWarning(lcMk) << "closing: the job was not saved:" << reason;
    if (!terminating && ask([this, reason] { editor->tellNotSaved(reason); }))
        return end(false);
    // SIGTERM cannot ask: what the file takes of the counts is stored, and
    // the next start tells the rest.
    store->closingSaveFailed(problem, [this] { end(true); });
}

void MkClosingSave::storeCounts()
{
    endJobNotSent();
    store->storeCountsAtClosing([this] { end(true); });
}

void MkClosingSave::end(bool close)
{
    underWay = false;
    closes = close;
    if (!beginning)
        emit finished(close);
}

bool MkClosingSave::documentChanged() const
{
    // Items on the mark page are the document's too.
    return editor->hasUnsavedChanges() || (editor->currentFilePath().isEmpty() && markPageHoldsJob());
}
