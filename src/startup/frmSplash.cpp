/*
 * Builds the splash window, with a painted picture on the left and, on the right, a bold welcome
 * line above the version line, centred vertically by the stretches around them. The constructor
 * creates the labels before it calls frmSplash_Form_Load, which writes the version text into
 * lblVersion.
 */
#include "startup/frmSplash.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace startup {

namespace {

// An open book under a globe: DOCLINE's requests travelling between libraries.
QPixmap splashPicture()
{
    QPixmap pixmap(120, 120);
    // A new pixmap's contents are undefined, so it is cleared first and only the drawn shapes
    // show.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 51, 102), 3));
    p.setBrush(QColor(204, 229, 255));
    p.drawEllipse(QPointF(60, 42), 32, 32);
    // The line runs from 28 to 92, the globe's full width (60 ± 32), so it ends on the outline.
    p.drawLine(QPointF(28, 42), QPointF(92, 42));
    p.drawEllipse(QPointF(60, 42), 14, 32);
    p.setBrush(QColor(255, 255, 204));
    // The two pages share the edge from (60,96) to (60,116) and mirror each other about x = 60.
    p.drawPolygon(QPolygonF({QPointF(10, 86), QPointF(60, 96), QPointF(60, 116), QPointF(10, 106)}));
    p.drawPolygon(QPolygonF({QPointF(110, 86), QPointF(60, 96), QPointF(60, 116), QPointF(110, 106)}));
    return pixmap;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("SV  Portal Program"));
    setObjectName(QStringLiteral("frmSplash"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(splashPicture());

    lblWelcome = new QLabel(QStringLiteral("SV Portal (DOCLINE Interface, DE4Doz)"), this);
    lblWelcome->setObjectName(QStringLiteral("lblWelcome"));
    QFont big = lblWelcome->font();
    // Half again the inherited size, so a 10 pt font becomes 15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblWelcome->setFont(big);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(lblWelcome);
    texts->addWidget(lblVersion);
    texts->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(Picture1);
    layout->addLayout(texts);

    frmSplash_Form_Load();
}

void frmSplash::frmSplash_Form_Load()
{
    // The three version numbers are joined by dots, so 2, 1 and 0 give "SV Portal Version 2.1.0".
    lblVersion->setText(QStringLiteral("SV Portal Version %1.%2.%3")
                            .arg(ZID_VERSION_MAJOR)
                            .arg(ZID_VERSION_MINOR)
                            .arg(ZID_VERSION_PATCH));
}

}  // namespace startup
