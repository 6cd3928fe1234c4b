/*
 * Draws a push button whose caption wraps at word breaks inside the frame, in a font made smaller
 * until the caption fits. paintEvent has the style draw the button with no text, then draws the
 * caption itself in captionArea with kCaptionFlags and captionFont. The caption shifts while the
 * button is pressed. The 1×1 size hints let a layout give the button any size, and the caption
 * adapts to it.
 */
#include "platform/qt/WrapButton.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

WrapButton::WrapButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

QRect WrapButton::captionArea() const
{
    // Inside the button's frame: one pixel of bevel on each side, one more at the sides.
    return rect().adjusted(2, 1, -2, -1);
}

QFont WrapButton::captionFont() const
{
    QFont f = font();
    const QRectF area = captionArea();
    const QRectF room = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    // Shrinks the font one pixel at a time until the wrapped text's bounds fit in the area widened
    // by half a pixel on each side, or until it reaches kSmallestCaption. For example, a 12-pixel
    // font that fits only at 10 pixels takes two passes.
    while (f.pixelSize() > kSmallestCaption
           && !room.contains(QFontMetricsF(f).boundingRect(area, kCaptionFlags, text())))
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

QSize WrapButton::sizeHint() const { return QSize(1, 1); }

QSize WrapButton::minimumSizeHint() const { return QSize(1, 1); }

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text cleared, the style draws only the frame and bevel, so the caption is not drawn
    // twice.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QStyleOptionButton textOption;
    initStyleOption(&textOption);
    int flags = kCaptionFlags;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &textOption, this))
        flags |= Qt::TextHideMnemonic;
    const QRect area = isDown() ? captionArea().translated(
                                      style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal,
                                                           &textOption, this),
                                      style()->pixelMetric(QStyle::PM_ButtonShiftVertical,
                                                           &textOption, this))
                                : captionArea();
    painter.setClipRect(rect());
    painter.setFont(captionFont());
    style()->drawItemText(&painter, area, flags, textOption.palette, isEnabled(), text(),
                          QPalette::ButtonText);
}

}  // namespace platform
