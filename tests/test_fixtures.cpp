// Fixture pages: the routing table, frames loaded or refused as the engine would, and the fixture
// browser's events and commands over them.
#include "../standin/Routes.h"
#include "browser/Dom.h"
#include "html/FixtureSite.h"
#include "support/FixtureBrowser.h"
#include "support/MemoryClipboard.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a read and returns the DomError code it throws, or 0 when it throws nothing. Other
// exceptions are not caught here and reach the test.
quint32 failureCode(const std::function<void()>& read)
{
    try {
        read();
    } catch (const dom::DomError& e) {
        return e.code();
    }
    return 0;
}

// The fixture site with routes from its own routes file and a base origin. Relative URLs such as
// /top.html load under that origin.
html::FixtureSite ownSite()
{
    return html::FixtureSite(ZID_FIXTURES "/site", ZID_FIXTURES "/site/routes.txt",
                             "http://fixture.test");
}

// The standin pages with the standin routes file; no origin argument is given here.
html::FixtureSite standinSite()
{
    return html::FixtureSite(ZID_STANDIN_PAGES, ZID_SOURCE_DIR "/standin/routes.txt");
}

using Event = QPair<QString, bool>;

// Turns each recorded documentComplete into a pair of its URL and its top-level flag, in the order
// they were emitted.
QList<Event> events(const QSignalSpy& spy)
{
    QList<Event> out;
    for (const QList<QVariant>& args : spy)
        out.append({args[0].toString(), args[1].toBool()});
    return out;
}

}  // namespace

class TestFixtures : public QObject {
    Q_OBJECT
private slots:
    void routesMatchPathAndQueryPrefix_data();
    void routesMatchPathAndQueryPrefix();
    void standinAndFixturesReadRoutesAlike_data();
    void standinAndFixturesReadRoutesAlike();
    void unreadableRoutesFileIsReported();
    void framesResolvedByOrigin();
    void nestedFramesAndOriginsFilledIn();
    void selfNestingStopsAtTheDepthLimit();
    void everyStandinRouteParses();
    void standinFramesetsResolveMainFrame();

    void browserEmitsFramesDeepestFirstThenTop();
    void navigatingFromAHandlerStopsTheOldEvents();
    void copyTakesTheMainFrameText();
    void commandsAndWritesAreRecorded();
    void newWindowOpensInTheHandedBackBrowser();
};

void TestFixtures::routesMatchPathAndQueryPrefix_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    QTest::newRow("path") << "/top.html" << "top.html";
    QTest::newRow("absolute") << "http://fixture.test/top.html" << "top.html";
    // Only the path and query are matched, so the host of an absolute URL does not matter.
    QTest::newRow("other origin, same routes") << "http://other.invalid/top.html" << "top.html";
    QTest::newRow("query prefix") << "/docline/sub.cfm?x=1&y=2" << "sub1.html";
    // For the same path, sub1.html is reached only by a query like the one in the previous row.
    // Other queries, and no query at all, reach sub2.html, so a listed route that does not match
    // is passed over.
    QTest::newRow("first match wins") << "/docline/sub.cfm?x=2" << "sub2.html";
    QTest::newRow("no query") << "/docline/sub.cfm" << "sub2.html";
    // Path matching is case-sensitive: a path that differs only in case finds no route.
    QTest::newRow("path has case") << "/Top.html" << "";
    QTest::newRow("no route") << "/nowhere.cfm" << "";
}

void TestFixtures::routesMatchPathAndQueryPrefix()
{
    QFETCH(QString, url);
    QFETCH(QString, file);
    const html::FixtureSite site = ownSite();
    QVERIFY2(site.errorString().isEmpty(), qPrintable(site.errorString()));
    const QString found = site.pageFile(url);
    // pageFile returns a full path, so only its file name is compared; an empty result means no
    // route.
    QCOMPARE(found.isEmpty() ? QString() : QFileInfo(found).fileName(), file);
}

void TestFixtures::standinAndFixturesReadRoutesAlike_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");
    QTest::newRow("trailing blanks") << QByteArray("/page.html  \tpage.html  \n") << "/page.html"
                                     << "page.html";
    QTest::newRow("blanks around the tab") << QByteArray("/page.html \t page.html\n")
                                           << "/page.html" << "page.html";
    QTest::newRow("query prefix, then a blank") << QByteArray("/s.cfm?x=1 \ts.html\n")
                                                << "/s.cfm?x=1&y=2" << "s.html";
    QTest::newRow("line end CRLF") << QByteArray("/page.html\tpage.html\r\n") << "/page.html"
                                   << "page.html";
    QTest::newRow("no route") << QByteArray("/page.html\tpage.html\n") << "/other.html" << "";
}

