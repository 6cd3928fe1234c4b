// The windows' arrangement with the fonts installed here: at the designed size and at the sizes
// a maximised main window takes on common screens, every control keeps its designed place in
// proportion and every caption, value, patron entry and tip fits inside its control.
#include "test_portal_doubles.h"

#include "platform/qt/Resizer.h"
#include "platform/qt/WrapButton.h"
#include "startup/frmPortalSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

namespace {

// The designed client area and places, in twips (15 a pixel).
constexpr double kDesignWidth = 9090;
constexpr double kDesignHeight = 6720;

struct Expected {
    const char* name;
    QRect twips;
};

QRect toWindow(const QWidget* control, const QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Fits: the lines of the text as the control lays them out (wrapped at word breaks where it
// wraps) lie inside the area given, to half a pixel.
QString fitProblem(const QString& what, const QFont& font, const QRect& area, int flags,
                   const QString& text)
{
    const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(area), flags, text);
    if (QRectF(area).adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed))
        return QString();
    return QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
        .arg(what, text)
        .arg(needed.width(), 0, 'f', 1).arg(needed.height(), 0, 'f', 1)
        .arg(area.width()).arg(area.height());
}

// A list entry: its lines, wrapped at word breaks, stacked at the font's height as the list
// draws them.
QString entryProblem(const QFont& font, const QRect& cell, const QString& text)
{
    const QFontMetricsF metrics(font);
    const QRectF wrapped = metrics.boundingRect(QRectF(cell), Qt::TextWordWrap, text);
    const int lines = qRound(wrapped.height() / metrics.lineSpacing());
    if (wrapped.width() <= cell.width() + 0.5 && lines * metrics.height() <= cell.height() + 0.5)
        return QString();
    return QStringLiteral("patron \"%1\" needs %2 lines of %3 px in %4x%5")
        .arg(text).arg(lines).arg(wrapped.width(), 0, 'f', 1).arg(cell.width())
        .arg(cell.height());
}

QString buttonProblem(const QString& what, QPushButton* button)
{
    auto* wrap = qobject_cast<platform::WrapButton*>(button);
    if (!wrap)
        return what + QStringLiteral(": not a wrapping button");
    const QFont font = wrap->captionFont();
    if (font.pixelSize() < 9)
        return QStringLiteral("%1: letters of %2 px are too small").arg(what).arg(font.pixelSize());
    return fitProblem(what, font, wrap->captionArea(), platform::WrapButton::kCaptionFlags,
                      button->text());
}

QString labelProblem(const QString& what, QLabel* label, const QString& text)
{
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return fitProblem(what, label->font(), label->contentsRect(), flags, shown);
}

const QString kHomeGuidance = QStringLiteral(
    "Use DOCLINE Menu Items To Navigate Through System.  And To Log Out.  Check Here For Notes "
    "And File Save Activity.");
const QString kLongReport = QStringLiteral(
    "Brief Request Info Saved to File:  /home/ill/Solvenna/data/DIVizera/BR260106.txt\r\n"
    "Click on the 'Full Display' Button below to save the complete data set.[Click this box to "
    "restore a hidden Patron List.]  Added  Public, John Q [1003]  To List of Patrons...");
const QStringList kPatrons{QStringLiteral("Doe, Jane [1001]"), QStringLiteral("Roe, Richard [2002]"),
                           QStringLiteral("Public, John Q [1003]")};

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowFitsAndKeepsProportions_data();
    void mainWindowFitsAndKeepsProportions();
    void splitterDragKeepsItsProportions();
    void setupScreenTextsFit();
};

void TestLayout::initTestCase()
{
    // The free fonts with the designed fonts' widths must be installed (scripts/deps.sh).
    QFont font;
    font.setFamily(QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
}

void TestLayout::mainWindowFitsAndKeepsProportions_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("maximised");  // the message box then holds the longest reports too
    QTest::newRow("designed") << QSize(606, 448) << false;
    // Maximised under a window manager: the screen less the window's title bar and border.
    QTest::newRow("1024x768") << QSize(1024, 743) << true;
    QTest::newRow("1366x768") << QSize(1366, 743) << true;
    QTest::newRow("1920x1080") << QSize(1920, 1055) << true;
}

