#pragma once
// What the main window offers the logic beside it (recognition, fills, patron list, captures):
// the message box lblTips, the address line lblCurrentURL and the page tools.
#include <QColor>
#include <QString>

namespace core {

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

}  // namespace core
