/*
 * Shows or hides the main window's page tools through core::PortalUi; which fill buttons are shown
 * depends on which of the module's fill values are set.
 */
#include "portal/PageTools.h"

#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

namespace portal {

void ShowFillTools(core::PortalUi& ui, const core::modZIDadoza& mod)
{
    if (!mod.gNNADate.isEmpty())
        showAndEnable(ui, core::Tool::NNADate);
    if (!mod.gDefaultRP.isEmpty())
        showAndEnable(ui, core::Tool::RP);
    showAndEnable(ui, core::Tool::PatronList);
}

void HidePageTools(core::PortalUi& ui)
{
    hideAndDisable(ui, core::Tool::NNADate);
    hideAndDisable(ui, core::Tool::RP);
    hideAndDisable(ui, core::Tool::SaveLocator);
    hideAndDisable(ui, core::Tool::PatronList);
    // Only hidden: Save Cancel keeps its enabled state while out of sight.
    ui.setToolVisible(core::Tool::SaveCancel, false);
}

}  // namespace portal
