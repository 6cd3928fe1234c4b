// The pop-up browser window: one per new-window request, its sizes, the full-text archive spread,
// closing on the blank page and the addresses it reports to the main window.
#include "test_portal_doubles.h"

#include <QDialog>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// Outer size less 100 twips each way, in pixels.
QSize expectedBrowserSize(const QWidget& window)
{
    // Pixels become twips at 15 per pixel, lose 100 twips and become pixels again, rounded; for a
    // 689-pixel width that is 10335 - 100 = 10235 twips, 682.33 pixels, 682. Because 100/15 is
    // about 6.67, the result for any whole pixel size is 7 pixels less.
    const QSize outer = window.frameGeometry().size();
    return QSize(qRound((outer.width() * 15 - 100) / 15.0),
                 qRound((outer.height() * 15 - 100) / 15.0));
}

// Fixture for one pop-up: a fresh Portal whose main browser asks for a new window, with that
// pop-up's browser and its top-level window kept for the test.
struct Popup {
    Popup()
    {
        // openPopup answers null when the handler let the new browser go, so the window is looked
        // up only when one came back.
        browser = p.openPopup(p.browser);
        if (browser)
            window = qobject_cast<portal::frmWB*>(browser->view->window());
    }
    // Runs before the members go, so the window is closed and deferred deletions are flushed while
    // the Portal is still alive; a window the test already deleted is skipped because the QPointer
    // is null.
    ~Popup()
    {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Portal p;
    ScriptedBrowser* browser = nullptr;
    // Guarded pointer: it turns null once the window object is deleted, which the closing tests
    // check with isNull.
    QPointer<portal::frmWB> window;
};

}  // namespace

class TestPopup : public QObject {
    Q_OBJECT
private slots:
    void opensOneWindowPerRequest();
    void sizing();
    void reportsEveryCompletedAddress();
    void fullTextArchiveSpreadsOverTheScreen_data();
    void fullTextArchiveSpreadsOverTheScreen();
    void closesOnBlankPage_data();
    void closesOnBlankPage();
    void closesOnBlankPageOnceTheWaitingBoxHasGone();
    void nonHtmlDocumentChangesNothing();
    void noBrowserNoWindow();
};

void TestPopup::opensOneWindowPerRequest()
{
    Popup a;
    QVERIFY(a.window);
    QVERIFY(a.window->isVisible());
    QCOMPARE(a.window->windowTitle(),
             QStringLiteral(
                 "DOCLINE Search Window   (Click the x on the right---to close this Window)"));
    // Dividing by 15 twips per pixel gives 10335 / 15 = 689 and 5355 / 15 = 357.
    QCOMPARE(a.window->size(), QSize(689, 357));  // 10335 by 5355 twips
    QCOMPARE(&a.window->browser(), static_cast<platform::Browser*>(a.browser));

    // A second request of the main page, and one from inside the pop-up: a window each.
    platform::Browser* second = a.p.openPopup(a.p.browser);
    // This request comes from the pop-up's own browser, so pop-ups must hand on new-window
    // requests just as the main page does.
    platform::Browser* third = a.p.openPopup(*a.browser);
    QVERIFY(second && third && second != third && second != a.browser);
    // popupBrowsers holds every browser made for a pop-up, in order: the fixture's first, then the
    // second and third.
    QCOMPARE(a.p.popupBrowsers.size(), 3);
    for (const auto& b : a.p.popupBrowsers)
        QVERIFY(b->view->window()->isVisible());

    // Closing one leaves the windows it opened.
    a.window->close();
    // Flushing deferred deletions makes the first window really go before the check that the
    // third, opened from inside it, still stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.p.popupBrowsers[2]);
    QVERIFY(a.p.popupBrowsers[2]->view->window()->isVisible());
    // The two remaining windows are closed by hand; the fixture's destructor then finds its own
    // window already gone.
    a.p.popupBrowsers[1]->view->window()->close();
    a.p.popupBrowsers[2]->view->window()->close();
}

void TestPopup::sizing()
{
    Popup a;
    // At opening the browser widget sits at the window's origin and is sized by the twip rule on
    // the outer frame.
    QCOMPARE(a.window->browserWidget()->size(), expectedBrowserSize(*a.window));
    QCOMPARE(a.window->browserWidget()->pos(), QPoint(0, 0));
    a.window->resize(500, 300);
    // 7 is the rounded 100-twip margin, the same drop expectedBrowserSize gives for every whole
    // pixel size.
    const QSize sized = a.window->frameGeometry().size() - QSize(7, 7);
    QCOMPARE(a.window->browserWidget()->size(), sized);

    // Becoming visible sizes the browser by the same rule.
    a.window->browserWidget()->resize(10, 10);
    // The widget was shrunk to 10 by 10 by hand, so this comparison passes only if becoming
    // visible sized it again.
    a.browser->becomeVisible(true);
    QCOMPARE(a.window->browserWidget()->size(), sized);
}

void TestPopup::reportsEveryCompletedAddress()
{
    Popup a;
    auto page = emptyPage(QStringLiteral("https://www.example.org/frames.html"));
    // A top-level completion reports the page's own address, not that of the frame listed with it.
    a.browser->complete(page, {QStringLiteral("https://www.example.org/left.html")});
    QCOMPARE(a.p.window->currentUrlText(), page->url());
    // A single frame completing afterwards replaces the address line with the frame's address: the
    // latest completion wins.
    a.browser->completeFrame(QStringLiteral("https://www.example.org/right.html"));
    QCOMPARE(a.p.window->currentUrlText(), QStringLiteral("https://www.example.org/right.html"));
    // Pop-ups take no part in recognition.
    a.browser->complete(emptyPage(
        QStringLiteral("https://docline.nlm.nih.gov/docline/requests/receipt/receipt.cfm?Program=LD")));
    // No capture is recorded even for a receipt address, so pop-up completions never reach the
    // main window's recognition.
    QVERIFY(a.p.captures.isEmpty());
}

