// What the user is told, and what is kept, when the program meets the unexpected on a desktop
// with a window manager and the real browser engine: a pop-up window closing itself while a box
// waits, a patron added to the list above the selection, a page of another site, another site's
// frame reloading inside a DOCLINE page, a page too deep to be read, and another site's frame
// asking for windows.
#include "platform/qt/QtDialogs.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "portal/frmWB.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"
#include "support/XDesktop.h"

#include <QInputDialog>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using enginetest::waitUntil;

namespace {

enginetest::XDesktop* desktop = nullptr;

// The program started with these patrons and logged on to the stand-in's home page.
bool startOnHome(ProgramRig& p, const QStringList& patrons)
{
    if (!p.prepare(patrons))
        return false;
    p.writeCompleteSettings();
    if (p.start().has_value() || !p.portal())
        return false;
    const QString home = p.url(QStringLiteral("/docline/home/home.cfm"));
    return waitUntil([&] { return p.portal()->currentUrlText() == home; }, 30000);
}

// Loads an address of either origin in the main browser and waits for its top-level completion.
portal::frmWB* visiblePopup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<portal::frmWB*>(w); popup && popup->isVisible())
            return popup;
    return nullptr;
}

const QString kNothingRead =
    QStringLiteral("Nothing Saved: No Request Data Could Be Read on This Page.");

}  // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void popupClosingItselfWhileTheLibidBoxWaits();
    void routedPatronAddedAboveTheSelection();
    void captureOfAnotherSitesPageRefused();
    void otherSitesFrameReloadingAtReceiptAddresses();
    void pageTooDeepToRead();
    void otherSitesFrameOpensWindowsOnlyOnAClick_data();
    void otherSitesFrameOpensWindowsOnlyOnAClick();
};

void TestReports::initTestCase()
{
    if (!desktop->installed())
        QSKIP(qPrintable(desktop->error()));
    QVERIFY2(desktop->running(), qPrintable(desktop->error()));
}

void TestReports::popupClosingItselfWhileTheLibidBoxWaits()
{
    ProgramRig p;
    platform::QtDialogs boxes;  // the program's own boxes, answered on the screen
    p.rig.dialogs.real = &boxes;
    QVERIFY(startOnHome(p, {QStringLiteral("Doe, Jane [1001]")}));
    QVERIFY(p.load(QStringLiteral("/docline/home/links.cfm")));
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    enginetest::evaluate(browser->page(),
                         QStringLiteral("document.getElementById('openLink').click()"));
    QPointer<portal::frmWB> popup;
    QVERIFY(waitUntil([&] { return (popup = visiblePopup()) && popup->isActiveWindow(); },
                      30000));
    QPointer<QWebEnginePage> popupPage =
        static_cast<platform::WebEngineBrowser&>(popup->browser()).page();
    QVERIFY(waitUntil([&] { return !popupPage->isLoading(); }, 30000));
    QVERIFY(p.load(QStringLiteral("/docline/ld/transfer/routing_info.cfm?reqnum=4711")));
    popup->activateWindow();
    QVERIFY(waitUntil([&] { return popup->isActiveWindow(); }, 10000));

    // While the routed-to LIBID box waits, the pop-up's page goes blank: the pop-up closes
    // itself. The box is answered once the pop-up has had its chance to go.
    QPointer<QInputDialog> box;
    bool blanked = false;
    QWidget* boxParent = nullptr;
    QTimer answer;
    answer.setInterval(50);
    connect(&answer, &QTimer::timeout, [&] {
        if (!box) {
            box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (box)
                boxParent = box->parentWidget();
            return;
        }
        if (!blanked) {
            blanked = true;
            popupPage->runJavaScript(QStringLiteral("location.href = 'about:blank'"));
            return;
        }
        if (popupPage
            && (popupPage->url() != QUrl(QStringLiteral("about:blank")) || popupPage->isLoading()))
            return;
        answer.stop();
        // Some more turns of the box's loop, in which a closing pop-up would have gone.
        QTimer::singleShot(500, box, [&] {
            box->setTextValue(QStringLiteral("othrlb"));
            box->accept();
        });
    });
    answer.start();
    QVERIFY(p.load(QStringLiteral("/docline/ld/transfer/create_docline_request.cfm")));

    QVERIFY(blanked);
    QCOMPARE(boxParent, static_cast<QWidget*>(p.portal()));
    QCOMPARE(PlatformRig::readBytes(p.borrowFile(QStringLiteral("LDXTrfer.txt"))),
             QByteArray("\r\n4711 Sent To:OTHRLB"));
    QCOMPARE(p.portal()->tipsText(),
             "Transfer Library Saved to File:  " + p.borrowFile(QStringLiteral("LDXTrfer.txt"))
                 + ".");
    // The pop-up went once the box had returned; the program goes on.
    QVERIFY(waitUntil([&] { return popup.isNull(); }, 10000));
    QVERIFY(p.portal()->isVisible());
}

