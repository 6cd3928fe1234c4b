// The DOCLINE stand-in: its routing table and pages, and the real zid-standin server.
#include "../standin/Routes.h"
#include "support/StandinServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>

namespace {

// Holds what fetch reads off a finished reply. If no HTTP status attribute was set, for instance
// when the 10-second wait ran out or the connection failed, status stays 0, because toInt on an
// empty QVariant yields 0.
struct Reply {
    int status = 0;
    QByteArray location;
    QByteArray contentType;
    QByteArray body;
};

}  // namespace

// All slots share one server process, started in initTestCase and stopped in cleanupTestCase, and
// one routes table loaded from the source tree. Requests from earlier slots stay in the server's
// request and login logs that later slots read.
class TestStandin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRouteNamesAReadableTextFile();
    void everyAddressInThePagesHasARoute();
    void framePlaceholderBecomesTheOtherOrigin_data();
    void framePlaceholderBecomesTheOtherOrigin();
    void routeChosenByQueryPrefix();
    void logonPostIsRecordedAndRedirected();
    void unknownAddressIs404();
    void portInUseIsRefused();

private:
    // Sends a GET when postBody is null and a form POST otherwise. The default {} is a null
    // QByteArray, but an empty non-null body would still be posted.
    Reply fetch(const QUrl& url, const QByteArray& postBody = {});

    StandinServer m_server;
    QNetworkAccessManager m_nam;
    // Parsed once from routes.txt. Read both to check each route's page file and to look addresses
    // up with findRoute.
    std::vector<standin::Route> m_routes;
};

void TestStandin::initTestCase()
{
    m_nam.setProxy(QNetworkProxy::NoProxy);
    // loadRoutes reports a bad table by throwing; the catch turns this into a test failure
    // carrying its message instead of ending the whole run.
    try {
        m_routes = standin::loadRoutes(ZID_SOURCE_DIR "/standin/routes.txt");
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // An empty table would let the per-route checks below pass without checking anything.
    QVERIFY(!m_routes.empty());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void TestStandin::portInUseIsRefused()
{
    // The first server is still listening on this port, so the second process asked for the same
    // port has to refuse it.
    const QString port = QString::number(m_server.port());
    QProcess second;
    second.start(StandinServer::executable(), {QStringLiteral("--port"), port});
    // The second process is expected to end by itself; 10 s bounds the wait if it kept running.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(second.readAllStandardError()),
             QStringLiteral("zid-standin: cannot listen on 127.0.0.1 and 127.0.0.2 port ") + port
                 + QStringLiteral("\nzid-standin: the port is in use (another stand-in may be "
                                  "running); choose another with ZID_STANDIN_PORT=<port> "
                                  "(scripts/run.sh) or --port <port>\n"));
    // The refusal goes to standard error alone, with exit code 1 and nothing on standard output.
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    // The first one still answers every request.
    QCOMPARE(fetch(m_server.url(QStringLiteral("/docline/index.cfm"))).status, 200);
}

void TestStandin::cleanupTestCase()
{
    m_server.stop();
}

Reply TestStandin::fetch(const QUrl& url, const QByteArray& postBody)
{
    QNetworkRequest request(url);
    // Redirects are not followed, so a 303 arrives as 303 with its Location header;
    // logonPostIsRecordedAndRedirected depends on this.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply;
    if (postBody.isNull()) {
        reply = m_nam.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = m_nam.post(request, postBody);
    }
    // A local loop waits for finished or for the 10-second timer, whichever comes first. The
    // isFinished check skips exec when the reply completed before the connection was made, since
    // the finished signal would not come again and the loop would wait out the full timeout.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.location = reply->rawHeader("Location");
    r.contentType = reply->rawHeader("Content-Type");
    r.body = reply->readAll();
    // deleteLater rather than delete, because the reply is still inside its own signal handling at
    // this point.
    reply->deleteLater();
    return r;
}

void TestStandin::everyRouteNamesAReadableTextFile()
{
    for (const standin::Route& route : m_routes) {
        // Route file names are relative to the pages folder, not to the source tree.
        const QString file = QDir(ZID_STANDIN_PAGES).filePath(QString::fromStdString(route.file));
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file + ": " + f.errorString()));
        const QByteArray bytes = f.readAll();
        // Trimming makes a whitespace-only page count as empty.
        QVERIFY2(!bytes.trimmed().isEmpty(), qPrintable(file + " is empty"));
        // Checked separately because a NUL byte is valid UTF-8 and the decoder below would not
        // flag it.
        QVERIFY2(!bytes.contains('\0'), qPrintable(file + " holds a NUL byte"));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        // hasError reports any invalid sequence met during the single decode call above.
        QVERIFY2(!utf8.hasError(), qPrintable(file + " is not UTF-8 text"));
        QVERIFY2(text.contains(QLatin1String("<html"), Qt::CaseInsensitive),
                 qPrintable(file + " is not an HTML page"));
    }
}