void TestLayout::mainWindowFitsAndKeepsProportions()
{
    QFETCH(QSize, client);
    QFETCH(bool, maximised);
    Portal p(false, [](core::modZIDadoza& mod) {
        mod.gNNADays = QStringLiteral("21");
        mod.gDefaultRP = QStringLiteral("OTHRLB");
    });
    for (const QString& patron : kPatrons)
        p.window->List1->addItem(patron);
    portal::frmPortal& w = *p.window;
    w.setWindowState(Qt::WindowNoState);
    w.show();
    w.resize(client);
    QApplication::sendPostedEvents();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);  // the fill buttons' shown captions
    w.ShowFillTools();
    w.cmdSaveLocator->show();
    w.cmdSaveCancel->show();
    w.setCurrentUrlText(QStringLiteral("http://127.0.0.1:8471/docline/requests/borrow/"
                                       "status.cfm?Type=receipt&Program=Bor&req_seq=42"));
    QApplication::sendPostedEvents();
    QCOMPARE(w.size(), client);

    // In proportion: each control where its designed rectangle falls at this size.
    const double sx = client.width() / kDesignWidth;
    const double sy = client.height() / kDesignHeight;
    const auto expect = [&](const QRect& t) {
        return QRect(QPoint(qRound(t.left() * sx), qRound(t.top() * sy)),
                     QPoint(qRound((t.left() + t.width()) * sx) - 1,
                            qRound((t.top() + t.height()) * sy) - 1));
    };
    // Panes lie in the splitter; the list's pane ends at the client's right edge.
    const std::pair<QWidget*, QRect> places[] = {
        {w.SSPanel1, QRect(30, 150, 3330, 870)},
        {w.lblTips, QRect(3450, 150, 4665, 870)},
        {w.List1, QRect(8205, 150, 885, 870)},
        {w.WebBrowser1, QRect(30, 1110, 9060, 5235)},
        {w.cmdSaveLocator, QRect(0, 6360, 975, 375)},
        {w.cmdSaveCancel, QRect(960, 6360, 975, 375)},
        {w.lblCurrentURL, QRect(1920, 6480, 3450, 195)},
        {w.cmdRP, QRect(5400, 6360, 975, 375)},
        {w.cmdNNADate, QRect(6600, 6360, 975, 375)},
        {w.cmdSetup, QRect(7800, 6360, 975, 375)},
    };
    const int slack = 3;  // pixels: rounding and the panes' share of a gap
    for (const auto& [control, twips] : places) {
        const QRect actual = toWindow(control, &w);
        const QRect wanted = expect(twips);
        QVERIFY2(qAbs(actual.left() - wanted.left()) <= slack
                     && qAbs(actual.top() - wanted.top()) <= slack
                     && qAbs(actual.right() - wanted.right()) <= slack
                     && qAbs(actual.bottom() - wanted.bottom()) <= slack,
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, designed %6,%7 %8x%9")
                                .arg(control->metaObject()->className())
                                .arg(actual.x()).arg(actual.y()).arg(actual.width())
                                .arg(actual.height()).arg(wanted.x()).arg(wanted.y())
                                .arg(wanted.width()).arg(wanted.height())));
    }

    // Readable: every caption, value, entry and tip inside its control.
    QStringList problems;
    const std::pair<const char*, QPushButton*> buttons[] = {
        {"Save Locator+", w.cmdSaveLocator}, {"Save Cancel", w.cmdSaveCancel},
        {"routing prefix", w.cmdRP},         {"NNA date", w.cmdNNADate},
        {"Setup Screen", w.cmdSetup},        {"Stop", w.SSCommandStop},
        {"Help", w.SSCommandHelp},           {"Exit", w.SSCommandExit}};
    for (const auto& [what, button] : buttons)
        problems << buttonProblem(QLatin1String(what), button);
    QVERIFY(w.cmdNNADate->text().endsWith(p.mod.gNNADate));
    QVERIFY(w.cmdRP->text().endsWith(QStringLiteral("OTHRLB")));
    QStringList tips{QStringLiteral("Logging Onto DOCLINE...\r\nPlease Wait...."),
                     QStringLiteral("Imported  3 Patrons For Patrons List."), kHomeGuidance};
    if (maximised)
        tips << kLongReport;
    for (const QString& tip : tips)
        problems << labelProblem(QStringLiteral("message box"), w.lblTips, tip);
    // The address line is one line: its height must hold the letters, underscores included.
    const QFontMetrics urlMetrics(w.lblCurrentURL->font());
    if (urlMetrics.height() > w.lblCurrentURL->contentsRect().height())
        problems << QStringLiteral("address line: %1 px high for letters of %2 px")
                        .arg(w.lblCurrentURL->contentsRect().height())
                        .arg(urlMetrics.height());
    // Patron entries wrap inside the list's width; the list scrolls for more of them.
    const QRect viewport = w.List1->viewport()->rect();
    const int textMargin = w.List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                         w.List1) + 1;
    for (int i = 0; i < w.List1->count(); ++i) {
        QListWidgetItem* item = w.List1->item(i);
        const QRect cell = w.List1->visualItemRect(item);
        if (cell.right() > viewport.right())
            problems << QStringLiteral("patron \"%1\" wider than the list").arg(item->text());
        else
            problems << entryProblem(w.List1->font(), cell.adjusted(textMargin, 0, -textMargin, 0),
                                     item->text());
    }
    problems.removeAll(QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    w.close();
}

