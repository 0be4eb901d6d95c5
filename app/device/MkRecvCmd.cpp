#include "MkRecvCmd.h"

MkRecvCmd::~MkRecvCmd() = default;
