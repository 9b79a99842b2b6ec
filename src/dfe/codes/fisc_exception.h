#pragma once
// The fiscal layer's exception types (EFiscException, EConvertError) live with
// the framework's exceptions; this header keeps the code tables' include short.
#include "dfe/base/exception.h"