void TestPopup::fullTextArchiveSpreadsOverTheScreen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("spreads");
    // The host is matched without regard to case and for any host of the same site; the site's
    // name appearing only in the path does not count.
    QTest::newRow("archive") << "https://www.jstor.org/stable/1" << true;
    QTest::newRow("archive in capitals") << "https://WWW.JSTOR.ORG/stable/1" << true;
    QTest::newRow("archive, another host of the site") << "https://links.jstor.org/sici?x" << true;
    QTest::newRow("other site") << "https://www.example.org/jstor.org" << false;
}

void TestPopup::fullTextArchiveSpreadsOverTheScreen()
{
    QFETCH(QString, url);
    QFETCH(bool, spreads);
    Popup a;
    // A size of 400 by 300 lets the non-spreading rows check that the window kept it.
    a.window->resize(400, 300);
    // The event is for a frame; the test uses the top-level address.
    a.browser->doc = emptyPage(url);
    a.browser->completeFrame(QStringLiteral("https://www.example.org/frame.html"));
    const QRect screen = a.window->screen()->geometry();
    if (spreads) {
        // Spreading places the outer frame over the whole screen from 0,0 by geometry, not by the
        // maximized state checked next.
        QCOMPARE(a.window->frameGeometry(), QRect(0, 0, screen.width(), screen.height()));
        QVERIFY(!(a.window->windowState() & Qt::WindowMaximized));
        // After spreading, the browser widget is resized by the same twip rule as at opening.
        QCOMPARE(a.window->browserWidget()->size(), expectedBrowserSize(*a.window));
        // Again after the user makes it smaller.
        a.window->resize(300, 200);
        a.browser->completeFrame(QStringLiteral("https://www.example.org/frame.html"));
        QCOMPARE(a.window->frameGeometry().size(), screen.size());
    } else {
        QCOMPARE(a.window->size(), QSize(400, 300));
    }
    // In every row the address line shows the frame's address, spread or not.
    QCOMPARE(a.p.window->currentUrlText(), QStringLiteral("https://www.example.org/frame.html"));
}

void TestPopup::closesOnBlankPage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("closes");
    // Only the exact lower-case address closes; another case or anything after it keeps the
    // window.
    QTest::newRow("blank") << "about:blank" << true;
    QTest::newRow("other case") << "About:Blank" << false;
    QTest::newRow("begins with it") << "about:blank#x" << false;
}

void TestPopup::closesOnBlankPage()
{
    QFETCH(QString, url);
    QFETCH(bool, closes);
    Popup a;
    // The address line is seeded so the test can see whether the blank page wrote to it.
    a.p.window->setCurrentUrlText(QStringLiteral("before"));
    a.browser->complete(emptyPage(url));
    QCOMPARE(a.window->isVisible(), !closes);
    // A closing pop-up leaves the main window's address as it was; one that stays reports the
    // address like any other.
    QCOMPARE(a.p.window->currentUrlText(), closes ? QStringLiteral("before") : url);
    // Closing only hides the window; it is deleted on the deferred-delete flush, after which the
    // guarded pointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(a.window.isNull(), closes);
}

void TestPopup::closesOnBlankPageOnceTheWaitingBoxHasGone()
{
    // A modal box waits (a print dialog of this pop-up's page, a box of the main window): the
    // pop-up reaching the blank page stays until the box has gone, then closes.
    Popup a;
    // The box has no parent and is modal; the next check makes sure it is the active modal widget
    // before the pop-up reaches the blank page.
    auto* box = new QDialog;
    box->setModal(true);
    box->show();
    QCOMPARE(QApplication::activeModalWidget(), box);
    a.browser->complete(emptyPage(QStringLiteral("about:blank")));
    // Even after deferred deletions are flushed the pop-up still exists and stays visible while
    // the box waits.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.window);
    QVERIFY(a.window->isVisible());

    // With the box gone, a zero-delay timer lets the event loop run one pass, which the waiting
    // close needs; the flush then deletes the window.
    delete box;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.window.isNull());
}

void TestPopup::nonHtmlDocumentChangesNothing()
{
    Popup a;
    a.window->resize(400, 300);
    a.p.window->setCurrentUrlText(QStringLiteral("before"));
    // Documents created with false here stand for pages that are not HTML: neither the blank
    // address nor the archive address may close, spread or report.
    a.browser->complete(dom::Document::create(QStringLiteral("about:blank"), false));
    a.browser->complete(dom::Document::create(QStringLiteral("https://www.jstor.org/x.pdf"), false));
    QVERIFY(a.window->isVisible());
    QCOMPARE(a.window->size(), QSize(400, 300));
    QCOMPARE(a.p.window->currentUrlText(), QStringLiteral("before"));
}

void TestPopup::noBrowserNoWindow()
{
    // Opening with no browser answers null and makes no window.
    QCOMPARE(portal::frmWB::Open(nullptr, {}), nullptr);
}

QTEST_MAIN(TestPopup)
#include "test_popup.moc"