// The stand-in serves a page exactly where the fixture loader finds it.
void TestFixtures::standinAndFixturesReadRoutesAlike()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, url);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString routesFile = dir.filePath("routes.txt");
    QFile out(routesFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A comment line precedes the route, so both loaders must skip comments and trim the route
    // line the same way.
    out.write("# a comment\n" + line);
    out.close();

    // The standin's own loader and matcher; for each row their result must equal the fixture
    // site's result on the same file.
    const std::vector<standin::Route> routes = standin::loadRoutes(routesFile.toStdString());
    const standin::Route* served = standin::findRoute(routes, url.toStdString());
    QCOMPARE(served ? QString::fromStdString(served->file) : QString(), file);

    const html::FixtureSite site(dir.path(), routesFile, "http://fixture.test");
    QVERIFY2(site.errorString().isEmpty(), qPrintable(site.errorString()));
    const QString found = site.pageFile(url);
    QCOMPARE(found.isEmpty() ? QString() : QFileInfo(found).fileName(), file);
}

void TestFixtures::unreadableRoutesFileIsReported()
{
    // A routes file that cannot be read sets an error string and leaves no routes. Loading still
    // gives an empty page rather than failing.
    const html::FixtureSite site(ZID_FIXTURES, ZID_FIXTURES "/no-such-routes.txt");
    QVERIFY(!site.errorString().isEmpty());
    QVERIFY(site.routes().isEmpty());
    const auto doc = site.load("/top.html");  // an empty page, as for a missing route
    QCOMPARE(doc->body()->innerText(), QString());
}

void TestFixtures::framesResolvedByOrigin()
{
    const html::FixtureSite site = ownSite();
    const auto top = site.load("/top.html");
    QCOMPARE(top->url(), QString("http://fixture.test/top.html"));
    // top.html holds four frames: a page with no route, MainFrame, a page of another origin and a
    // frame without src.
    const dom::FrameList frames = top->frames();
    QCOMPARE(frames.length(), 4);

    // A missing route and a frame without src give empty documents.
    QCOMPARE(frames.item(0).document()->url(), QString("http://fixture.test/missing.html"));
    QCOMPARE(frames.item(0).document()->body()->innerText(), QString());
    QCOMPARE(frames.item(3).document()->url(), QString("about:blank"));

    QCOMPARE(frames.item(1).name(), QString("MainFrame"));
    QCOMPARE(frames.item(1).document()->url(), QString("http://fixture.test/docline/main.cfm"));

    const dom::Frame& remote = frames.item(2);
    // For a frame of another origin, reading its name or its document throws kAccessDenied.
    // privilegedDocument still returns that document.
    QCOMPARE(failureCode([&] { remote.name(); }), dom::kAccessDenied);
    QCOMPARE(failureCode([&] { remote.document(); }), dom::kAccessDenied);
    QCOMPARE(remote.privilegedDocument()->url(), QString("http://other.invalid/docline/sub.cfm?x=1"));
}

void TestFixtures::nestedFramesAndOriginsFilledIn()
{
    const html::FixtureSite site = ownSite();
    const auto main = site.load("/top.html")->frames().item(1).document();
    // The page's link comes back as an absolute URL under the site origin.
    QCOMPARE(main->all().tags("A").item(0)->attribute("href"),
             QString("http://fixture.test/docline/main.cfm"));
    const dom::FrameList subs = main->frames();
    QCOMPARE(subs.length(), 2);
    const auto first = subs.item(0).document();
    QCOMPARE(first->url(), QString("http://fixture.test/docline/sub.cfm?x=1&y=2"));
    QCOMPARE(first->forms().item(0)->name(), QString("ROUTING"));
    // framePath lists frame indexes from the top: frame 1 of the top page, then frame 0 inside it.
    QCOMPARE(first->framePath(), QList<int>({1, 0}));
    QCOMPARE(subs.item(1).document()->all().tags("TABLE").item(0)->rows().item(0)->innerText(),
             QString("*12345678*"));
}

void TestFixtures::selfNestingStopsAtTheDepthLimit()
{
    const html::FixtureSite site = ownSite();
    // loop.html frames itself. Levels are loaded until reading the next frame's document throws,
    // and the number of levels reached must equal kMaxFrameDepth.
    auto doc = site.load("/loop.html");
    int depth = 0;
    while (true) {
        const dom::Frame& frame = doc->frames().item(0);
        if (failureCode([&] { frame.document(); }) != 0)
            break;
        doc = frame.document();
        ++depth;
    }
    QCOMPARE(depth, html::FixtureSite::kMaxFrameDepth);
}

