/*
 * Scales a window's designed layout to its size: a filter on the form calls apply at each resize,
 * which sets the x and y scales from client pixels against designed twips, then rescales fonts,
 * re-splits splitters and places each control. Entries held by QPointer are skipped once deleted.
 * Each splitter has its own filter for its own resizes, and a handle drag records new shares.
 */
#include "platform/qt/Resizer.h"

#include <QEvent>
#include <QSplitter>
#include <QWidget>

#include <numeric>

namespace platform {

Resizer::Resizer(QWidget* form, QSize designTwips, qreal maxFontScale)
    : QObject(form), m_form(form), m_design(designTwips), m_maxFontScale(maxFontScale)
{
    form->installEventFilter(this);
}

void Resizer::place(QWidget* control, const QRect& twips)
{
    m_placed.append({control, twips});
    control->setGeometry(scaled(twips));
}

void Resizer::scaleFont(QWidget* control, const QFont& font)
{
    m_scaled.append({control, font});
    QFont f = font;
    // Before the first apply m_appliedFontScale is zero and the designed font is set as is;
    // afterwards a newly added font enters at the scale already applied.
    if (m_appliedFontScale > 0)
        f.setPixelSize(qMax(1, qRound(font.pixelSize() * m_appliedFontScale)));
    control->setFont(f);
}

void Resizer::keepProportions(QSplitter* splitter, const QList<int>& twips, int handleTwips)
{
    Panes panes{splitter, {}, handleTwips};
    // Shares are fractions of the designed total: twips 3000 and 1000 give 0.75 and 0.25, and an
    // all-zero list gives equal shares.
    const qreal total = std::accumulate(twips.begin(), twips.end(), 0.0);
    for (int size : twips)
        panes.shares.append(total > 0 ? size / total : 1.0 / twips.size());
    m_panes.append(panes);
    splitter->installEventFilter(this);
    const qsizetype index = m_panes.size() - 1;
    // The pane is captured by index, not by reference, because m_panes may reallocate as more
    // splitters are added; m_setting keeps the sizes set by applyPanes from being taken as a drag.
    connect(splitter, &QSplitter::splitterMoved, this, [this, index] {
        Panes& moved = m_panes[index];
        if (m_setting || !moved.splitter)
            return;
        const QList<int> sizes = moved.splitter->sizes();
        const qreal sum = std::accumulate(sizes.begin(), sizes.end(), 0.0);
        if (sum <= 0)
            return;
        for (qsizetype i = 0; i < sizes.size() && i < moved.shares.size(); ++i)
            moved.shares[i] = sizes[i] / sum;
    });
    applyPanes(m_panes.last());
}

qreal Resizer::fontScale() const
{
    return qMin(qMin(m_scaleX, m_scaleY), m_maxFontScale);
}

QRect Resizer::scaled(const QRect& twips) const
{
    // Edges are scaled, not sizes, so neighbours stay neighbours without gaps from rounding.
    const auto x = [this](int t) { return qRound(t * m_scaleX / kTwipsPerPixel); };
    const auto y = [this](int t) { return qRound(t * m_scaleY / kTwipsPerPixel); };
    return QRect(QPoint(x(twips.left()), y(twips.top())),
                 QPoint(x(twips.left() + twips.width()) - 1, y(twips.top() + twips.height()) - 1));
}

void Resizer::apply()
{
    const QSize client = m_form->size();
    // Example: a form 600 pixels wide designed 6000 twips wide gives 600 × 15 / 6000 = 1.5.
    m_scaleX = qreal(client.width()) * kTwipsPerPixel / m_design.width();
    m_scaleY = qreal(client.height()) * kTwipsPerPixel / m_design.height();
    applyFonts();
    for (Panes& panes : m_panes)
        applyPanes(panes);
    // A control designed to reach past the client area's edge ends at the edge.
    for (const Placed& placed : m_placed)
        if (placed.control)
            placed.control->setGeometry(scaled(placed.twips) & m_form->rect());
}

void Resizer::applyFonts()
{
    const qreal scale = fontScale();
    // Fonts are reset only when the scale changes, so a resize along the axis that does not bound
    // the scale leaves them alone.
    if (qFuzzyCompare(scale, m_appliedFontScale))
        return;
    m_appliedFontScale = scale;
    for (const Scaled& s : m_scaled) {
        if (!s.control)
            continue;
        QFont f = s.font;
        f.setPixelSize(qMax(1, qRound(s.font.pixelSize() * scale)));
        s.control->setFont(f);
    }
}

void Resizer::applyPanes(Panes& panes)
{
    QSplitter* splitter = panes.splitter;
    if (!splitter)
        return;
    const qreal scale = splitter->orientation() == Qt::Horizontal ? m_scaleX : m_scaleY;
    m_setting = true;
    splitter->setHandleWidth(qMax(3, qRound(panes.handleTwips * scale / kTwipsPerPixel)));
    m_setting = false;
    const int handles = splitter->handleWidth() * qMax<int>(0, panes.shares.size() - 1);
    const int room = (splitter->orientation() == Qt::Horizontal ? splitter->width()
                                                                 : splitter->height())
                     - handles;
    QList<int> sizes;
    int given = 0;
    for (qsizetype i = 0; i < panes.shares.size(); ++i) {
        // The last pane takes what rounding left, so panes and handles fill the splitter exactly:
        // room 301 with shares 0.5 and 0.5 gives 151 and 150.
        const int size = i + 1 == panes.shares.size() ? room - given
                                                       : qRound(room * panes.shares[i]);
        sizes.append(qMax(0, size));
        given += size;
    }
    m_setting = true;
    splitter->setSizes(sizes);
    m_setting = false;
}

bool Resizer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_form) {
            apply();
        } else {
            for (Panes& panes : m_panes)
                if (panes.splitter == watched)
                    applyPanes(panes);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
