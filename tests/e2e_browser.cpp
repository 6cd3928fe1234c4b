// The live browser against real pages: events, snapshots, writes, commands and new windows.
#include "browser/Dom.h"
#include "browser/ElementText.h"
#include "html/FixtureSite.h"
#include "browser/qt/WebEngineBrowser.h"
#include "support/EngineTest.h"
#include "support/StandinServer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

using enginetest::DocumentEvents;
using DocPtr = std::shared_ptr<dom::Document>;

namespace {

// Every document of a snapshot that can be read, by frame path ("", "1", "1/0"…).
void collectDocuments(const DocPtr& doc, const QString& key, QMap<QString, DocPtr>& out)
{
    out.insert(key, doc);
    for (int i = 0; i < doc->frames().length(); ++i) {
        const dom::Frame& f = doc->frames().item(i);
        if (!f.failCode() && f.document())
            collectDocuments(f.document(), key.isEmpty() ? QString::number(i)
                                                         : key + '/' + QString::number(i), out);
    }
}

QStringList tagsOf(const DocPtr& doc)
{
    QStringList tags;
    for (dom::Element* e : doc->all())
        tags << e->tagName();
    return tags;
}

QString bodyText(const DocPtr& doc)
{
    return doc->body() ? dom::elementText(*doc->body()) : QString();
}

// The engine's own innerText of the body of every readable document, by frame path.
const char* const kEngineTexts = R"((function () {
    var out = {};
    function walk(w, key) {
        var d;
        try { d = w.document; } catch (e) { return; }
        out[key] = d.body ? d.body.innerText : '';
        for (var i = 0; i < w.frames.length; i++)
            walk(w.frames[i], key === '' ? String(i) : key + '/' + i);
    }
    walk(window, '');
    return JSON.stringify(out);
})())";

// How many times the browser has read each document of the page, by frame path (its own count,
// kept beside the page in the isolated world).
const char* const kDocumentReads = R"((function () {
    var out = {};
    function walk(w, key) {
        var d;
        try { d = w.document; } catch (e) { return; }
        out[key] = d.__zidSeq || 0;
        for (var i = 0; i < w.frames.length; i++)
            walk(w.frames[i], key === '' ? String(i) : key + '/' + i);
    }
    walk(window, '');
    return JSON.stringify(out);
})())";

QVariantMap documentReads(QWebEnginePage* page)
{
    return QJsonDocument::fromJson(enginetest::evaluate(page, kDocumentReads,
                                                        QWebEngineScript::ApplicationWorld)
                                       .toString()
                                       .toUtf8())
        .toVariant()
        .toMap();
}

}  // namespace

using enginetest::evaluate;
using platform::WebEngineBrowser;

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void liveSnapshotAgreesWithFixture_data();
    void liveSnapshotAgreesWithFixture();
    void framesCompleteBeforeTopLevel();
    void snapshotReadsFramesAndRefusesOtherOrigin();
    void passwordValueNeverInSnapshot();
    void passwordValueNeverInXhtmlSnapshot();
    void writeThroughModelShowsInPage();
    void writeFindsElementAfterPageChanged();
    void readDocumentTakesThePageAsItStands();
    void submitNavigates();
    void frameSubmitReportsTheFrame();
    void selectAllCopyTakesMainFrameText_data();
    void selectAllCopyTakesMainFrameText();
    void newWindowOpensInHandedBackBrowser_data();
    void newWindowOpensInHandedBackBrowser();
    void refusedNewWindowStaysClosed();
    void ownSitesWindowsOpenWithoutAClick_data();
    void ownSitesWindowsOpenWithoutAClick();
    void pageCannotFakeDocumentComplete();
    void visibilityFollowsTheView();
    void changedDocumentIsReadAgainUnchangedOneIsNot();
    void topAddressReadsNoDocument();
    void readingNeverReceivedIsReadAgain();
    void documentChangedRightAfterItsLoadIsSeenChanged();
    void styleChangedAfterLoadIsReadAsShown_data();
    void styleChangedAfterLoadIsReadAsShown();

private:
    // Loads url and waits for its top-level event; the browser's events are in events.
    bool load(WebEngineBrowser& browser, DocumentEvents& events, const QString& url);

    QString url(const QString& pathAndQuery) const { return m_server.url(pathAndQuery).toString(); }
    QString otherUrl(const QString& pathAndQuery) const
    {
        return m_server.otherUrl(pathAndQuery).toString();
    }

    StandinServer m_server;
    std::unique_ptr<QWebEngineProfile> m_profile;
};

