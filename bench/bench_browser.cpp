// The live browser's event path, measured with the real engine on the stand-in server:
// the snapshot of a 2,000-element framed page (engine call and model build apart), the check
// that a page is unchanged since its reading (that page, and one under 3,000 style rules), the
// page read for a fill, the delay from the engine's load completion to the document-complete
// event, and the whole program capturing full request displays of 500, 2,000 and 8,000
// elements. Run by hand; prints figures.
#include "browser/Dom.h"
#include "browser/qt/Snapshot.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "startup/AppWindows.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"
#include "support/StandinServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A frameset with a menu frame and a main frame of ten tables: about 2,000 elements in all.
void writeBigSite(const QString& root)
{
    QDir().mkpath(root + "/pages");
    writeFile(root + "/routes.txt", "/big/top.cfm\ttop.html\n/big/nav.cfm\tnav.html\n"
                                    "/big/main.cfm\tmain.html\n/big/styled.cfm\tstyled.html\n");
    // A page of little text under a style sheet of 3,000 rules, as large frameworks have.
    QByteArray styled = "<!DOCTYPE html><html><head><title>Styled</title><style>";
    for (int i = 0; i < 3000; ++i)
        styled += ".c" + QByteArray::number(i) + " td.x" + QByteArray::number(i)
            + " { color: #" + QByteArray::number(100 + i % 900) + "; margin: 1px 2px }\n";
    writeFile(root + "/pages/styled.html",
              styled + "</style></head><body><form name='theform'><input name='PNAME'></form>"
                       "<p>Styled</p></body></html>");
    writeFile(root + "/pages/top.html",
              "<!DOCTYPE html><html><head><title>Big</title></head><frameset rows='40,*'>"
              "<frame name='NAVBAR' src='/big/nav.cfm'><frame name='MAINFRAME' src='/big/main.cfm'>"
              "</frameset></html>");
    QByteArray nav = "<!DOCTYPE html><html><head><title>Menu</title></head><body>";
    for (int i = 0; i < 10; ++i)
        nav += "<a href='/big/top.cfm' target='_top'>Item " + QByteArray::number(i) + "</a> | ";
    writeFile(root + "/pages/nav.html", nav + "</body></html>");
    QByteArray main = "<!DOCTYPE html><html><head><title>Request</title></head><body>"
                      "<h1>DOCLINE Request</h1><form name='theform'><input name='PNAME'></form>";
    for (int t = 0; t < 10; ++t) {
        main += "<table border='1'>";
        for (int r = 0; r < 39; ++r)
            main += "<tr><td>Label " + QByteArray::number(r) + ":</td><td>Value <b>"
                + QByteArray::number(t * 100 + r) + "</b></td><td>x</td></tr>";
        main += "</table>";
    }
    writeFile(root + "/pages/main.html", main + "</body></html>");
}

struct Stats {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    QString text()
    {
        std::sort(ms.begin(), ms.end());
        if (ms.empty())
            return "no samples";
        return QStringLiteral("median %1 ms, min %2 ms, max %3 ms (n=%4)")
            .arg(ms[ms.size() / 2], 0, 'f', 2).arg(ms.front(), 0, 'f', 2)
            .arg(ms.back(), 0, 'f', 2).arg(ms.size());
    }
};

void print(const char* what, Stats& s)
{
    std::printf("%-58s %s\n", what, qPrintable(s.text()));
    std::fflush(stdout);
}

// Loads url n times; measures loadFinished -> top-level documentComplete, and navigate ->
// documentComplete.
void measureEvents(platform::WebEngineBrowser& browser, const QString& url, int n,
                   const char* label)
{
    Stats delay, total;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer clock;
        qint64 finished = -1;
        qint64 complete = -1;
        auto c1 = QObject::connect(browser.page(), &QWebEnginePage::loadFinished,
                                   [&] { finished = clock.nsecsElapsed(); });
        auto c2 = QObject::connect(&browser, &platform::Browser::documentComplete,
                                   [&](const QString&, bool top) {
                                       if (top)
                                           complete = clock.nsecsElapsed();
                                   });
        clock.start();
        browser.navigate(url + (url.contains('?') ? "&n=" : "?n=") + QString::number(i));
        enginetest::waitUntil([&] { return finished >= 0 && complete >= 0; }, 15000, 1);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        if (finished < 0 || complete < 0)
            qFatal("%s: no events", label);
        delay.add((complete - finished) / 1e6);
        total.add(complete / 1e6);
    }
    std::printf("%s\n", label);
    print("  loadFinished -> documentComplete(top) (signed)", delay);
    print("  navigate -> documentComplete(top)", total);
}

