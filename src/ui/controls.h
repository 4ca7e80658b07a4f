#pragma once
// Our small control layer over Qt Widgets, one file per job in controls/:
//
//   dispatch        how event handlers run, nest and report their errors
//   forms           forms, the components they own, data-bound views
//   alignment       edge-aligned controls and the panel
//   look            the fonts and colours the forms were laid out with
//   buttons         push buttons, check boxes and radio groups
//   edits           the spin edit and the drop-down list
//   memo_and_label  the memo and labels, bound to the engine's text
//   string_grid     the string grid and its model over the grid store
//   user_prompts    asking for a file name, showing a message (test hooks)
//
// The forms include this header for all of it.

#include "ui/controls/alignment.h"
#include "ui/controls/buttons.h"
#include "ui/controls/dispatch.h"
#include "ui/controls/edits.h"
#include "ui/controls/forms.h"
#include "ui/controls/look.h"
#include "ui/controls/memo_and_label.h"
#include "ui/controls/string_grid.h"
#include "ui/controls/user_prompts.h"
