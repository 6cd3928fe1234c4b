#pragma once
// Shared helpers for tests and benchmarks that run the real browser engine.
//
//   class TestX : public QObject { Q_OBJECT ... };
//   ZID_ENGINE_TEST_MAIN(TestX)
//   #include "e2e_x.moc"
//
// A test typically starts the stand-in (support/StandinServer.h) in initTestCase, keeps one
// QWebEngineProfile for its browsers, and waits for pages with DocumentEvents:
//   platform::WebEngineBrowser browser(&profile);
//   enginetest::DocumentEvents events(browser);
//   browser.navigate(server.url("/docline/home/home.cfm").toString());
//   QVERIFY(events.waitForTopLevel());
//
// Waiting is done in local event loops, never with QTest::qWait: its sleeps starve the engine.
#include <QApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <functional>
#include <memory>

class QWebEnginePage;

namespace platform {
class Browser;
}

namespace enginetest {

// Sets what the engine needs before the application object exists: offscreen platform and no
// sandbox unless the environment says otherwise, a private runtime folder, shared GL contexts.
class EngineEnvironment {
public:
    EngineEnvironment();
private:
    std::unique_ptr<QTemporaryDir> m_runtimeDir;
};

// Records a browser's document-complete events.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    struct Event {
        QString url;
        bool topLevel;
    };
    explicit DocumentEvents(platform::Browser& browser);
    QList<Event> events;
    void clear() { events.clear(); }
    // Waits for a top-level event (one that arrives after the call when fresh, else any).
    bool waitForTopLevel(int timeoutMs = 15000, bool fresh = false);
    // Waits until there are at least count events.
    bool waitForCount(int count, int timeoutMs = 15000);
    QString describe() const;  // "url(top) url(frame) …" for failure messages
signals:
    void recorded();
};

// Runs a script in the page (main world unless told) and waits for its result.
QVariant evaluate(QWebEnginePage* page, const QString& script, quint32 worldId = 0,
                  int timeoutMs = 10000);

// Runs the event loop until condition holds, re-checking every intervalMs; false on timeout.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000,
               int intervalMs = 20);

}  // namespace enginetest

#define ZID_ENGINE_TEST_MAIN(TestClass)                  \
    int main(int argc, char** argv)                      \
    {                                                    \
        enginetest::EngineEnvironment environment;       \
        QApplication app(argc, argv);                    \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