void TestBrowser::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_profile = std::make_unique<QWebEngineProfile>();
}

void TestBrowser::cleanupTestCase()
{
    m_server.stop();
}

bool TestBrowser::load(WebEngineBrowser& browser, DocumentEvents& events, const QString& url)
{
    events.clear();
    browser.navigate(url);
    return events.waitForTopLevel();
}

void TestBrowser::liveSnapshotAgreesWithFixture_data()
{
    QTest::addColumn<QString>("address");
    const html::FixtureSite site(ZID_STANDIN_PAGES, ZID_SOURCE_DIR "/standin/routes.txt");
    QVERIFY2(!site.routes().isEmpty(), qPrintable(site.errorString()));
    QSet<QString> seen;
    for (const auto& route : site.routes()) {
        const QString address = route.queryPrefix.isEmpty()
            ? route.path : route.path + '?' + route.queryPrefix;
        // The page nested too deep for a model, and the frameset around it.
        if (address.endsWith(QLatin1String("DEEP")) || address.endsWith(QLatin1String("&deep")))
            continue;
        if (!seen.contains(address)) {
            seen.insert(address);
            QTest::newRow(qPrintable(address)) << address;
        }
    }
}

// Each stand-in page as the engine shows it and as the fixture loader parses it: the same
// frames (names, refused ones), elements, forms, tables, values and element texts; and the
// element text agrees with the engine's own innerText.
void TestBrowser::liveSnapshotAgreesWithFixture()
{
    QFETCH(QString, address);
    const QString origin = m_server.origin().toString();
    const QString other = m_server.otherOrigin().toString();
    const html::FixtureSite site(ZID_STANDIN_PAGES, ZID_SOURCE_DIR "/standin/routes.txt", origin);
    const DocPtr fixture = site.load(url(address));

    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url(address)));
    const DocPtr live = browser.document();

    QMap<QString, DocPtr> liveDocs, fixtureDocs;
    collectDocuments(live, "", liveDocs);
    collectDocuments(fixture, "", fixtureDocs);
    QCOMPARE(liveDocs.keys(), fixtureDocs.keys());
    for (auto it = liveDocs.cbegin(); it != liveDocs.cend(); ++it) {
        const DocPtr l = it.value();
        const DocPtr f = fixtureDocs.value(it.key());
        const QByteArray where = (address + " frame [" + it.key() + "]").toUtf8();
        QVERIFY2(l->url() == f->url(), where.constData());
        QCOMPARE(tagsOf(l), tagsOf(f));
        QCOMPARE(l->frames().length(), f->frames().length());
        for (int i = 0; i < l->frames().length(); ++i) {
            const dom::Frame& lf = l->frames().item(i);
            const dom::Frame& ff = f->frames().item(i);
            QCOMPARE(lf.failCode(), ff.failCode());
            QCOMPARE(QString(lf.src()).replace(other, html::FixtureSite::otherOrigin()), ff.src());
            QCOMPARE(lf.frameElement()->sourceIndex(), ff.frameElement()->sourceIndex());
            if (!lf.failCode())
                QCOMPARE(lf.name(), ff.name());
        }
        QCOMPARE(l->forms().length(), f->forms().length());
        for (int i = 0; i < l->forms().length(); ++i)
            QCOMPARE(l->forms().item(i)->name(), f->forms().item(i)->name());
        for (int i = 0; i < l->all().length(); ++i) {
            dom::Element* le = l->all().item(i);
            dom::Element* fe = f->all().item(i);
            if (le->tagName() == "INPUT" || le->tagName() == "TEXTAREA")
                QCOMPARE(le->value(), fe->value());
            if (le->tagName() == "TABLE") {
                QCOMPARE(le->rows().length(), fe->rows().length());
                for (int r = 0; r < le->rows().length(); ++r) {
                    const dom::ElementList lc = le->rows().item(r)->cells();
                    const dom::ElementList fc = fe->rows().item(r)->cells();
                    QCOMPARE(lc.length(), fc.length());
                    for (int c = 0; c < lc.length(); ++c)
                        QCOMPARE(lc.item(c)->innerText(), fc.item(c)->innerText());
                }
            }
        }
        QCOMPARE(bodyText(l), bodyText(f));
    }

    const QJsonObject engine = QJsonDocument::fromJson(
        evaluate(browser.page(), kEngineTexts).toString().toUtf8()).object();
    for (auto it = liveDocs.cbegin(); it != liveDocs.cend(); ++it) {
        QString expected = engine.value(it.key()).toString();
        expected.replace('\n', "\r\n");
        // Known difference: the engine renders no text between a frameset's frames; the
        // element text keeps the white space there.
        QCOMPARE(bodyText(it.value()), expected);
    }
}

