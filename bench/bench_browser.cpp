// The live browser's event path, measured with the real engine on the stand-in server:
// the snapshot of a 2,000-element framed page (engine call and model build apart), and the delay
// from the engine's load completion to the document-complete event. Run by hand; prints figures.
#include "platform/Dom.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/WebEngineBrowser.h"
#include "support/EngineTest.h"
#include "support/StandinServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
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
                                    "/big/main.cfm\tmain.html\n");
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
    const QString snapshotScript = QString::fromUtf8(script.readAll());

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

    measureEvents(browser, big.url("/big/top.cfm").toString(), rounds,
                  "2,000-element framed page (3 events per load):");
    measureEvents(browser,
                  standin.url("/docline/requests/receipt/receiptFrame.cfm?Program=Doc&req_seq=42345678")
                      .toString(),
                  rounds, "stand-in request receipt (nested frameset, 5 events per load):");
    measureEvents(browser, standin.url("/docline/home/home.cfm").toString(), rounds,
                  "stand-in home page (1 event per load):");
    return 0;
}
