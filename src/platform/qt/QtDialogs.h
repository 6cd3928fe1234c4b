#pragma once
// Message and input boxes and the print dialog of Qt Widgets; each runs a nested event loop
// while it waits.
#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class QtDialogs : public Dialogs {
public:
    Result messageBox(const QString& text, Icon icon, Buttons buttons,
                      const QString& title) override;
    // A negative position centres the box over its owner.
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     int leftTwips, int topTwips, bool masked) override;
    void beep() override;
    bool choosePrinter(QPrinter& printer) override;
    void setOwner(QWidget* window) override { m_owner = window; }

private:
    QPointer<QWidget> m_owner;
};

}  // namespace platform
