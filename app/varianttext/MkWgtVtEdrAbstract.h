#ifndef MKWGTVTEDRABSTRACT_H
#define MKWGTVTEDRABSTRACT_H

#include <QWidget>

class MkAbstractDataSource;

// An editor page of the variable-text dialog: bound to one source, it writes
// the operator's entries into it and says why an entry is refused. A page
// never owns the source it is bound to.
class MkWgtVtEdrAbstract : public QWidget
{
    Q_OBJECT

public:
    explicit MkWgtVtEdrAbstract(QWidget *parent = nullptr);
    ~MkWgtVtEdrAbstract() override;

    // Binds the page to the source and fills the page from it.
    virtual void setSource(MkAbstractDataSource *source);
    // Writes what the page has not yet written; false with errorString set
    // when the entries are refused.
    virtual bool apply();
    virtual QString errorString() const;
    virtual void setErrorString(const QString &error);

    // Drops every reference the page holds to a source that is about to be
    // deleted, so that nothing on the page points at it afterwards.
    virtual void forgetSource(MkAbstractDataSource *source);

protected:
    MkAbstractDataSource *source() const { return boundSource; }

private:
    MkAbstractDataSource *boundSource = nullptr;
    QString error;
};

#endif // MKWGTVTEDRABSTRACT_H
