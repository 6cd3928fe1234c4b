#pragma once
// The two shared steps over the main window's page tools: page recognition and a click on the
// message box call them as well as the window's load.
#include "core/PortalUi.h"

namespace core {
class modZIDadoza;
}

namespace portal {

using core::hideAndDisable;
using core::showAndEnable;

// The date and routing buttons when their values are set, the patron list always.
void ShowFillTools(core::PortalUi& ui, const core::modZIDadoza& mod);
// Both fill buttons, the patron list and "Save Locator+" hidden and disabled; "Save Cancel"
// hidden only.
void HidePageTools(core::PortalUi& ui);

}  // namespace portal
