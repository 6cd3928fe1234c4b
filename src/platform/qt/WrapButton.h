#pragma once
// A command button whose caption wraps onto more lines at word breaks when it does not fit on
// one, as a system command button does, instead of being cut at both ends.
#include <QPushButton>

namespace platform {

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrapButton(const QString& caption, QWidget* parent = nullptr);

    // Where the caption is drawn, and the flags it is drawn with.
    QRect captionArea() const;
    static constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // The button's font, made smaller where the wrapped caption would not fit otherwise (down
    // to kSmallestCaption pixels).
    QFont captionFont() const;
    static constexpr int kSmallestCaption = 8;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