void TestBrowser::framesCompleteBeforeTopLevel()
{
    // A frameset whose main frame is itself a frameset, and one with a frame of another origin.
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/borrow/uniquekey/frame.cfm?UI=9901")));
    QVERIFY2(events.events.size() == 5, qPrintable(events.describe()));
    QStringList frames;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!events.events[i].topLevel);
        frames << events.events[i].url;
    }
    frames.sort();
    QCOMPARE(frames, (QStringList{url("/docline/nav.cfm"),
                                  url("/docline/requests/borrow/uniquekey/citation.cfm"),
                                  url("/docline/requests/borrow/uniquekey/form.cfm"),
                                  url("/docline/requests/borrow/uniquekey/main.cfm")}));
    // A frameset completes after its own frames.
    const auto at = [&](const QString& u) {
        for (int i = 0; i < events.events.size(); ++i)
            if (events.events[i].url == u)
                return i;
        return -1;
    };
    QVERIFY(at(url("/docline/requests/borrow/uniquekey/form.cfm"))
            < at(url("/docline/requests/borrow/uniquekey/main.cfm")));
    QCOMPARE(events.events[4].url, url("/docline/requests/borrow/uniquekey/frame.cfm?UI=9901"));
    QVERIFY(events.events[4].topLevel);

    const QString refused = "/docline/requests/status/detail.cfm?DOCID=32345690";
    QVERIFY(load(browser, events, url("/docline/requests/status/status.cfm?Type=locator")));
    QVERIFY2(events.events.size() == 3, qPrintable(events.describe()));
    QVERIFY(!events.events[0].topLevel && !events.events[1].topLevel);
    QVERIFY(events.events[0].url == otherUrl(refused) || events.events[1].url == otherUrl(refused));
    QVERIFY(events.events[2].topLevel);
}

void TestBrowser::snapshotReadsFramesAndRefusesOtherOrigin()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/status/status.cfm?Type=locator")));
    const auto doc = browser.document();
    QVERIFY(doc);
    QCOMPARE(doc->url(), url("/docline/requests/status/status.cfm?Type=locator"));
    QVERIFY(doc->isHtml());
    QCOMPARE(doc->frames().length(), 2);

    const dom::Frame& main = doc->frames().item(0);
    QCOMPARE(main.failCode(), dom::kAccessDenied);
    QCOMPARE(main.src(), otherUrl("/docline/requests/status/detail.cfm?DOCID=32345690"));
    QCOMPARE(main.frameElement()->name(), QStringLiteral("MAINFRAME"));
    try {
        main.name();
        QFAIL("the name of a frame of another origin was read");
    } catch (const dom::DomError& e) {
        QCOMPARE(e.code(), dom::kAccessDenied);
    }
    QVERIFY_THROWS_EXCEPTION(dom::DomError, main.document());

    const dom::Frame& nav = doc->frames().item(1);
    QCOMPARE(nav.name(), QStringLiteral("NAVBAR"));
    QCOMPARE(nav.document()->url(), url("/docline/nav.cfm"));
    QCOMPARE(nav.document()->all().tags("A").length(), 4);

    // Elements are numbered as the page numbers them (html and head included).
    QCOMPARE(evaluate(browser.page(), "document.getElementsByTagName('*').length").toInt(),
             doc->all().length());
    QCOMPARE(doc->all().item(1)->tagName(), QStringLiteral("HEAD"));
}

void TestBrowser::passwordValueNeverInSnapshot()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/index.cfm")));
    // The page holds a typed password, and a frame's load takes a new snapshot of it.
    evaluate(browser.page(),
             "document.getElementsByName('mypassword')[0].value = 'typed-secret';"
             "document.getElementsByName('mypassword')[0].setAttribute('value', 'attr-secret');"
             "var f = document.createElement('iframe'); f.src = '/white.html';"
             "document.body.appendChild(f);");
    QVERIFY(events.waitForCount(2));
    const auto doc = browser.document();
    QCOMPARE(doc->frames().length(), 1);
    dom::Element* pw = doc->all().namedItem("mypassword");
    QCOMPARE(pw->value(), QString());
    QVERIFY(!pw->hasAttribute("value"));
    for (dom::Element* e : doc->all())
        for (const auto& a : e->attributes())
            QVERIFY(!a.second.contains("secret"));
}

