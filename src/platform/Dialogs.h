#pragma once
// Modal message and input boxes, the print dialog and the system beep. The boxes keep the event
// loop running.
#include <QString>

class QPrinter;
class QWidget;

namespace platform {

class Dialogs {
public:
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Result { Ok, Cancel, Yes, No };
    virtual ~Dialogs() = default;
    virtual Result messageBox(const QString& text, Icon icon, Buttons buttons,
                              const QString& title) = 0;
    // The typed text, or "" when the box is cancelled. Position in twips from the screen's
    // top-left corner; masked shows a mask character for every character typed.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText, int leftTwips, int topTwips,
                             bool masked) = 0;
    virtual void beep() = 0;
    // The print dialog on the printer's settings; false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // The window every box belongs to from now on (the main window), centred over it; without
    // one a box stands alone in the middle of the screen. Never the window that happens to be
    // active: a pop-up may close itself while a box waits.
    virtual void setOwner(QWidget* window) { (void)window; }
};

}  // namespace platform
