#pragma once
// The fonts the windows were designed with, mapped to free fonts installed here whose letters
// have the same widths, so captions take the room they were designed to take.
#include <QFont>
#include <QString>

namespace platform {

// The font for a designed family ("MS Sans Serif", "Arial", "Arial Black") and point size, sized
// in pixels as at 96 dots per inch, where the designed twips are laid out (15 twips a pixel).
QFont designFont(const QString& family, qreal points, QFont::Weight weight = QFont::Normal);

}  // namespace platform