void TestLayout::splitterDragKeepsItsProportions()
{
    Portal p;
    portal::frmPortal& w = *p.window;
    w.setWindowState(Qt::WindowNoState);
    w.show();
    w.ShowFillTools();
    w.resize(800, 600);
    QApplication::sendPostedEvents();
    // The user drags the handle between the message box and the patron list to the left.
    QSplitterHandle* handle = w.topBand->handle(2);
    const QPoint grip = handle->rect().center();
    const QPoint to = grip - QPoint(100, 0);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    const QList<int> dragged = w.topBand->sizes();
    QVERIFY2(dragged.at(2) > 100, qPrintable(QString::number(dragged.at(2))));

    // The new proportions hold when the window grows.
    w.resize(1600, 900);
    QApplication::sendPostedEvents();
    const QList<int> grown = w.topBand->sizes();
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(grown.at(i) / double(dragged.at(i)) - 2.0) < 0.05,
                 qPrintable(QStringLiteral("pane %1: %2 then %3").arg(i).arg(dragged.at(i))
                                .arg(grown.at(i))));
    w.close();
}

void TestLayout::setupScreenTextsFit()
{
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    startup::frmPortalSetup screen(mod, [] {});
    screen.show();
    QApplication::sendPostedEvents();

    QStringList problems;
    for (QLabel* label : screen.lblText)
        problems << labelProblem(label->objectName(), label, label->text());
    for (int i = 0; i < startup::kSetupFieldCount; ++i)
        problems << labelProblem(QStringLiteral("tip %1").arg(i), screen.lblTips,
                                 startup::SetupFieldTip(i));
    problems << labelProblem(QStringLiteral("check box tip"), screen.lblTips,
                             startup::PatronNumberTip());
    problems << labelProblem(QStringLiteral("title"), screen.lblTitle, screen.lblTitle->text());
    problems << labelProblem(QStringLiteral("version"), screen.lblVersion,
                             screen.lblVersion->text());
    // "&Finished" with its picture.
    const QSize finished = screen.cmdFinished->sizeHint();
    if (finished.width() > screen.cmdFinished->width()
        || finished.height() > screen.cmdFinished->height())
        problems << QStringLiteral("Finished needs %1x%2").arg(finished.width())
                        .arg(finished.height());
    QVERIFY(!screen.cmdFinished->icon().isNull());
    problems.removeAll(QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