void TestBrowser::passwordValueNeverInXhtmlSnapshot()
{
    // An XHTML page names its elements in lower case.
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events,
                 "data:application/xhtml+xml,<html xmlns='http://www.w3.org/1999/xhtml'><body>"
                 "<form><input type='password' name='mypassword' value='attr-secret'/></form>"
                 "</body></html>"));
    const auto doc = browser.document();
    dom::Element* pw = doc->all().namedItem("mypassword");
    QVERIFY(pw);
    QCOMPARE(pw->value(), QString());
    QVERIFY(!pw->hasAttribute("value"));
}

void TestBrowser::writeThroughModelShowsInPage()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/borrow/uniquekey/frame.cfm?UI=9901")));
    const auto form = browser.document()->frames().item(1).document()->frames().item(0).document();
    dom::Element* pname = form->forms().namedItem("ROUTING")->all().namedItem("PNAME");
    pname->focus();
    pname->createTextRange().setText("Smith, Jane");
    QCOMPARE(pname->value(), QStringLiteral("Smith, Jane"));
    const QString read = "(function(){ var d = window.frames[1].frames[0].document;"
                         " return [d.getElementsByName('PNAME')[0].value,"
                         " d.activeElement.name].join('|'); })()";
    QCOMPARE(evaluate(browser.page(), read).toString(), QStringLiteral("Smith, Jane|PNAME"));
    pname->setValue("Doe");
    QCOMPARE(evaluate(browser.page(), read).toString(), QStringLiteral("Doe|PNAME"));
}

void TestBrowser::writeFindsElementAfterPageChanged()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/index.cfm")));
    const auto doc = browser.document();
    // The page's own script adds a field above the form after the snapshot was taken.
    evaluate(browser.page(),
             "var i = document.createElement('input'); i.name = 'added';"
             "document.body.insertBefore(i, document.body.firstChild);");
    doc->all().namedItem("userid")->setValue("LIB1");
    const QString read = "[document.getElementsByName('userid')[0].value,"
                         " document.getElementsByName('added')[0].value].join('|')";
    QCOMPARE(evaluate(browser.page(), read).toString(), QStringLiteral("LIB1|"));
}

// The page's script draws its form again after the snapshot: a write made on that snapshot is
// dropped, and says so; the page read afresh, handed over from the event loop, takes the write.
void TestBrowser::readDocumentTakesThePageAsItStands()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/index.cfm")));
    const auto old = browser.document();
    evaluate(browser.page(), "document.body.innerHTML = document.body.innerHTML;");
    QSignalSpy dropped(&browser, &platform::Browser::writeDropped);
    old->all().namedItem("userid")->setValue("OLD1");
    QVERIFY(dropped.wait());

    DocPtr fresh;
    bool handed = false;
    browser.readDocument([&](DocPtr doc) {
        fresh = std::move(doc);
        handed = true;
    });
    QVERIFY(!handed);
    QVERIFY(enginetest::waitUntil([&] { return handed; }));
    QVERIFY(fresh);
    fresh->all().namedItem("userid")->setValue("LIB1");
    const QString read = "document.getElementsByName('userid')[0].value";
    QVERIFY(enginetest::waitUntil([&] { return evaluate(browser.page(), read) == "LIB1"; }));
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(browser.document(), old);  // the event's snapshot stays the event's
}

void TestBrowser::submitNavigates()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/borrow/uniquekey/form.cfm")));
    const auto doc = browser.document();
    doc->all().namedItem("PNAME")->setValue("Roe");
    events.clear();
    doc->forms().item(0)->submit();
    QVERIFY(events.waitForTopLevel());
    QVERIFY2(events.events.last().url.startsWith(
                 url("/docline/requests/borrow/createJournalTransaction.cfm?UI=11111111&PNAME=Roe")),
             qPrintable(events.describe()));
    QCOMPARE(browser.document()->url(), events.events.last().url);
    // The old snapshot still answers, but its writes no longer reach the new page.
    doc->all().namedItem("PNAME")->setValue("Late");
    QCOMPARE(evaluate(browser.page(), "document.getElementsByName('PNAME').length ? "
                                      "document.getElementsByName('PNAME')[0].value : ''")
                 .toString(),
             QString());
}

