// The main window itself: load, captions, the shared page-tool steps, the panel rule, Help, Stop,
// Setup, Exit and closing, and the wiring of the fills and the Edit menu.
#include "test_portal_doubles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

using core::Tool;

namespace {

// A request form in the first sub-frame of MAINFRAME, as DOCLINE serves it.
std::shared_ptr<dom::Document> requestFormPage()
{
    // Builds three nested pages: the top page holds MAINFRAME, whose page holds a sub-frame with
    // the ROUTING form and its three named inputs.
    const QString base = QStringLiteral("https://docline.nlm.nih.gov/docline/");
    auto form = dom::Document::create(base + QStringLiteral("requests/borrow/form.cfm"));
    dom::Element* f = form->createElement(QStringLiteral("FORM"), buildPage(form));
    f->setAttribute(QStringLiteral("name"), QStringLiteral("ROUTING"));
    for (const char* name : {"PREFIX_LIBID", "NEED_BY_DATE", "PNAME"}) {
        dom::Element* input = form->createElement(QStringLiteral("INPUT"), f);
        input->setAttribute(QStringLiteral("name"), QString::fromLatin1(name));
    }
    auto main = emptyPage(base + QStringLiteral("requests/borrow/main.cfm"));
    addFrame(main, QStringLiteral("sub"), form);
    auto top = emptyPage(base + QStringLiteral("requests/borrow/uniquekey/frame.cfm"));
    addFrame(top, QStringLiteral("MAINFRAME"), main);
    return top;
}

QString field(const std::shared_ptr<dom::Document>& top, const char* name)
{
    // Walks the first frame of the top page and then that page's first frame, so it depends on the
    // layout requestFormPage builds.
    auto form = top->frames().item(0).document()->frames().item(0).document();
    return form->all().tags(QStringLiteral("INPUT")).namedItem(QString::fromLatin1(name))->value();
}

// Receives what the program hands to the desktop's opener.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses handed to the desktop opener while this object is registered as the file-scheme
    // handler; the slot name open matches the string given to setUrlHandler.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

void activate(QWidget& window)
{
    // The activation event is sent straight to the window, so caption updates run without the
    // window manager giving it focus.
    QEvent event(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &event);
}

}  // namespace

class TestPortalWindow : public QObject {
    Q_OBJECT
private slots:
    void load();
    void loadWithoutAddress();
    void addressLineShowsWhereItIsCut();
    void loadWithPatronFile();
    void fillCaptions_data();
    void fillCaptions();
    void designedControls();
    void pageTools();
    void panelResize_data();
    void panelResize();
    void arrangementHoldsAtEverySize();
    void helpFileMissingOnce();
    void helpOpensTheShippedGuide();
    void stopAndSetup();
    void closingClosesEveryOtherWindow();
    void fillsAndPatronListWiring();
    void editMenuCopy();
    void tipsClickShowsFillTools();
};

void TestPortalWindow::load()
{
    Portal p(false, [](core::modZIDadoza& mod) {
        mod.gDoclineHTTP = QStringLiteral("https://docline.nlm.nih.gov/docline/index.cfm");
    });
    portal::frmPortal& w = *p.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("SV Portal For DOCLINE (DE4Doz)"));
    QCOMPARE(w.tipsText(), QStringLiteral("Logging Onto DOCLINE...\r\nPlease Wait...."));
    QCOMPARE(w.lblTips->text(), QStringLiteral("Logging Onto DOCLINE...\nPlease Wait...."));
    QCOMPARE(w.currentUrlText(), QString());
    // The fixture sets the day count to 10, so the NNA date must be today plus 10 days as
    // MMddyyyy, and the main browser must have navigated once, to the configured address.
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QVERIFY(w.SSCommandHelp->isEnabled());
    QCOMPARE(p.mod.gNNADate, QDate::currentDate().addDays(10).toString("MMddyyyy"));
    QCOMPARE(p.browser.navigated, QStringList{p.mod.gDoclineHTTP});
    for (Tool tool : {Tool::NNADate, Tool::RP, Tool::SaveLocator, Tool::SaveCancel,
                      Tool::PatronList})
        QVERIFY(!w.toolVisible(tool));
    // Save Cancel is hidden yet enabled while Save Locator is hidden and disabled: visibility and
    // enabled state are kept apart.
    QVERIFY(w.toolEnabled(Tool::SaveCancel));
    QVERIFY(!w.toolEnabled(Tool::SaveLocator));
}

