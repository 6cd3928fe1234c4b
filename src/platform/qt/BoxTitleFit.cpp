#include "platform/qt/BoxTitleFit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

namespace platform {

namespace {

// Window icon, iconify, maximise and close: a square the bar's height each.
constexpr int kTitleBarSquares = 4;
// The bar's padding around its text and squares, and the window's two side borders.
constexpr int kTitleBarPadding = 32;

}  // namespace

int TitleBarWidth(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // Window managers draw titles at about 8 to 10 points; the larger keeps the estimate safe.
    if (font.pointSizeF() > 0 && font.pointSizeF() < 10)
        font.setPointSizeF(10);
    const QFontMetrics metrics(font);
    const int square = metrics.height() + 6;
    return metrics.horizontalAdvance(title) + kTitleBarSquares * square + kTitleBarPadding;
}

void FitBoxToTitle(QWidget& box)
{
    int width = TitleBarWidth(box.windowTitle());
    if (const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen())
        width = qMin(width, screen->availableGeometry().width());
    // Message and input boxes size themselves to their layouts when shown: a spacer as wide as
    // the title needs widens the layout. An input box makes its layout when first measured.
    box.sizeHint();
    auto* spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else if (box.layout())
        box.layout()->addItem(spacer);
    else {
        delete spacer;
        box.setMinimumWidth(qMax(box.minimumWidth(), width));
    }
}

}  // namespace platform
