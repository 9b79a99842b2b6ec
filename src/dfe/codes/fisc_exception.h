#pragma once
// Kept for older includes: EFiscException and EConvertError are defined once,
// in dfe/base/exception.h.
#include "dfe/base/exception.h"