// A full request display as DOCLINE frames it, five documents: the top frameset with a menu
// frame and the main frame, itself a frameset of the request's detail and its actions. The detail
// page holds the request's tables, grown until the five documents hold about `elements` elements.
// Served at /docline/requests/status/statusFrame.cfm?DOCID=<elements>.
void writeRequestSite(const QString& root, const QList<int>& sizes)
{
    QDir().mkpath(root + "/pages");
    QByteArray routes;
    const QByteArray nav = "<!DOCTYPE html><html><head><title>Menu</title></head><body>"
                           "<a href='/docline/home/home.cfm' target='_top'>Home</a> | "
                           "<a href='/docline/index.cfm' target='_top'>Log Out</a></body></html>";
    writeFile(root + "/pages/nav.html", nav);
    writeFile(root + "/pages/actions.html",
              "<!DOCTYPE html><html><head><title>Actions</title></head><body>"
              "<p><a href='/docline/home/home.cfm' target='_top'>Home</a></p></body></html>");
    routes += "/docline/nav.cfm\tnav.html\n/docline/requests/status/actions.cfm\tactions.html\n";
    for (int size : sizes) {
        const QByteArray n = QByteArray::number(size);
        const QByteArray number = QByteArray::number(40000000 + size);
        routes += "/docline/requests/status/statusFrame.cfm?DOCID=" + n + "\tframe_" + n
            + ".html\n/docline/requests/status/status.cfm?Type=full&DOCID=" + n + "\tmain_" + n
            + ".html\n/docline/requests/status/detail.cfm?DOCID=" + n + "\tdetail_" + n
            + ".html\n";
        writeFile(root + "/pages/frame_" + n + ".html",
                  "<!DOCTYPE html><html><head><title>DOCLINE Full Display</title></head>"
                  "<frameset rows='40,*'><frame name='NAVBAR' src='/docline/nav.cfm'>"
                  "<frame name='MAINFRAME' src='/docline/requests/status/status.cfm?Type=full&amp;DOCID="
                      + n + "'></frameset></html>");
        writeFile(root + "/pages/main_" + n + ".html",
                  "<!DOCTYPE html><html><head><title>Request</title></head>"
                  "<frameset cols='*,160'><frame name='DETAIL' src='/docline/requests/status/detail.cfm?DOCID="
                      + n + "'><frame name='ACTIONS' src='/docline/requests/status/actions.cfm'>"
                            "</frameset></html>");
        // The other four documents hold about 40 elements; the detail page's head and first
        // table about 20; each further row three.
        QByteArray detail = "<!DOCTYPE html><html><head><title>Full Display</title></head><body>"
                            "<table border='1' width='100%'><tr><td colspan='2'><b>*" + number
            + "*  BORROW  Journal Article  Status: Shipped</b></td></tr>"
              "<tr><td>Requested by:</td><td>DEMOLB - Demo Medical Library</td></tr>"
              "<tr><td style='white-space:pre'>Bill to:    DEMOLB</td><td>Patron: Doe, Jane</td></tr>"
              "</table>";
        int rows = std::max(0, (size - 60) / 3);
        for (int t = 0; rows > 0; ++t) {
            detail += "<table border='1' width='100%'>";
            for (int r = 0; r < 40 && rows > 0; ++r, --rows)
                detail += "<tr><td>Field " + QByteArray::number(t * 40 + r) + ":</td><td>Value of "
                    + QByteArray::number(t * 40 + r) + "</td></tr>";
            detail += "</table>";
        }
        writeFile(root + "/pages/detail_" + n + ".html", detail + "</body></html>");
    }
    writeFile(root + "/routes.txt", routes);
}

// The number of times the browser's snapshot script has read each document of the page, summed.
const char* const kReadsPerPage = R"((function () {
    var reads = 0, elements = 0;
    function walk(w) {
        var d;
        try { d = w.document; } catch (e) { return; }
        reads += d.__zidSeq || 0;
        elements += d.getElementsByTagName('*').length;
        for (var i = 0; i < w.frames.length; i++)
            walk(w.frames[i]);
    }
    walk(window);
    return [reads, elements];
})())";

