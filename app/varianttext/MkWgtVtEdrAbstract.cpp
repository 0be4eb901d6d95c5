/*
 * Default behaviour shared by the editor pages: binding only stores the pointer, apply accepts
 * everything, and the error text stays as it was last set.
 */
#include "MkWgtVtEdrAbstract.h"

#include "MkLogging.h"

MK_LOGGING_CATEGORY(MkWgtVtEdrAbstract)

MkWgtVtEdrAbstract::MkWgtVtEdrAbstract(QWidget *parent)
    : QWidget(parent)
{
}

MkWgtVtEdrAbstract::~MkWgtVtEdrAbstract() = default;

void MkWgtVtEdrAbstract::setSource(MkAbstractDataSource *source)
{
    boundSource = source;
}

bool MkWgtVtEdrAbstract::apply()
{
    return true;
}

QString MkWgtVtEdrAbstract::errorString() const
{
    return error;
}

void MkWgtVtEdrAbstract::setErrorString(const QString &text)
{
    error = text;
}

void MkWgtVtEdrAbstract::forgetSource(MkAbstractDataSource *source)
{
    // A null source, or any source other than the bound one, leaves the binding as it is.
    if (source && boundSource == source)
        boundSource = nullptr;
}