void TestPortalWindow::loadWithoutAddress()
{
    // With no address the main browser goes to the program's own resource page, and that same
    // resource is read back to check what it tells the user.
    Portal p(false, [](core::modZIDadoza& mod) { mod.gDoclineHTTP.clear(); });
    // The program's own page says what to do; the message box keeps its logging-on text.
    QCOMPARE(p.browser.navigated,
             QStringList{QStringLiteral("qrc:/zid/portal/no-docline-address.html")});
    QCOMPARE(p.window->tipsText(), QStringLiteral("Logging Onto DOCLINE...\r\nPlease Wait...."));
    QFile page(QStringLiteral(":/zid/portal/no-docline-address.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const char* says : {"No DOCLINE address is set", "Setup Screen", "start it again"})
        QVERIFY2(text.contains(QLatin1String(says)), says);
}

void TestPortalWindow::addressLineShowsWhereItIsCut()
{
    Portal p(false, {});
    portal::frmPortal& w = *p.window;
    const QString longAddress = QStringLiteral(
        "https://docline.nlm.nih.gov/docline/requests/borrow/uniquekey/frame.cfm?reqnum=12345678"
        "&view=full&from=status&sort=date&order=descending&page=3");
    w.setCurrentUrlText(longAddress);
    QCOMPARE(w.currentUrlText(), longAddress);
    const QString shown = w.lblCurrentURL->text();
    // A long address is cut in the middle with an ellipsis (U+2026), keeping its start and its
    // end, and the shown text fits the label's contents width.
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith(QLatin1String("https://"))
                 && shown.endsWith(QLatin1String("page=3")),
             qPrintable(shown));
    QVERIFY(QFontMetrics(w.lblCurrentURL->font()).horizontalAdvance(shown)
            <= w.lblCurrentURL->contentsRect().width());
    // The tooltip and currentUrlText keep the full address whatever the label shows.
    QCOMPARE(w.lblCurrentURL->toolTip(), longAddress);

    // A short address fits and is shown whole, and the tooltip follows it.
    w.setCurrentUrlText(QStringLiteral("https://a.example/"));
    QCOMPARE(w.lblCurrentURL->text(), QStringLiteral("https://a.example/"));
    QCOMPARE(w.lblCurrentURL->toolTip(), QStringLiteral("https://a.example/"));

    // A wider window shows more of the address.
    w.setCurrentUrlText(longAddress);
    w.show();
    // Doubling the width must cut the address again at the new size, showing more of it but still
    // cut.
    w.resize(w.width() * 2, w.height());
    QVERIFY2(w.lblCurrentURL->text().size() > shown.size(), qPrintable(w.lblCurrentURL->text()));
    QVERIFY(w.lblCurrentURL->text().contains(QChar(0x2026)));
}

void TestPortalWindow::loadWithPatronFile()
{
    Portal p(false, [](core::modZIDadoza& mod) {
        // The patron file is written before the window loads, so the list is read at load.
        PlatformRig::writeBytes(mod.programFile(portal::kPatronListFile),
                                "Zeta, Ann [2]\r\nalpha, Bob [1]\r\n");
    });
    QCOMPARE(p.window->tipsText(), QStringLiteral("Imported  2 Patrons For Patrons List."));
    QCOMPARE(p.window->List1->count(), 2);
    // "alpha" comes before "Zeta" though written second, and upper-case Z sorts before lower-case
    // a by code, so the list is ordered without regard to case.
    QCOMPARE(p.window->List1->item(0)->text(), QStringLiteral("alpha, Bob [1]"));
}

void TestPortalWindow::fillCaptions_data()
{
    QTest::addColumn<bool>("ie5");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("rp");
    QTest::addColumn<QString>("dateAtLoad");
    QTest::addColumn<QString>("dateActive");
    QTest::addColumn<QString>("rpAtLoad");
    QTest::addColumn<QString>("rpActive");
    // The date rows use a day count of 7, so the expected caption date is today plus 7 days as
    // MMddyyyy.
    const QString date = QDate::currentDate().addDays(7).toString("MMddyyyy");
    // With the version-5 flag the captions at load and after activation differ in their mnemonic
    // and spacing.
    QTest::newRow("values, version 5")
        << true << "7" << "OHUZIM" << "NNA Date: " + date << "&NNA Date: " + date
        << "Def &RP: OHUZIM" << "Def RP:OHUZIM";
    // Without the version-5 flag both buttons show their placeholder captions at load and after
    // activation.
    QTest::newRow("values, version 4")
        << false << "7" << "OHUZIM" << "NNA Date: [IE5 Option]" << "NNA Date: [IE5 Option]"
        << "Def RP: [IE5 Option]" << "Def RP: [IE5 Option]";
    // Empty values leave both buttons with their designed captions, including the routing-prefix
    // caption that names OHUZIM.
    QTest::newRow("empty values keep the designed captions")
        << true << "" << "" << "&Default NNADate" << "&Default NNADate" << "Def RtPref: OHUZIM"
        << "Def RtPref: OHUZIM";
    // A day count of 0 is not above zero, so the date button keeps its designed caption while the
    // routing prefix still shows.
    QTest::newRow("day count not above 0") << true << "0" << "X" << "&Default NNADate"
                                           << "&Default NNADate" << "Def &RP: X" << "Def RP:X";
}

void TestPortalWindow::fillCaptions()
{
    QFETCH(bool, ie5);
    QFETCH(QString, days);
    QFETCH(QString, rp);
    QFETCH(QString, dateAtLoad);
    QFETCH(QString, dateActive);
    QFETCH(QString, rpAtLoad);
    QFETCH(QString, rpActive);
    Portal p(false, [&](core::modZIDadoza& mod) {
        mod.gIE5Plus = ie5;
        mod.gNNADays = days;
        mod.gDefaultRP = rp;
    });
    QCOMPARE(p.window->cmdNNADate->text(), dateAtLoad);
    QCOMPARE(p.window->cmdRP->text(), rpAtLoad);
    // Activation rewrites the captions, so each row checks the state at load and after activation
    // separately.
    activate(*p.window);
    QCOMPARE(p.window->cmdNNADate->text(), dateActive);
    QCOMPARE(p.window->cmdRP->text(), rpActive);

    // A value changed meanwhile (the setup screen) shows at the next activation.
    if (ie5 && !rp.isEmpty()) {
        p.mod.gDefaultRP = QStringLiteral("NEWRP1");
        activate(*p.window);
        QCOMPARE(p.window->cmdRP->text(), QStringLiteral("Def RP:NEWRP1"));
    }
}

void TestPortalWindow::designedControls()
{
    Portal p;
    portal::frmPortal& w = *p.window;
    QCOMPARE(w.cmdSaveLocator->text(), QStringLiteral("Save Locator+"));
    QCOMPARE(w.cmdSaveLocator->toolTip(),
             QStringLiteral("Click this button if you don't see the appropriate 'Saved To' "
                            "message in the yellow box at the top."));
    QCOMPARE(w.cmdSaveCancel->toolTip(),
             QStringLiteral("Click this button if you don't see the appropriate 'Saved Cancel' "
                            "message in the yellow box at the top."));
    QCOMPARE(w.cmdSetup->text(), QStringLiteral("Setup Screen"));
    QCOMPARE(w.SSCommandStop->text(), QStringLiteral("&Stop Search"));
    QCOMPARE(w.SSCommandStop->toolTip(),
             QStringLiteral("Click here to stop a failing URL search."));
    QCOMPARE(w.SSCommandHelp->text(), QStringLiteral("ZIDadoza &Help"));
    QCOMPARE(w.SSCommandHelp->toolTip(),
             QStringLiteral("Click here to load the ZIDadoza Help File."));
    QCOMPARE(w.SSCommandExit->text(), QStringLiteral("E&xit ZIDadoza"));
    QCOMPARE(w.SSCommandExit->toolTip(),
             QStringLiteral("Click here to exit ZIDadoza after Logging off DOCLINE."));
    QCOMPARE(w.mnuEdit->title(), QStringLiteral("&Edit"));
    QCOMPARE(w.mnuEditCopy->text(), QStringLiteral("&Copy"));
    QCOMPARE(w.mnuEditPaste->text(), QStringLiteral("&Paste"));
    // The tips label has a pale yellow background and wraps its words, while its text color starts
    // as the application palette's text color.
    QCOMPARE(w.lblTips->palette().color(QPalette::Window), QColor(255, 255, 192));
    QVERIFY(w.lblTips->wordWrap());
    QCOMPARE(w.tipsColor(), QApplication::palette().color(QPalette::Text));
}

void TestPortalWindow::pageTools()
{
    Portal p(false, [](core::modZIDadoza& mod) {
        mod.gNNADays.clear();
        mod.gDefaultRP = QStringLiteral("ABCDEF");
    });
    portal::frmPortal& w = *p.window;
    // With the day count cleared, ShowFillTools leaves the date button hidden and disabled but
    // shows and enables the routing and patron tools, and leaves Save Locator alone.
    w.ShowFillTools();
    QVERIFY(!w.toolVisible(Tool::NNADate));  // no date: keeps its state
    QVERIFY(!w.toolEnabled(Tool::NNADate));
    QVERIFY(w.toolVisible(Tool::RP) && w.toolEnabled(Tool::RP));
    QVERIFY(w.toolVisible(Tool::PatronList) && w.toolEnabled(Tool::PatronList));
    QVERIFY(!w.toolVisible(Tool::SaveLocator));

    w.setToolVisible(Tool::SaveLocator, true);
    w.setToolEnabled(Tool::SaveLocator, true);
    w.setToolVisible(Tool::SaveCancel, true);
    w.setToolEnabled(Tool::SaveCancel, false);
    // HidePageTools hides and disables the date, routing, Save Locator and patron tools; Save
    // Cancel is only hidden.
    w.HidePageTools();
    for (Tool tool : {Tool::NNADate, Tool::RP, Tool::SaveLocator, Tool::PatronList}) {
        QVERIFY(!w.toolVisible(tool));
        QVERIFY(!w.toolEnabled(tool));
    }
    QVERIFY(!w.toolVisible(Tool::SaveCancel));
    QVERIFY(!w.toolEnabled(Tool::SaveCancel));  // keeps its enabled state
}

void TestPortalWindow::panelResize_data()
{
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<int>("stopHeight");
    // The Stop height is the smaller of the panel height and a third of its width: 300 wide gives
    // 100 against 50, so 50; 120 wide gives 40 against 60, so 40.
    QTest::newRow("wide: Stop as high as the panel") << QSize(300, 50) << 50;
    QTest::newRow("narrow: Stop W/3 high") << QSize(120, 60) << 40;
}

void TestPortalWindow::panelResize()
{
    QFETCH(QSize, panel);
    QFETCH(int, stopHeight);
    Portal p;
    portal::frmPortal& w = *p.window;
    w.show();
    w.SSPanel1->resize(panel);
    // Each button takes a third of the width by integer division, and Help and Exit always take
    // the full panel height.
    const int third = panel.width() / 3;
    QCOMPARE(w.SSCommandStop->geometry(), QRect(0, 0, third, stopHeight));
    QCOMPARE(w.SSCommandHelp->geometry(), QRect(third, 0, third, panel.height()));
    QCOMPARE(w.SSCommandExit->geometry(), QRect(2 * third, 0, third, panel.height()));
    w.close();
}

void TestPortalWindow::arrangementHoldsAtEverySize()
{
    Portal p;
    portal::frmPortal& w = *p.window;
    // Leaving the maximized state first lets the resizes below take effect.
    w.setWindowState(Qt::WindowNoState);
    w.show();
    for (const QSize size : {QSize(606, 448), QSize(1200, 900), QSize(320, 240)}) {
        w.resize(size);
        // Posted events, layout requests among them, are flushed so the geometry is current before
        // it is measured.
        QApplication::sendPostedEvents();
        // Maps each control's origin into window coordinates, so controls nested in different
        // parents can be compared.
        const auto at = [&](QWidget* c) { return c->mapTo(&w, QPoint(0, 0)); };
        // Top band: panel, message box, patron list, left to right; the browser beneath.
        QVERIFY(at(w.SSPanel1).x() < at(w.lblTips).x());
        QVERIFY(at(w.lblTips).x() < at(w.List1).x());
        QVERIFY(at(w.WebBrowser1).y() >= at(w.lblTips).y() + w.lblTips->height());
        // Bottom row: the five buttons and the address line below the browser.
        const int browserBottom = at(w.WebBrowser1).y() + w.WebBrowser1->height();
        // Five buttons and the address line, which must all lie below the browser and run left to
        // right in this order.
        QWidget* row[] = {w.cmdSaveLocator, w.cmdSaveCancel, w.lblCurrentURL, w.cmdRP,
                          w.cmdNNADate, w.cmdSetup};
        for (int i = 0; i < 6; ++i) {
            QVERIFY(at(row[i]).y() >= browserBottom);
            if (i > 0)
                QVERIFY(at(row[i - 1]).x() < at(row[i]).x());
        }
        // The Setup button's right edge stays inside the window, so the row does not spill off at
        // the smallest size.
        QVERIFY(at(w.cmdSetup).x() + w.cmdSetup->width() <= w.width());
    }
    w.close();
}

void TestPortalWindow::helpFileMissingOnce()
{
    Portal p;
    // With no help path, the first click shows one critical box with an OK button and disables
    // Help, so the second click adds nothing.
    p.mod.gHelpFile.clear();
    p.window->SSCommandHelp->click();
    p.window->SSCommandHelp->click();  // switched off: nothing
    QCOMPARE(p.rig.dialogs.boxes.size(), 1);
    const ScriptedDialogs::Box& box = p.rig.dialogs.boxes[0];
    QCOMPARE(box.text, QStringLiteral("ZIDadoza Help File Not Found!  Refresh the Installation."));
    QCOMPARE(box.title, QStringLiteral("Help File Not Found"));
    QCOMPARE(box.icon, platform::Dialogs::Icon::Critical);
    QCOMPARE(box.buttons, platform::Dialogs::Buttons::Ok);
    QVERIFY(!p.window->SSCommandHelp->isEnabled());
}

void TestPortalWindow::helpOpensTheShippedGuide()
{
    // Start-up finds the guide that the build placed beside the program.
    PlatformRig start;
    // ZID_PROGRAM_DIR is given by the build; PrepareFolders must find the guide there and set
    // gHelpFile to it.
    core::modZIDadoza program(start.platform(), QStringLiteral(ZID_PROGRAM_DIR));
    program.gHostRoot = start.dataRoot();
    // The data root is created before PrepareFolders runs.
    QVERIFY(QDir().mkpath(start.dataRoot()));
    program.PrepareFolders();
    QCOMPARE(program.gHelpFile, QStringLiteral(ZID_PROGRAM_DIR "/ZIDadoza-Help.html"));

    // Every picture the guide shows was shipped with it.
    const QString guide = QString::fromUtf8(PlatformRig::readBytes(program.gHelpFile));
    // Each double-quoted img source in the guide must name a file beside the program that begins
    // with the PNG file signature.
    static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch& m : picture.globalMatch(guide)) {
        QVERIFY2(PlatformRig::readBytes(QStringLiteral(ZID_PROGRAM_DIR "/") + m.captured(1))
                     .startsWith("\x89PNG"),
                 qPrintable(m.captured(1)));
        ++pictures;
    }
    // At least three pictures must be found, so a guide whose pictures the pattern misses fails
    // too.
    QVERIFY(pictures >= 3);

    Portal p(false, [&](core::modZIDadoza& mod) { mod.gHelpFile = program.gHelpFile; });
    UrlCatcher opener;
    // File addresses go to the catcher instead of the desktop, so each click can be counted.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    p.window->SSCommandHelp->click();
    p.window->SSCommandHelp->click();
    // Unregistered before the catcher goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QUrl expected(QStringLiteral("file://" ZID_PROGRAM_DIR "/ZIDadoza-Help.html"));
    // Both clicks open the guide, with no message box, and Help stays enabled.
    QCOMPARE(opener.urls, (QList<QUrl>{expected, expected}));
    QCOMPARE(p.rig.dialogs.boxes.size(), 0);
    QVERIFY(p.window->SSCommandHelp->isEnabled());
}