void TestFixtures::everyStandinRouteParses()
{
    const html::FixtureSite site = standinSite();
    QVERIFY2(site.errorString().isEmpty(), qPrintable(site.errorString()));
    QVERIFY(site.routes().size() > 10);
    for (const html::FixtureSite::Route& route : site.routes()) {
        // Rebuilds the URL from the route's path and query prefix. The lookup must then come back
        // to this route's own file rather than an earlier route's.
        const QString url = route.queryPrefix.isEmpty() ? route.path : route.path + '?' + route.queryPrefix;
        const QString file = site.pageFile(url);
        QVERIFY2(QFileInfo(file).fileName() == QFileInfo(route.file).fileName(),
                 qPrintable(url + " reaches " + file + ", not " + route.file));
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // No double opening brace may remain in a page's HTML, and each parsed page needs a body
        // and more than three elements.
        QVERIFY2(!site.pageHtml(url).contains("{{"), qPrintable(url));
        const auto doc = site.load(url);
        QVERIFY2(doc->body(), qPrintable(url));
        QVERIFY2(doc->all().length() > 3, qPrintable(url));
    }
}

void TestFixtures::standinFramesetsResolveMainFrame()
{
    const html::FixtureSite site = standinSite();
    // The page has two frames. Its second frame, MAINFRAME, holds frames of its own, and the first
    // table row of its first frame starts with the DOCID value from the query.
    const auto full = site.load("/docline/requests/status/statusFrame.cfm?DOCID=32345678");
    const dom::FrameList frames = full->frames();
    QCOMPARE(frames.length(), 2);
    QCOMPARE(frames.item(1).name(), QString("MAINFRAME"));
    const auto main = frames.item(1).document();
    QVERIFY(main->frames().length() > 0);
    const auto work = main->frames().item(0).document();
    const QString first = work->all().tags("TABLE").item(0)->rows().item(0)->innerText();
    QVERIFY2(first.startsWith("*32345678*"), qPrintable(first));
    QVERIFY(work->all().tags("TABLE").item(0)->innerText().contains("Bill to:    DEMOLB"));

    const auto refused = site.load("/docline/requests/status/status.cfm?Type=locator");
    // The locator page also has two frames. The first is of another origin, so its name cannot be
    // read, while the second, NAVBAR, can.
    QCOMPARE(refused->frames().length(), 2);
    QCOMPARE(failureCode([&] { refused->frames().item(0).name(); }), dom::kAccessDenied);
    QCOMPARE(refused->frames().item(1).name(), QString("NAVBAR"));
}

void TestFixtures::browserEmitsFramesDeepestFirstThenTop()
{
    const html::FixtureSite site = ownSite();
    FixtureBrowser browser(&site, nullptr);
    QSignalSpy spy(&browser, &platform::Browser::documentComplete);
    std::shared_ptr<dom::Document> seen;
    // The handler keeps the browser's document at the top-level event. This shows the document is
    // already the new page when that event arrives.
    connect(&browser, &platform::Browser::documentComplete, this,
            [&](const QString&, bool top) { if (top) seen = browser.document(); });
    browser.navigate("/top.html");
    // Frames are reported depth first, with children before their parent: MainFrame's two
    // sub-frames come before MainFrame. The frame of another origin is reported too, and the top
    // page comes last with its flag set.
    QCOMPARE(events(spy), (QList<Event>{
                              {"http://fixture.test/missing.html", false},
                              {"http://fixture.test/docline/sub.cfm?x=1&y=2", false},
                              {"http://fixture.test/docline/sub.cfm", false},
                              {"http://fixture.test/docline/main.cfm", false},
                              {"http://other.invalid/docline/sub.cfm?x=1", false},
                              {"about:blank", false},
                              {"http://fixture.test/top.html", true},
                          }));
    QCOMPARE(seen, browser.document());
    // Only the top-level navigate call is recorded, not the frames it loaded.
    QCOMPARE(browser.navigations(), QStringList({"/top.html"}));
}

void TestFixtures::navigatingFromAHandlerStopsTheOldEvents()
{
    const html::FixtureSite site = ownSite();
    FixtureBrowser browser(&site, nullptr);
    QSignalSpy spy(&browser, &platform::Browser::documentComplete);
    bool once = false;
    // The first event's handler starts a new navigation. The rest of top.html's events are never
    // emitted, and sub.cfm reports only its own top-level event.
    connect(&browser, &platform::Browser::documentComplete, this, [&](const QString&, bool) {
        if (!once) {
            once = true;
            browser.navigate("/docline/sub.cfm");
        }
    });
    browser.navigate("/top.html");
    QCOMPARE(events(spy), (QList<Event>{{"http://fixture.test/missing.html", false},
                                        {"http://fixture.test/docline/sub.cfm", true}}));
    QCOMPARE(browser.document()->url(), QString("http://fixture.test/docline/sub.cfm"));
}

