/*
 * Holds the whole text in m_full and shows a middle-elided copy of it: setting the text, a resize
 * and a font change each call elide, which fits that copy to the room left.
 */
#include "platform/qt/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace platform {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The label takes the width it is given; its text never asks for more.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    setToolTip(text);
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide()
{
    // Margin and indent are taken off both sides; a negative indent counts as none and a negative
    // room as zero.
    const int room = contentsRect().width() - 2 * margin() - 2 * qMax(indent(), 0);
    setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, qMax(room, 0)));
}

}  // namespace platform