void TestBrowser::frameSubmitReportsTheFrame()
{
    // The PubMed page's search form is submitted inside its frame: only that frame completes.
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/borrow/pubmed/pubmed.cfm?PMID=9902")));
    const auto search = browser.document()->frames().item(1).document()->frames().item(0).document();
    search->all().namedItem("term")->setValue("heart");
    events.clear();
    search->forms().namedItem("search")->submit();
    QVERIFY(events.waitForCount(1));
    QVERIFY2(events.events[0].url.startsWith(url("/docline/requests/borrow/pubmed/search.cfm?term=heart")),
             qPrintable(events.describe()));
    QVERIFY(!events.events[0].topLevel);
    const auto doc = browser.document();
    QCOMPARE(doc->url(), url("/docline/requests/borrow/pubmed/pubmed.cfm?PMID=9902"));
    QCOMPARE(doc->frames().item(1).document()->frames().item(0).document()->url(),
             events.events[0].url);
}

void TestBrowser::selectAllCopyTakesMainFrameText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("start");
    QTest::newRow("single document") << "/docline/home/home.cfm" << "DOCLINE Home";
    // The main frame is itself a frameset: its first frame is copied.
    QTest::newRow("frameset") << "/docline/requests/receipt/receiptFrame.cfm?Program=Doc&req_seq=42345678"
                              << "\n*42345678* LEND";
    QTest::newRow("main frame of another origin")
        << "/docline/requests/status/status.cfm?Type=locator&ReqNum=32345690" << "\n*32345690* BORROW";
}

void TestBrowser::selectAllCopyTakesMainFrameText()
{
    QFETCH(QString, page);
    QFETCH(QString, start);
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    browser.widget()->show();
    QVERIFY(load(browser, events, url(page)));
    QGuiApplication::clipboard()->clear();
    browser.exec(platform::Browser::Command::SelectAll);
    browser.exec(platform::Browser::Command::Copy);
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY2(!text.contains("Borrowing status"), qPrintable(text));  // not the menu frame
    QVERIFY2(text.startsWith(start), qPrintable(text));
    browser.exec(platform::Browser::Command::ClearSelection);
    // With nothing selected, nothing is copied: the command fails instead of returning.
    browser.setCommandTimeout(500);
    QVERIFY_THROWS_EXCEPTION(dom::DomError, browser.exec(platform::Browser::Command::Copy));
}

void TestBrowser::newWindowOpensInHandedBackBrowser_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("opened");
    QTest::newRow("target=_blank") << "openLink" << "/docline/popup/search.cfm?n=1";
    QTest::newRow("window.open") << "openScript" << "/docline/popup/search.cfm?n=2";
}

void TestBrowser::newWindowOpensInHandedBackBrowser()
{
    QFETCH(QString, element);
    QFETCH(QString, opened);
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/home/links.cfm")));
    std::unique_ptr<platform::Browser> popup;
    std::unique_ptr<DocumentEvents> popupEvents;
    browser.setNewWindowHandler([&](std::unique_ptr<platform::Browser> b) {
        popup = std::move(b);
        popupEvents = std::make_unique<DocumentEvents>(*popup);
    });
    evaluate(browser.page(), QStringLiteral("document.getElementById('%1').click()").arg(element));
    QVERIFY(enginetest::waitUntil([&] { return popupEvents != nullptr; }));
    QVERIFY(popupEvents->waitForTopLevel());
    QCOMPARE(popupEvents->events.last().url, url(opened));
    QCOMPARE(popup->document()->url(), url(opened));
    QCOMPARE(browser.document()->url(), url("/docline/home/links.cfm"));
}

void TestBrowser::ownSitesWindowsOpenWithoutAClick_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("windows");
    QTest::newRow("window.open") << "openScript" << 1;
    QTest::newRow("two from one script") << "openTwo" << 2;
    QTest::newRow("blank window") << "openBlank" << 1;
}

