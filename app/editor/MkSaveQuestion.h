#ifndef MKSAVEQUESTION_H
#define MKSAVEQUESTION_H

#include <QString>

// The question asked before a document with changes not yet saved would be
// gone (closing, New, Open): a frameless warning with the buttons save,
// discard and Cancel, in that order; an empty save text offers no save (the
// login may not save). Closing the box counts as Cancel: the document
// stays.
//     switch (MkSaveQuestion::ask(tr("save file"), tr("Save"), tr("Not save"), tr("Cancel"))) { ... }
class MkSaveQuestion
{
public:
    enum Answer { Save, Discard, Cancel };

    static Answer ask(const QString &text, const QString &save, const QString &discard, const QString &cancel);

private:
    MkSaveQuestion() = delete;
};

#endif // MKSAVEQUESTION_H
