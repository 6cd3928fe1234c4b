/*
 * Keeps each setter's value in a public field and returns it from the matching getter, so tests
 * can both preset and inspect what the logic shows. tipsWrites counts every setTipsText call,
 * including repeats of the same text.
 */
#pragma once
// A PortalUi without widgets, for logic tests that do not need the main window itself.
#include "core/PortalUi.h"

#include <QMap>

namespace testsupport {

class RecordingPortalUi : public core::PortalUi {
public:
    QString tipsText() const override { return tips; }
    void setTipsText(const QString& text) override { tips = text; ++tipsWrites; }
    QColor tipsColor() const override { return color; }
    void setTipsColor(const QColor& c) override { color = c; }
    QString currentUrlText() const override { return currentUrl; }
    void setCurrentUrlText(const QString& text) override { currentUrl = text; }
    // A tool never set reads as hidden.
    bool toolVisible(core::Tool t) const override { return visible.value(t, false); }
    // A tool never set reads as enabled.
    bool toolEnabled(core::Tool t) const override { return enabled.value(t, true); }
    void setToolVisible(core::Tool t, bool v) override { visible[t] = v; }
    void setToolEnabled(core::Tool t, bool e) override { enabled[t] = e; }

    QString tips;
    int tipsWrites = 0;
    QColor color = Qt::black;
    QString currentUrl;
    QMap<core::Tool, bool> visible;
    QMap<core::Tool, bool> enabled;
};

}  // namespace testsupport