// Loads each request display through the whole program (recognition and capture of the full
// request into DIVizera) and measures, per load: the page's own load time (navigate ->
// loadFinished), loadFinished -> capture file closed (the main frame's handler has returned), their
// ratio, the documents read, and, between navigate and the top-level document's event, the longest
// stretch in which the UI thread did not return to its event loop while no handler of the main
// window ran (the event path's own blocks), and the longest run of the window's handler.
void measureProgram(ProgramRig& rig, const StandinServer& site, int size, int rounds)
{
    auto* browser = static_cast<platform::WebEngineBrowser*>(rig.windows->browser());
    portal::frmPortal* portal = rig.portal();
    const QString file = rig.borrowFile("SVPBData.txt");
    Stats load, closed, ratio, whole, reads, block, handler;
    int elements = 0;
    int missed = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        qint64 finished = -1, captured = -1, top = -1;
        const qint64 before = QFileInfo(file).size();
        qint64 lastTick = -1, longest = 0, handlerStart = -1, longestHandler = 0;
        bool handlerRan = false;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (lastTick >= 0 && top < 0 && !handlerRan)
                longest = std::max(longest, now - lastTick);
            lastTick = now;
            handlerRan = false;
        });
        auto c1 = QObject::connect(browser->page(), &QWebEnginePage::loadFinished,
                                   [&] { finished = clock.nsecsElapsed(); });
        // The window's handler runs between these two.
        QObject::disconnect(browser, &platform::Browser::documentComplete, portal,
                            &portal::frmPortal::WebBrowser1_DocumentComplete);
        auto c2 = QObject::connect(browser, &platform::Browser::documentComplete, [&] {
            handlerStart = clock.nsecsElapsed();
            handlerRan = true;
        });
        QObject::connect(browser, &platform::Browser::documentComplete, portal,
                         &portal::frmPortal::WebBrowser1_DocumentComplete);
        auto c3 = QObject::connect(browser, &platform::Browser::documentComplete,
                                   [&](const QString& url, bool topLevel) {
                                       const qint64 now = clock.nsecsElapsed();
                                       longestHandler =
                                           std::max(longestHandler, now - handlerStart);
                                       if (url.contains("status.cfm?Type=full") && captured < 0
                                           && QFileInfo(file).size() > before)
                                           captured = now;
                                       if (topLevel)
                                           top = now;
                                   });
        clock.start();
        probe.start();
        browser->navigate(site.url("/docline/requests/status/statusFrame.cfm?DOCID="
                                   + QString::number(size) + "&n=" + QString::number(i))
                              .toString());
        enginetest::waitUntil([&] { return finished >= 0 && top >= 0; }, 30000, 1);
        probe.stop();
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        QObject::disconnect(c3);
        if (finished < 0 || top < 0)
            qFatal("%d elements, load %d: the page did not load", size, i);
        if (captured < 0) {
            // The main frame's completion never reached the window: nothing was captured.
            ++missed;
            continue;
        }
        const QVariantList counts =
            enginetest::evaluate(browser->page(), kReadsPerPage, QWebEngineScript::ApplicationWorld)
                .toList();
        elements = counts.value(1).toInt();
        load.add(finished / 1e6);
        closed.add((captured - finished) / 1e6);
        ratio.add(100.0 * (captured - finished) / finished);
        whole.add(captured / 1e6);
        reads.add(counts.value(0).toDouble());
        block.add(longest / 1e6);
        handler.add(longestHandler / 1e6);
    }
    std::printf("full request display, %d elements in 5 documents, through the program:\n",
                elements);
    print("  page's own load (navigate -> loadFinished)", load);
    print("  loadFinished -> capture file closed (signed)", closed);
    std::printf("  %-56s %s\n", "capture delay as % of the page's own load (signed)",
                qPrintable(ratio.text().replace(" ms", " %")));
    print("  navigate -> capture file closed", whole);
    std::printf("  %-56s %s\n", "documents read per load",
                qPrintable(reads.text().replace(" ms", "")));
    print("  longest UI-thread block per load, event path", block);
    print("  longest main-window handler per load", handler);
    std::printf("  %-56s %d of %d\n", "loads that captured nothing", missed, rounds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    enginetest::EngineEnvironment environment;
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 30;

    QTemporaryDir dir;
    writeBigSite(dir.path());
    StandinServer big;
    StandinServer standin;
    if (!big.start(0, dir.path() + "/pages") || !standin.start())
        qFatal("stand-in did not start: %s %s", qPrintable(big.errorString()),
               qPrintable(standin.errorString()));

    QWebEngineProfile profile;
    platform::WebEngineBrowser browser(&profile);
    enginetest::DocumentEvents events(browser);
    browser.navigate(big.url("/big/top.cfm").toString());
    if (!events.waitForTopLevel())
        qFatal("the big page did not load");
    const int elements = browser.document()->all().length()
        + browser.document()->frames().item(0).document()->all().length()
        + browser.document()->frames().item(1).document()->all().length();
    std::printf("framed page: %d elements\n", elements);

    QFile script(":/zid/browser/snapshot.js");
    script.open(QIODevice::ReadOnly);
    // Every document read afresh, as at the first event of a page.
    const QString snapshotSource = QString::fromUtf8(script.readAll());
    const QString snapshotScript = snapshotSource + "({all: true})";

    Stats engine, build;
    QString json;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        json = enginetest::evaluate(browser.page(), snapshotScript,
                                    QWebEngineScript::ApplicationWorld).toString();
        engine.add(clock.nsecsElapsed() / 1e6);
        clock.restart();
        const platform::Snapshot s = platform::parseSnapshot(json);
        build.add(clock.nsecsElapsed() / 1e6);
        if (!s.document)
            qFatal("no snapshot");
    }
    std::printf("snapshot JSON: %lld characters\n", static_cast<long long>(json.size()));
    print("snapshot, engine call (runJavaScript round trip)", engine);
    print("snapshot, model build (parse + dom::Document)", build);

    // The page unchanged since its reading, as at most events after the first: the check that
    // it is unchanged, and the same on a page with a large style sheet, compared rule by rule.
    const auto unchangedCheck = [&](const QString& url) {
        browser.navigate(url);
        if (!events.waitForTopLevel(15000, true))
            qFatal("%s did not load", qPrintable(url));
        const QString check = snapshotSource + "({})";
        Stats s;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer clock;
            clock.start();
            enginetest::evaluate(browser.page(), check, QWebEngineScript::ApplicationWorld);
            s.add(clock.nsecsElapsed() / 1e6);
        }
        return s;
    };
    Stats unchanged = unchangedCheck(big.url("/big/top.cfm?n=unchanged").toString());
    print("unchanged framed page, engine call", unchanged);
    // What a fill waits for: the page as it stands, read and handed over.
    Stats read;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        bool handed = false;
        browser.readDocument([&](std::shared_ptr<dom::Document>) { handed = true; });
        if (!enginetest::waitUntil([&] { return handed; }, 5000, 1))
            qFatal("the page was not read");
        read.add(clock.nsecsElapsed() / 1e6);
    }
    print("unchanged framed page, read for a fill (until handed)", read);
    Stats styledCheck = unchangedCheck(big.url("/big/styled.cfm").toString());
    print("unchanged page with 3,000 style rules, engine call", styledCheck);

    measureEvents(browser, big.url("/big/top.cfm").toString(), rounds,
                  "2,000-element framed page (3 events per load):");
    measureEvents(browser,
                  standin.url("/docline/requests/receipt/receiptFrame.cfm?Program=Doc&req_seq=42345678")
                      .toString(),
                  rounds, "stand-in request receipt (nested frameset, 5 events per load):");
    measureEvents(browser, standin.url("/docline/home/home.cfm").toString(), rounds,
                  "stand-in home page (1 event per load):");

    QList<int> sizes{500, 2000, 8000};
    if (argc > 2)  // bench_browser ROUNDS SIZE…: only these request displays
        sizes = {};
    for (int i = 2; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    writeRequestSite(dir.path() + "/requests", sizes);
    StandinServer requests;
    if (!requests.start(0, dir.path() + "/requests/pages"))
        qFatal("request pages did not start: %s", qPrintable(requests.errorString()));
    ProgramRig rig;
    if (!rig.startOnHome())
        qFatal("program did not start: %s", qPrintable(rig.error()));
    // The request displays come from a server of their own: the program takes it for DOCLINE's.
    rig.mod().gDoclineHTTP = requests.url("/docline/index.cfm").toString();
    for (int size : sizes)
        measureProgram(rig, requests, size, rounds);
    return 0;
}
