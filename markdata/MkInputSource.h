#ifndef MKINPUTSOURCE_H
#define MKINPUTSOURCE_H

#include "MkAbstractDataSource.h"

#include <functional>

// Asks the operator for the text at each mark. The preview shows the last
// answer, or the tip before the first one.
class MKMARKDATAMANAGER_EXPORT MkInputSource : public MkAbstractDataSource
{
public:
    // Shows the prompt with the tip as title and label and returns the answer
    // (empty when cancelled).
    using Prompt = std::function<QString(const QString &tip)>;

    MkInputSource();
    MkInputSource(const MkInputSource &other) = default;
    MkInputSource &operator=(const MkInputSource &other) = default;
    ~MkInputSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    // Blocks in a modal prompt until the operator answers.
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    const QString &getRule() override;

    QString getTip() const;
    void setTip(const QString &tip);

    // Replaces the modal dialog for every input source (tests, scripted runs);
    // an empty function restores the dialog.
    static void setPrompt(const Prompt &prompt);

private:
    QString m_tip;
};

#endif // MKINPUTSOURCE_H
