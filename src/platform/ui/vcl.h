#pragma once
// The whole form layer in one include.
#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/control.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/form.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/types.h"
#include "platform/ui/canvas.h"