void TestPortalWindow::stopAndSetup()
{
    Portal p;
    // Stop reaches the main browser exactly once; Setup runs the callback the fixture counts in
    // setupShown.
    p.window->SSCommandStop->click();
    QCOMPARE(p.browser.stops, 1);
    p.window->cmdSetup->setVisible(true);
    p.window->cmdSetup->click();
    QCOMPARE(p.setupShown, 1);
}

void TestPortalWindow::closingClosesEveryOtherWindow()
{
    Portal p;
    portal::frmPortal& w = *p.window;
    w.show();
    // A plain top-level widget with no tie to the main window; Exit must hide it too.
    QWidget setup;  // the setup screen, loaded and shown
    setup.show();
    // Two pop-up windows, the second opened from the first.
    QVERIFY(p.openPopup(p.browser));
    QVERIFY(p.openPopup(*p.popupBrowsers[0]));
    QCOMPARE(p.popupBrowsers.size(), 2);
    QList<QPointer<QWidget>> popups;
    for (const auto& b : p.popupBrowsers)
        popups.append(b->view->window());
    QVERIFY(popups[0]->isVisible() && popups[1]->isVisible());

    // Exit hides the main window and the other top-level widget, and both pop-ups, the second
    // opened from the first, are deleted once deferred deletions are flushed.
    w.SSCommandExit->click();
    QVERIFY(!w.isVisible());
    QVERIFY(!setup.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popups[0].isNull());
    QVERIFY(popups[1].isNull());
}

