#include "platform/qt/DesignFont.h"

#include <QStringList>

namespace platform {

QFont designFont(const QString& family, qreal points, QFont::Weight weight)
{
    qreal pixels = points * 96.0 / 72.0;
    // MS Sans Serif is a bitmap face: at 8 points its letters are as wide as Arial's at 10
    // pixels, not at 11.
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        pixels -= 1.0;
    // Liberation Sans has Arial's widths (fonts-liberation); Arimo is the same face under
    // another name. Arial Black has no free twin: the heaviest Liberation Sans stands in.
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                 family, QStringLiteral("DejaVu Sans")});
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace platform