void TestReports::routedPatronAddedAboveTheSelection()
{
    ProgramRig p;
    QVERIFY(startOnHome(p, {QStringLiteral("Doe, Jane [1001]"), QStringLiteral("Young, Zoe [4004]")}));
    portal::frmPortal* w = p.portal();
    // The user chooses the second patron with the mouse.
    w->ShowFillTools();
    QVERIFY(waitUntil([&] { return w->List1->isVisible(); }));
    QListWidget* list = w->List1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Young, Zoe [4004]"));
    QCOMPARE(w->tipsText(), QStringLiteral("Press the Initial Letter in Patron Name to Skip Down "
                                           "The List.    Double-Click on Patron To Select"));

    // A brief receipt routes Smith, who sorts above the selection.
    QVERIFY(p.load(QStringLiteral("/docline/requests/borrow/createJournalTransaction.cfm")));

    const QString path = p.borrowFile(QStringLiteral("62345678.txt"));
    QCOMPARE(w->tipsText(), "Brief Request Info Saved to File:  " + path
                                + "\r\nClick on the Request Number below to save the complete "
                                  "data set.  Added  Smith, Ann [3003]  To List of Patrons...");
    QCOMPARE(list->item(1)->text(), QStringLiteral("Smith, Ann [3003]"));
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), QStringLiteral("Young, Zoe [4004]"));
}

void TestReports::captureOfAnotherSitesPageRefused()
{
    ProgramRig p;
    QVERIFY(startOnHome(p, {QStringLiteral("Doe, Jane [1001]")}));
    // DOCLINE's receipt, served from a site that the settings do not name.
    const QString address =
        p.standin.otherUrl(QStringLiteral("/docline/requests/receipt/receipt.cfm?Program=Doc"))
            .toString();
    QVERIFY(p.loadAddress(address));
    QCOMPARE(p.portal()->tipsText(),
             "Nothing Saved: This Page Comes From http://127.0.0.2:"
                 + QString::number(p.standin.otherOrigin().port()) + ", Not From DOCLINE.");
    QCOMPARE(p.portal()->tipsColor(), QColor(255, 0, 0));
    QCOMPARE(p.exchangeFiles(), QStringList());
}

void TestReports::otherSitesFrameReloadingAtReceiptAddresses()
{
    ProgramRig p;
    QVERIFY(startOnHome(p, {QStringLiteral("Doe, Jane [1001]")}));
    QVERIFY(p.load(QStringLiteral("/docline/requests/receipt/receipt.cfm?Program=Doc&advert")));
    // The advertising frame has reloaded itself at every address of its list.
    QVERIFY2(waitUntil([&] { return p.portal()->currentUrlText().endsWith(QLatin1String("&done")); },
                       30000),
             qPrintable(p.portal()->currentUrlText()));
    // One record of the one display, on the lending side; nothing for Loansome Doc.
    QCOMPARE(p.exchangeFiles(), QStringList{QStringLiteral("ZUVudo/SVPLData.txt")});
    const QByteArray data = PlatformRig::readBytes(p.loanFile(QStringLiteral("SVPLData.txt")));
    QCOMPARE(data.count("*42345679*"), 1);
    QVERIFY2(p.portal()->tipsText().startsWith(
                 QLatin1String("Request Info for Incoming Requests Beginning with # 42345679")),
             qPrintable(p.portal()->tipsText()));
}

void TestReports::pageTooDeepToRead()
{
    ProgramRig p;
    QVERIFY(startOnHome(p, {QStringLiteral("Doe, Jane [1001]")}));
    QVERIFY(p.load(QStringLiteral("/docline/requests/receipt/receipt.cfm?Program=Doc&deep")));
    QCOMPARE(p.portal()->tipsText(), kNothingRead);
    QCOMPARE(p.portal()->tipsColor(), QColor(255, 0, 0));
    QCOMPARE(p.exchangeFiles(), QStringList());
}

QList<portal::frmWB*> popups()
{
    QList<portal::frmWB*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<portal::frmWB*>(w))
            found.append(popup);
    return found;
}

void TestReports::otherSitesFrameOpensWindowsOnlyOnAClick_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("windows with addresses") << "/docline/home/sponsored.cfm";
    QTest::newRow("blank windows") << "/docline/home/sponsored.cfm?blank";
}

// Another site's frame inside a DOCLINE page asks for 60 windows as it loads: none opens. Its
// link clicked by the user opens one, and only that one.
void TestReports::otherSitesFrameOpensWindowsOnlyOnAClick()
{
    QFETCH(QString, page);
    ProgramRig p;
    QVERIFY(startOnHome(p, {}));
    p.portal()->showMaximized();
    QVERIFY(p.load(page));
    const QString done =
        p.standin.otherUrl(QStringLiteral("/elsewhere/popups.cfm?done")).toString();
    QVERIFY2(waitUntil([&] { return p.portal()->currentUrlText() == done; }, 30000),
             qPrintable(p.portal()->currentUrlText()));

    // The frame fills the view's top-left corner; its link fills the frame.
    auto* engine = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    QWidget* target = engine->view()->focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(200, 150));
    QVERIFY(waitUntil([&] { return !popups().isEmpty(); }, 30000));
    // New windows reach the program in the order asked for: the frame's earlier ones are decided.
    QCOMPARE(popups().size(), 1);
    const QString white = p.standin.otherUrl(QStringLiteral("/white.html")).toString();
    QVERIFY2(waitUntil([&] { return p.portal()->currentUrlText() == white; }, 30000),
             qPrintable(p.portal()->currentUrlText()));
    QCOMPARE(popups().size(), 1);
    QVERIFY(p.portal()->isVisible());
    // The refused windows' browsers are gone: no view is left outside a window.
    int strayViews = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        strayViews += qobject_cast<QWebEngineView*>(w) != nullptr;
    QCOMPARE(strayViews, 0);
}

int main(int argc, char** argv)
{
    enginetest::XDesktop session;  // before the application, which connects to it
    desktop = &session;
    if (session.running())
        qputenv("QT_QPA_PLATFORM", "xcb");
    enginetest::EngineEnvironment environment;
    QApplication app(argc, argv);
    TestReports test;
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_reports.moc"