// With a site of its own set, a page of that site still opens every window it asks for, by script
// and without the user's click, blank ones included.
void TestBrowser::ownSitesWindowsOpenWithoutAClick()
{
    QFETCH(QString, element);
    QFETCH(int, windows);
    WebEngineBrowser browser(m_profile.get());
    const QString own = m_server.origin().toString();
    browser.setOwnSite([own](const QString& address) { return address.startsWith(own); });
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/home/links.cfm")));
    std::vector<std::unique_ptr<platform::Browser>> opened;
    browser.setNewWindowHandler(
        [&](std::unique_ptr<platform::Browser> b) { opened.push_back(std::move(b)); });
    evaluate(browser.page(), QStringLiteral("document.getElementById('%1').click()").arg(element));
    QVERIFY(enginetest::waitUntil([&] { return int(opened.size()) == windows; }));
    // A later window after them: none more came between.
    evaluate(browser.page(), "window.open('/white.html')");
    QVERIFY(enginetest::waitUntil([&] { return int(opened.size()) == windows + 1; }));
}

void TestBrowser::refusedNewWindowStaysClosed()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/home/links.cfm")));
    int asked = 0;
    browser.setNewWindowHandler([&](std::unique_ptr<platform::Browser>) { ++asked; });
    evaluate(browser.page(), "window.open('/white.html')");
    QVERIFY(enginetest::waitUntil([&] { return asked == 1; }));
    // The page stays where it was; nothing else opened it.
    QVERIFY(load(browser, events, url("/docline/nav.cfm")));
    QCOMPARE(asked, 1);
    QCOMPARE(events.describe(), QStringLiteral("%1(top)").arg(url("/docline/nav.cfm")));
}

void TestBrowser::pageCannotFakeDocumentComplete()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/white.html")));
    // The page's own script imitates the report: with a made-up secret, and with none.
    evaluate(browser.page(),
             "console.log('0123456789abcdef0123456789abcdef{\"u\":\"http://fake/\",\"t\":true}');"
             "console.log('{\"u\":\"http://fake/\",\"t\":false}');");
    // A real event after the imitations: everything recorded came from the engine.
    QVERIFY(load(browser, events, url("/docline/nav.cfm")));
    QCOMPARE(events.describe(), QStringLiteral("%1(top)").arg(url("/docline/nav.cfm")));
}

void TestBrowser::visibilityFollowsTheView()
{
    WebEngineBrowser browser(m_profile.get());
    QSignalSpy spy(&browser, &platform::Browser::visibilityChanged);
    browser.widget()->show();
    browser.widget()->hide();
    QVERIFY(spy.isEmpty());  // from the event loop, never inside the view's own event
    QVERIFY(spy.wait());
    QVERIFY(spy.size() == 2 || spy.wait());
    QCOMPARE(spy[0][0].toBool(), true);
    QCOMPARE(spy[1][0].toBool(), false);
}

// After a load, the page's script changes the menu frame and sets a field of the form frame
// (which changes no document); then the search frame is submitted. That event reads again the
// menu frame and the search frame's new document, and no other; its snapshot is the page as it
// is: the menu's new text, the field's value, every document's text as the engine has it.
void TestBrowser::changedDocumentIsReadAgainUnchangedOneIsNot()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/borrow/pubmed/pubmed.cfm?PMID=9902")));
    const QVariantMap before = documentReads(browser.page());
    QCOMPARE(before.keys(), (QStringList{"", "0", "1", "1/0", "1/1"}));
    evaluate(browser.page(),
             "var menu = frames[0].document;"
             "menu.body.appendChild(menu.createTextNode(' Changed'));"
             "frames[1].frames[1].document.getElementsByName('PNAME')[0].value = 'Set by script';");
    const auto search = browser.document()->frames().item(1).document()->frames().item(0).document();
    search->all().namedItem("term")->setValue("heart");
    events.clear();
    search->forms().namedItem("search")->submit();
    QVERIFY(events.waitForCount(1));

    const QVariantMap after = documentReads(browser.page());
    QCOMPARE(after.value("0").toInt(), before.value("0").toInt() + 1);
    QCOMPARE(after.value("1/0").toInt(), 1);
    for (const char* same : {"", "1", "1/1"})
        QVERIFY2(after.value(same) == before.value(same), same);

    const DocPtr doc = browser.document();
    QVERIFY(bodyText(doc->frames().item(0).document()).endsWith("Changed"));
    const DocPtr form = doc->frames().item(1).document()->frames().item(1).document();
    QCOMPARE(form->all().namedItem("PNAME")->value(), QStringLiteral("Set by script"));
    QMap<QString, DocPtr> docs;
    collectDocuments(doc, "", docs);
    const QJsonObject engine = QJsonDocument::fromJson(
        evaluate(browser.page(), kEngineTexts).toString().toUtf8()).object();
    QCOMPARE(docs.keys(), engine.keys());
    for (auto it = docs.cbegin(); it != docs.cend(); ++it)
        QCOMPARE(bodyText(it.value()), engine.value(it.key()).toString().replace('\n', "\r\n"));
}