// A frame source, link, form action or window.open address that the routes do not answer would
// show a 404 in the engine and leave a fixture frame without a document.
void TestStandin::everyAddressInThePagesHasARoute()
{
    // Group 1 catches double-quoted src, href and action values; group 2 catches single-quoted
    // window.open addresses. Only one group matches at a time, so joining them yields the address.
    static const QRegularExpression attr(
        QStringLiteral("(?:src|href|action)=\"([^\"]*)\"|window\\.open\\('([^']*)'"));
    const QDir pages(ZID_STANDIN_PAGES);
    for (const QString& name : pages.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile f(pages.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = attr.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QString address = m.captured(1) + m.captured(2);
            // Pages write & in URLs as &amp;; decoding it gives the query as the server receives
            // it.
            address.replace(QLatin1String("&amp;"), QLatin1String("&"));
            if (address.startsWith(QLatin1String("about:")))
                continue;
            // The two placeholders do not prefix each other, so at most one is stripped, leaving
            // the path the server would see from either origin.
            for (const char* origin : {"{{OTHER_ORIGIN}}", "{{ORIGIN}}"})
                if (address.startsWith(QLatin1String(origin)))
                    address.remove(0, int(qstrlen(origin)));
            QVERIFY2(address.startsWith(u'/'), qPrintable(name + ": not root-relative: " + address));
            // Addresses under /standin/ are not in routes.txt, so looking them up would wrongly
            // fail.
            if (address.startsWith(QLatin1String("/standin/")))
                continue;  // the server's own test addresses
            QVERIFY2(standin::findRoute(m_routes, address.toStdString()),
                     qPrintable(name + ": no route for " + address));
        }
    }
}

void TestStandin::framePlaceholderBecomesTheOtherOrigin_data()
{
    // The same page is fetched once from each origin.
    QTest::addColumn<bool>("fromSecondOrigin");
    QTest::newRow("page of the first origin") << false;
    QTest::newRow("page of the second origin") << true;
}

void TestStandin::framePlaceholderBecomesTheOtherOrigin()
{
    QFETCH(bool, fromSecondOrigin);
    const QString path = QStringLiteral("/docline/requests/borrow/locatorplusRequest.cfm");
    const Reply r = fetch(fromSecondOrigin ? m_server.otherUrl(path) : m_server.url(path));
    QCOMPARE(r.status, 200);
    QVERIFY(r.contentType.startsWith("text/html"));
    // The LOCATOR frame must point at the origin the page was not fetched from. Fetching through
    // otherUrl therefore expects origin(), and fetching through url expects otherOrigin().
    const QString other = (fromSecondOrigin ? m_server.origin() : m_server.otherOrigin()).toString();
    const QString body = QString::fromUtf8(r.body);
    QVERIFY2(body.contains(QStringLiteral("<frame name=\"LOCATOR\" src=\"%1/docline/locator/docline_function.html\">")
                               .arg(other)),
             qPrintable(body));
    // MAINFRAME keeps its root-relative source, so it loads from whichever origin served the page.
    QVERIFY(body.contains(QLatin1String("<frame name=\"MAINFRAME\" src=\"/docline/requests/borrow/uniquekey/main.cfm\">")));
    // Any leftover {{ means a placeholder went unreplaced.
    QVERIFY(!body.contains(QLatin1String("{{")));

    // The request log has one "METHOD path" line per request, and this test expects the path
    // without its query.
    const QString log = QString::fromUtf8(fetch(m_server.url(QStringLiteral("/standin/requests"))).body);
    QVERIFY(log.split(u'\n').contains(QStringLiteral("GET ") + path));
}

// The query is matched as sent, percent-encoding and all, against the first matching prefix.
void TestStandin::routeChosenByQueryPrefix()
{
    // The encoded retURL (%3F, %3D, %26) stays as sent. This receipt query is expected to hit a
    // route whose prefix covers this longer query, so its page names req_seq 12345679.
    const Reply longReceipt = fetch(m_server.url(QStringLiteral(
        "/docline/requests/status/status.cfm?Type=receipt&Program=Doc&req_seq=12345679"
        "&retURL=status.cfm%3FType%3Dsearch%26filter1%3Dd%26filter2%3Db%26sort%3Dreq")));
    QCOMPARE(longReceipt.status, 200);
    QVERIFY(longReceipt.body.contains("detail.cfm?DOCID=12345679"));
    // req_seq=99 misses the longer prefix and falls to a shorter receipt route, whose page names
    // req_seq 12345678.
    const Reply otherReceipt = fetch(m_server.url(
        QStringLiteral("/docline/requests/status/status.cfm?Type=receipt&Program=Doc&req_seq=99")));
    QVERIFY(otherReceipt.body.contains("receiptMain.cfm?req_seq=12345678"));
}

void TestStandin::logonPostIsRecordedAndRedirected()
{
    // Form decoding turns %26 into & and + into a space, so the login log must show
    // "DEMO1<TAB>pa&ss word".
    const Reply r = fetch(m_server.url(QStringLiteral("/docline/index.cfm")),
                          "userid=DEMO1&mypassword=pa%26ss+word");
    QCOMPARE(r.status, 303);
    QCOMPARE(r.location, QByteArray("/docline/home/home.cfm"));
    const Reply logins = fetch(m_server.url(QStringLiteral("/standin/logins")));
    QVERIFY2(logins.body.split('\n').contains("DEMO1\tpa&ss word"), logins.body.constData());
}

void TestStandin::unknownAddressIs404()
{
    // A path with no route gets 404 rather than some fallback page.
    QCOMPARE(fetch(m_server.url(QStringLiteral("/docline/no/such/page.cfm"))).status, 404);
    // A route's path is compared with case.
    QCOMPARE(fetch(m_server.url(QStringLiteral("/DOCLINE/index.cfm"))).status, 404);
}

QTEST_GUILESS_MAIN(TestStandin)
#include "test_standin.moc"
