#pragma once
// What the main window offers the logic beside it (recognition, fills, patron list, captures):
// the message box lblTips, the address line lblCurrentURL and the page tools.
#include <QColor>
#include <QString>

namespace core {

// The colour of lblTips for a failure, a refusal or anything else the user must not miss.
inline const QColor kTipsRed(255, 0, 0);

enum class Tool { NNADate, RP, SaveLocator, SaveCancel, PatronList };

class PortalUi {
public:
    virtual ~PortalUi() = default;
    virtual QString tipsText() const = 0;
    virtual void setTipsText(const QString& text) = 0;
    virtual QColor tipsColor() const = 0;
    virtual void setTipsColor(const QColor& color) = 0;
    virtual QString currentUrlText() const = 0;
    virtual void setCurrentUrlText(const QString& text) = 0;
    virtual bool toolVisible(Tool tool) const = 0;
    virtual bool toolEnabled(Tool tool) const = 0;
    virtual void setToolVisible(Tool tool, bool visible) = 0;
    virtual void setToolEnabled(Tool tool, bool enabled) = 0;
};

// Show then enable a tool; hide then disable it.
inline void showAndEnable(PortalUi& ui, Tool tool)
{
    ui.setToolVisible(tool, true);
    ui.setToolEnabled(tool, true);
}

inline void hideAndDisable(PortalUi& ui, Tool tool)
{
    ui.setToolVisible(tool, false);
    ui.setToolEnabled(tool, false);
}

}  // namespace core
