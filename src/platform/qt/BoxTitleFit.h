#pragma once
// Boxes wide enough for their titles: a window manager cuts a title that is wider than the box's
// title bar leaves room for, beside the bar's own buttons.
#include <QString>

class QWidget;

namespace platform {

// The outer width a window needs to show title in full in a title bar: the title in a bold title
// font (no narrower than the usual window managers') and room for the bar's icon and its three
// buttons.
int TitleBarWidth(const QString& title);

// Widens a message or input box, before it is shown, to the width its title needs (at most the
// screen's width).
void FitBoxToTitle(QWidget& box);

}  // namespace platform
