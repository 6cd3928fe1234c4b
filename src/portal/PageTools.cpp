#include "portal/PageTools.h"

#include "portal/PortalUi.h"
#include "startup/modZIDadoza.h"

namespace portal {

void showAndEnable(PortalUi& ui, Tool tool)
{
    ui.setToolVisible(tool, true);
    ui.setToolEnabled(tool, true);
}

void hideAndDisable(PortalUi& ui, Tool tool)
{
    ui.setToolVisible(tool, false);
    ui.setToolEnabled(tool, false);
}

void ShowFillTools(PortalUi& ui, const startup::modZIDadoza& mod)
{
    if (!mod.gNNADate.isEmpty())
        showAndEnable(ui, Tool::NNADate);
    if (!mod.gDefaultRP.isEmpty())
        showAndEnable(ui, Tool::RP);
    showAndEnable(ui, Tool::PatronList);
}

void HidePageTools(PortalUi& ui)
{
    hideAndDisable(ui, Tool::NNADate);
    hideAndDisable(ui, Tool::RP);
    hideAndDisable(ui, Tool::SaveLocator);
    hideAndDisable(ui, Tool::PatronList);
    ui.setToolVisible(Tool::SaveCancel, false);
}

}  // namespace portal