void TestPortalWindow::fillsAndPatronListWiring()
{
    Portal p(false, [](core::modZIDadoza& mod) {
        PlatformRig::writeBytes(mod.programFile(portal::kPatronListFile),
                                "Doe, Jane [17]\r\n");
        // With the number-only setting, the patron entry "Doe, Jane [17]" is typed as "[17]".
        mod.gSendPatronNumberOnly = true;
    });
    portal::frmPortal& w = *p.window;
    // No document yet: the clicks type nothing, and say so.
    w.cmdRP_Click();
    QCOMPARE(w.tipsText(), QStringLiteral("The routing prefix could not be typed: this page "
                                          "shows no request form with its field."));
    QCOMPARE(w.tipsColor(), QColor(255, 0, 0));
    w.List1_DblClick();

    auto page = requestFormPage();
    p.browser.doc = page;
    // With the request page loaded, the routing and date clicks reach the form inside two frame
    // levels and fill its named inputs.
    w.cmdRP_Click();
    w.cmdNNADate_Click();
    QCOMPARE(field(page, "PREFIX_LIBID"), QStringLiteral("ABCDEF"));
    QCOMPARE(field(page, "NEED_BY_DATE"), p.mod.gNNADate);

    // Selecting a row shows the hint on skipping by initial letter and double-clicking.
    w.List1->setCurrentRow(0);
    QCOMPARE(w.tipsText(),
             QStringLiteral("Press the Initial Letter in Patron Name to Skip Down The List.    "
                            "Double-Click on Patron To Select"));
    // Return on the list selects the patron as a double-click would and fills the patron-name
    // field.
    QTest::keyClick(w.List1, Qt::Key_Return);
    QCOMPARE(w.selectedPatron(), QStringLiteral("[17]"));
    QCOMPARE(field(page, "PNAME"), QStringLiteral("[17]"));

    // A document that is not an HTML page is left alone.
    p.browser.doc = dom::Document::create(QStringLiteral("file:///x.pdf"), false);
    // Only that the click returns is checked: nothing is typed into a document that is not HTML.
    w.cmdRP_Click();

    // A write that the page dropped (its field had gone) is not passed over in silence.
    w.setTipsColor(Qt::black);
    emit p.browser.writeDropped();
    QCOMPARE(w.tipsText(), QStringLiteral("The page changed before ZIDadoza could type into it: "
                                          "nothing was typed there. Please try again."));
    QCOMPARE(w.tipsColor(), QColor(255, 0, 0));
}

