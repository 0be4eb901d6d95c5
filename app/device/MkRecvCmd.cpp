/*
 * The default accepts takes any data, so a handler without its own check lets every reply of its
 * command through as whole.
 */
#include "MkRecvCmd.h"

MkRecvCmd::~MkRecvCmd() = default;

bool MkRecvCmd::accepts(const QByteArray &) const
{
    return true;
}
