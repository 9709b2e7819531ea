#pragma once
// The two static dispatch tables.
#include "protocol/dispatch.h"

const DispatchTable& YchtDispatchTable();
const DispatchTable& YmsgDispatchTable();