// A browser told to read only the top-level address (a pop-up's) reads no document of the page:
// each event's document is the top-level address and kind, with no elements or frames.
void TestBrowser::topAddressReadsNoDocument()
{
    WebEngineBrowser browser(m_profile.get());
    browser.setEventReads(platform::Browser::EventReads::TopAddress);
    DocumentEvents events(browser);
    QSet<QString> seen;
    connect(&browser, &platform::Browser::documentComplete, this, [&] {
        const DocPtr doc = browser.document();
        seen.insert(QStringLiteral("%1 %2 %3 %4")
                        .arg(doc->url())
                        .arg(doc->isHtml())
                        .arg(doc->all().length())
                        .arg(doc->frames().length()));
    });
    QVERIFY(load(browser, events, url("/docline/popup/frames.cfm")));
    QVERIFY2(events.events.size() > 1, qPrintable(events.describe()));
    QCOMPARE(seen, QSet<QString>{url("/docline/popup/frames.cfm") + " 1 0 0"});
    for (const QVariant& reads : documentReads(browser.page()))
        QCOMPARE(reads.toInt(), 0);
}

// A reading of the page that never reached the browser (here one taken by another caller) is
// not referred to blindly: the next event's snapshot reads the page afresh, whole and exact.
void TestBrowser::readingNeverReceivedIsReadAgain()
{
    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, url("/docline/requests/borrow/pubmed/pubmed.cfm?PMID=9902")));
    QFile script(":/zid/browser/snapshot.js");
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(!evaluate(browser.page(), QString::fromUtf8(script.readAll()) + "({all: true})",
                      QWebEngineScript::ApplicationWorld)
                 .toString()
                 .isEmpty());
    const QVariantMap before = documentReads(browser.page());
    evaluate(browser.page(),
             "frames[1].frames[1].document.getElementsByName('PNAME')[0].value = 'Roe';");
    const auto search = browser.document()->frames().item(1).document()->frames().item(0).document();
    events.clear();
    search->forms().namedItem("search")->submit();
    QVERIFY(events.waitForCount(1));

    const QVariantMap after = documentReads(browser.page());
    for (const char* unchanged : {"", "0", "1", "1/1"})
        QVERIFY2(after.value(unchanged).toInt() == before.value(unchanged).toInt() + 1, unchanged);
    const DocPtr doc = browser.document();
    QCOMPARE(doc->url(), url("/docline/requests/borrow/pubmed/pubmed.cfm?PMID=9902"));
    const DocPtr form = doc->frames().item(1).document()->frames().item(1).document();
    QCOMPARE(form->all().namedItem("PNAME")->value(), QStringLiteral("Roe"));
    QMap<QString, DocPtr> docs;
    collectDocuments(doc, "", docs);
    QCOMPARE(docs.keys(), (QStringList{"", "0", "1", "1/0", "1/1"}));
}

// A completed document is read at its own load, before its event; a change made right after
// (here by its frame element's load handler, before the event reaches the browser) is in the
// event's snapshot. The frame's next document is read at its load and, changed, once more for
// its event; the unchanged documents are not read again.
void TestBrowser::documentChangedRightAfterItsLoadIsSeenChanged()
{
    QTemporaryDir site;
    QVERIFY(site.isValid());
    const QList<QPair<QString, QByteArray>> files{
        {"routes.txt", "/notices.cfm\tnotices.html\n/plain.cfm\tplain.html\n"},
        {"pages/plain.html", "<!DOCTYPE html><html><body><p>Plain</p></body></html>"},
        {"pages/notices.html",
         "<!DOCTYPE html><html><body><p>Notices</p>"
         "<iframe name='PLAIN' src='/plain.cfm'></iframe>"
         "<iframe name='NOTICE' src='/plain.cfm?n=1' onload=\""
         "var p = this.contentDocument.createElement('p'); p.textContent = 'Added at load';"
         "this.contentDocument.body.appendChild(p);\"></iframe></body></html>"}};
    StandinServer server;
    QVERIFY2(server.startOnSite(site.path(), files), qPrintable(server.errorString()));

    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QStringList noticeTexts;  // the changing frame's text at each of its events
    connect(&browser, &platform::Browser::documentComplete, this, [&](const QString& address) {
        if (address.contains("?n="))
            noticeTexts << bodyText(browser.document()->frames().item(1).document());
    });
    QVERIFY(load(browser, events, server.url("/notices.cfm").toString()));
    const QVariantMap before = documentReads(browser.page());
    events.clear();
    evaluate(browser.page(), "frames[1].location.href = '/plain.cfm?n=2';");
    QVERIFY(events.waitForCount(1));
    const QString changed = QStringLiteral("Plain\r\n\r\nAdded at load");
    QCOMPARE(noticeTexts, (QStringList{changed, changed}));

    const QVariantMap after = documentReads(browser.page());
    QCOMPARE(after.value("1").toInt(), 2);
    QCOMPARE(after.value("0"), before.value("0"));
    QCOMPARE(after.value(""), before.value(""));
}