void TestFixtures::copyTakesTheMainFrameText()
{
    const html::FixtureSite site = ownSite();
    MemoryClipboard clipboard;
    FixtureBrowser browser(&site, &clipboard);
    // Before any navigation, SelectAll throws kInvalidCall.
    QCOMPARE(failureCode([&] { browser.exec(platform::Browser::Command::SelectAll); }), dom::kInvalidCall);

    browser.navigate("/top.html");  // a frameset: its MainFrame is copied
    browser.exec(platform::Browser::Command::Copy);
    QVERIFY(!clipboard.hasText());  // nothing selected yet
    browser.exec(platform::Browser::Command::SelectAll);
    browser.exec(platform::Browser::Command::Copy);
    // SelectAll then Copy on a frameset puts MainFrame's text on the clipboard, not the top
    // page's.
    QCOMPARE(clipboard.text(), QString("Main page"));

    // A page without frames copies its own text.
    browser.navigate("/docline/sub.cfm?x=1");
    browser.exec(platform::Browser::Command::SelectAll);
    browser.exec(platform::Browser::Command::Copy);
    QCOMPARE(clipboard.text(), QString("First sub-frame"));

    // A frameset whose MAINFRAME is of another origin is still copied, as the engine does.
    const html::FixtureSite standin = standinSite();
    FixtureBrowser locator(&standin, &clipboard);
    locator.navigate("/docline/requests/status/status.cfm?Type=locator");
    locator.exec(platform::Browser::Command::SelectAll);
    locator.exec(platform::Browser::Command::Copy);
    // The copied text must come from the cross-origin MAINFRAME, which is checked here by its
    // first characters.
    QVERIFY2(clipboard.text().startsWith("*32345690*"), qPrintable(clipboard.text()));
}

void TestFixtures::commandsAndWritesAreRecorded()
{
    const html::FixtureSite site = ownSite();
    FixtureBrowser browser(&site, nullptr);
    browser.navigate("/top.html");
    using C = platform::Browser::Command;
    browser.exec(C::SelectAll);
    QVERIFY(browser.isSelected());
    browser.exec(C::ClearSelection);
    QVERIFY(!browser.isSelected());
    // From here every command throws the given code, yet each one is still recorded, as the
    // command list below shows.
    browser.failCommands(0x80004005u);
    QCOMPARE(failureCode([&] { browser.exec(C::Copy); }), 0x80004005u);
    QCOMPARE(browser.commands(), (QList<C>{C::SelectAll, C::ClearSelection, C::Copy}));
    // stop is only counted here.
    browser.stop();
    QCOMPARE(browser.stops(), 1);

    const auto sub = browser.document()->frames().item(1).document()->frames().item(0).document();
    dom::Element* pname = sub->all().namedItem("PNAME");
    pname->focus();
    // Focusing the field and setting its text records two writes. The second holds the text and
    // addresses the field by its frame path and source index.
    pname->createTextRange().setText("Doe, Jane");
    QCOMPARE(browser.writes().size(), 2);
    QCOMPARE(browser.writes()[1].element, (dom::ElementPath{{1, 0}, pname->sourceIndex()}));
    QCOMPARE(browser.writes()[1].text, QString("Doe, Jane"));

    // A snapshot set by hand, and events driven by hand.
    auto doc = site.load("/docline/sub.cfm");
    // setDocument replaces the browser's page without navigating. emitComplete then emits an event
    // without loading anything, so that page stays in place.
    browser.setDocument(doc);
    QSignalSpy spy(&browser, &platform::Browser::documentComplete);
    browser.emitComplete("http://fixture.test/x", false);
    QCOMPARE(events(spy), (QList<Event>{{"http://fixture.test/x", false}}));
    QCOMPARE(browser.document(), doc);
}

void TestFixtures::newWindowOpensInTheHandedBackBrowser()
{
    const html::FixtureSite site = ownSite();
    FixtureBrowser main(&site, nullptr);
    // Without a handler the new window is refused and nullptr is returned, yet its URL is still
    // recorded in newWindows.
    QCOMPARE(main.openNewWindow("/top.html"), nullptr);  // no handler: refused
    std::unique_ptr<platform::Browser> popup;
    // The handler takes ownership of the new browser. The pointer returned is the one the handler
    // now holds, and that browser has already navigated to the given URL.
    main.setNewWindowHandler([&](std::unique_ptr<platform::Browser> b) { popup = std::move(b); });
    platform::Browser* opened = main.openNewWindow("/docline/sub.cfm");
    QVERIFY(opened && opened == popup.get());
    QCOMPARE(static_cast<FixtureBrowser*>(opened)->navigations(),
             QStringList({"/docline/sub.cfm"}));
    QCOMPARE(main.newWindows(), QStringList({"/top.html", "/docline/sub.cfm"}));
}

QTEST_GUILESS_MAIN(TestFixtures)
#include "test_fixtures.moc"