void TestPortalWindow::editMenuCopy()
{
    Portal p(false, [](core::modZIDadoza& mod) {
        PlatformRig::writeBytes(mod.programFile(portal::kPatronListFile), "Doe, Jane [17]\r\n");
    });
    portal::frmPortal& w = *p.window;
    w.show();
    w.ShowFillTools();
    // A right-click on the date button opens the Edit menu with Copy enabled and Paste disabled,
    // and Copy puts the NNA date on the clipboard.
    QTest::mouseClick(w.cmdNNADate, Qt::RightButton);
    QVERIFY(w.mnuEdit->isVisible());
    QVERIFY(w.mnuEditCopy->isEnabled());
    QVERIFY(!w.mnuEditPaste->isEnabled());
    w.mnuEditCopy->trigger();
    w.mnuEdit->close();
    QCOMPARE(p.clipboard.text(), p.mod.gNNADate);

    // The selected patron, from a right-click on the list; the selection stays.
    w.List1->setCurrentRow(0);
    // Focus is moved off the list first, so the copied patron comes from the right-click on the
    // list rather than from focus.
    w.cmdSetup->setFocus();
    QTest::mouseClick(w.List1->viewport(), Qt::RightButton, {}, QPoint(200, 200));
    QVERIFY(w.mnuEdit->isVisible());
    QVERIFY(w.mnuEditCopy->isEnabled());
    w.mnuEditCopy->trigger();
    w.mnuEdit->close();
    QCOMPARE(p.clipboard.text(), QStringLiteral("Doe, Jane [17]"));
    // The right-click leaves the list's current row unchanged.
    QCOMPARE(w.List1->currentRow(), 0);
    w.close();
}

void TestPortalWindow::tipsClickShowsFillTools()
{
    Portal p;
    // A click on the tips label shows the fill tools; the date button shows here because the
    // fixture's day count is 10.
    QTest::mouseClick(p.window->lblTips, Qt::LeftButton);
    QVERIFY(p.window->toolVisible(Tool::NNADate));
    QVERIFY(p.window->toolVisible(Tool::RP));
    QVERIFY(p.window->toolVisible(Tool::PatronList));
}

QTEST_MAIN(TestPortalWindow)
#include "test_portal_window.moc"
