#pragma once
// Message and input boxes and the print dialog of Qt Widgets; each runs a nested event loop
// while it waits.
#include "platform/Dialogs.h"

namespace platform {

class QtDialogs : public Dialogs {
public:
    Result messageBox(const QString& text, Icon icon, Buttons buttons,
                      const QString& title) override;
    // A negative position centres the box on the screen.
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     int leftTwips, int topTwips, bool masked) override;
    void beep() override;
    bool choosePrinter(QPrinter& printer) override;
};

}  // namespace platform
