#pragma once
// The two shared steps over the main window's page tools: page recognition and a click on the
// message box call them as well as the window's load.
#include "portal/PortalUi.h"

namespace startup {
class modZIDadoza;
}

namespace portal {

// Show then enable a tool; hide then disable it.
void showAndEnable(PortalUi& ui, Tool tool);
void hideAndDisable(PortalUi& ui, Tool tool);

// The date and routing buttons when their values are set, the patron list always.
void ShowFillTools(PortalUi& ui, const startup::modZIDadoza& mod);
// Both fill buttons, the patron list and "Save Locator+" hidden and disabled; "Save Cancel"
// hidden only.
void HidePageTools(PortalUi& ui);

}  // namespace portal
