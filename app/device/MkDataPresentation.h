#ifndef MKDATAPRESENTATION_H
#define MKDATAPRESENTATION_H

#include "MkSession.h"

// The presentation layer of the controller link; it adds nothing to the session.
class MkDataPresentation : public MkSession
{
    Q_OBJECT

public:
    explicit MkDataPresentation(QObject *parent = nullptr);
    ~MkDataPresentation() override;
};

#endif // MKDATAPRESENTATION_H