void TestBrowser::styleChangedAfterLoadIsReadAsShown_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("style attributes")
        << "document.getElementById('old').style.display = 'none';"
           "document.getElementById('new').style.display = 'table-row';";
    QTest::newRow("style element's text")
        << "document.getElementById('base').textContent = '#old { display: none }';";
    QTest::newRow("rules inserted")
        << "var s = document.getElementById('base').sheet;"
           "s.insertRule('#old { display: none }', s.cssRules.length);"
           "s.insertRule('#new { display: table-row }', s.cssRules.length);";
    QTest::newRow("rule deleted, rule's declaration set")
        << "var s = document.getElementById('base').sheet;"
           "s.deleteRule(0); s.cssRules[0].style.display = 'none';";
    QTest::newRow("rule's selector") << "document.getElementById('base').sheet.cssRules[0]"
                                        ".selectorText = '#old';";
    QTest::newRow("sheet's media")
        << "document.getElementById('printed').sheet.media.mediaText = 'all';";
    QTest::newRow("sheet enabled") << "document.getElementById('off').sheet.disabled = false;";
    QTest::newRow("constructed sheet")
        << "var c = new CSSStyleSheet();"
           "c.replaceSync('#old { display: none } #new { display: table-row }');"
           "document.adoptedStyleSheets = [c];";
    QTest::newRow("box ticked") << "document.getElementById('flip').click();";
}

// A page's script (or the user, ticking a box) changes which table row shows after the load, in
// any of the ways a page may; the next event (a frame's load) reads the page as it shows then.
void TestBrowser::styleChangedAfterLoadIsReadAsShown()
{
    QFETCH(QString, change);
    QTemporaryDir site;
    QVERIFY(site.isValid());
    const QList<QPair<QString, QByteArray>> files{
        {"routes.txt", "/rows.cfm\trows.html\n/plain.cfm\tplain.html\n"},
        {"pages/plain.html", "<!DOCTYPE html><html><body><p>Plain</p></body></html>"},
        {"pages/rows.html",
         "<!DOCTYPE html><html><head>"
         "<style id='base'>#new { display: none } #old { color: black }</style>"
         "<style id='printed' media='print'>#old { display: none } #new { display: table-row }"
         "</style>"
         "<style id='off'>#old { display: none } #new { display: table-row }</style>"
         "<script>document.getElementById('off').sheet.disabled = true;</script>"
         "<style>#flip:checked + table #old { display: none }"
         "#flip:checked + table #new { display: table-row }</style>"
         "</head><body><input type='checkbox' id='flip'><table><tr id='old'><td>Old row</td></tr>"
         "<tr id='new'><td>New row</td></tr></table>"
         "<iframe name='NOTE' src='/plain.cfm'></iframe></body></html>"}};
    StandinServer server;
    QVERIFY2(server.startOnSite(site.path(), files), qPrintable(server.errorString()));

    WebEngineBrowser browser(m_profile.get());
    DocumentEvents events(browser);
    QVERIFY(load(browser, events, server.url("/rows.cfm").toString()));
    QCOMPARE(bodyText(browser.document()).trimmed(), QStringLiteral("Old row"));
    evaluate(browser.page(), change);
    events.clear();
    evaluate(browser.page(), "frames[0].location.href = '/plain.cfm?n=2';");
    QVERIFY(events.waitForCount(1));
    QCOMPARE(bodyText(browser.document()).trimmed(), QStringLiteral("New row"));
}

ZID_ENGINE_TEST_MAIN(TestBrowser)
#include "e2e_browser.moc"
