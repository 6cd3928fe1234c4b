#pragma once
// Keeps a window's designed arrangement in proportion at every size: each placed control keeps
// its designed rectangle scaled with the client area, and the fonts of the window's controls
// grow and shrink with it. Sizes are designed in twips (15 a pixel).
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QSplitter;
class QWidget;

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

class Resizer : public QObject {
    Q_OBJECT
public:
    // form: the window; designTwips: its designed client area. The fonts grow with the window
    // up to maxFontScale times their designed size and shrink with it without limit.
    Resizer(QWidget* form, QSize designTwips, qreal maxFontScale);

    // Keeps control at its designed rectangle (twips, in the client area), scaled.
    void place(QWidget* control, const QRect& twips);
    // Scales control's font with the window; font is its designed font.
    void scaleFont(QWidget* control, const QFont& font);
    // Keeps the panes of splitter in their proportions when it changes size; a drag of its
    // handle sets new proportions. twips: the designed sizes of the panes; handleTwips: the
    // designed gap between two panes.
    void keepProportions(QSplitter* splitter, const QList<int>& twips, int handleTwips);

    qreal fontScale() const;
    // A designed rectangle at the current scale, in pixels.
    QRect scaled(const QRect& twips) const;

    // Places every control for the window's current client size.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> control;
        QRect twips;
    };
    struct Scaled {
        QPointer<QWidget> control;
        QFont font;
    };
    struct Panes {
        QPointer<QSplitter> splitter;
        QList<qreal> shares;
        int handleTwips;
    };
    void applyFonts();
    void applyPanes(Panes& panes);

    QWidget* m_form;
    QSize m_design;
    qreal m_maxFontScale;
    qreal m_scaleX = 1.0;
    qreal m_scaleY = 1.0;
    qreal m_appliedFontScale = 0.0;
    QList<Placed> m_placed;
    QList<Scaled> m_scaled;
    QList<Panes> m_panes;
    bool m_setting = false;
};

}  // namespace platform
