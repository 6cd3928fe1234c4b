// One recognition event: an address that no rule recognises (every rule tested) and a capture
// rule with the capture stubbed out.
#include "browser/Dom.h"
#include "portal/PageRecognition.h"
#include "support/PlatformRig.h"
#include "support/RecordingPortalUi.h"

#include <QtTest>

// Times one DocumentComplete event for each row's address, with the capture replaced by a counter.
class BenchRecognition : public QObject {
    Q_OBJECT
private slots:
    void event_data();
    void event();
};

void BenchRecognition::event_data()
{
    // The captures column gives the minimum number of captures the row's address must cause.
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("captures");
    QTest::newRow("unrecognised address")
        << "https://docline.nlm.nih.gov/docline/serials/holdings/search.cfm?lib=ZZZZZZ&page=2&sort=title"
        << 0;
    QTest::newRow("status receipt, capture stubbed")
        << "https://docline.nlm.nih.gov/docline/requests/status/status.cfm?Type=receipt&Program=Doc"
           "&req_seq=12345678&searchRet=status%2Ecfm%3FType%3Dsearch%26filter1%3Dd%26filter2%3Db%26x"
        << 1;
}

void BenchRecognition::event()
{
    QFETCH(QString, url);
    QFETCH(int, captures);
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    // The page list is loaded before the recognition is built over the module.
    mod.LoadPageList();
    mod.gIE5Plus = true;
    mod.gNNADate = QStringLiteral("01022030");
    mod.gDefaultRP = QStringLiteral("ABCDEF");
    testsupport::RecordingPortalUi ui;
    // The document has only an HTML root, and the provider below returns it on every event.
    auto doc = dom::Document::create(url);
    doc->createElement(QStringLiteral("HTML"), nullptr);
    int captured = 0;
    portal::PageRecognition recognition(
        mod, ui, rig.dialogs, [&] { return doc; },
        [&](const std::shared_ptr<dom::Document>&, int) { ++captured; });
    // The state is marked as logged in before the timed events.
    recognition.state().m_bLoginDone = true;

    QBENCHMARK {
        recognition.DocumentComplete(url, true);
    }
    // A lower bound, because QBENCHMARK may run the event many times and each pass may capture
    // again.
    QVERIFY(captured >= captures);
    QCOMPARE(ui.currentUrl, url);
}

QTEST_MAIN(BenchRecognition)
#include "bench_recognition.moc"
