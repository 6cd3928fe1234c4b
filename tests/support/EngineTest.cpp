/*
 * Test helpers for driving the Qt WebEngine browser. EngineEnvironment adjusts the process
 * environment and application attributes, so it is meant to be constructed before the application
 * object. DocumentEvents records each documentComplete signal and emits recorded, which wakes any
 * waiter. The waiting helpers run a local QEventLoop until a condition holds or a timeout fires,
 * so signals and engine callbacks keep being delivered while a test blocks. A timeout is reported
 * by the condition still being false, or by evaluate returning an invalid QVariant.
 */
#include "support/EngineTest.h"

#include "browser/Browser.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>

namespace enginetest {

EngineEnvironment::EngineEnvironment()
{
    // Each variable is set only when it is empty, so values already in the environment take
    // precedence.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        m_runtimeDir = std::make_unique<QTemporaryDir>();
        // The runtime folder is restricted to its owner (mode 0700) as the XDG convention
        // requires. It is removed when m_runtimeDir is destroyed.
        QFile::setPermissions(m_runtimeDir->path(), QFileDevice::ReadOwner
                                  | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDir->path()));
    }
    // Qt WebEngine needs this attribute set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

DocumentEvents::DocumentEvents(platform::Browser& browser)
{
    connect(&browser, &platform::Browser::documentComplete, this,
            [this](const QString& url, bool topLevel) {
                events.append({url, topLevel});
                // recorded is emitted after the append, so a woken waiter already sees the new
                // event.
                emit recorded();
            });
}

static bool waitFor(QObject* source, const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The string-based connect works on any QObject that declares a recorded() signal. If source
    // has none, only the timeout ends the wait.
    QObject::connect(source, SIGNAL(recorded()), &loop, SLOT(quit()));
    timeout.start(timeoutMs);
    // Each recorded event quits the loop once and the condition is checked again. The loop stops
    // when the condition holds or the single-shot timer has fired.
    while (!done() && timeout.isActive())
        loop.exec();
    return done();
}

bool DocumentEvents::waitForTopLevel(int timeoutMs, bool fresh)
{
    // With fresh set, only events that arrive after this call count, so an earlier top-level
    // completion does not satisfy the wait.
    const qsizetype from = fresh ? events.size() : 0;
    return waitFor(this, [this, from] {
        for (qsizetype i = from; i < events.size(); ++i)
            if (events[i].topLevel)
                return true;
        return false;
    }, timeoutMs);
}

bool DocumentEvents::waitForCount(int count, int timeoutMs)
{
    // Counts all events recorded so far, including those from before the call.
    return waitFor(this, [this, count] { return events.size() >= count; }, timeoutMs);
}

QString DocumentEvents::describe() const
{
    QStringList parts;
    for (const Event& e : events)
        parts << QStringLiteral("%1(%2)").arg(e.url, e.topLevel ? "top" : "frame");
    return parts.join(QLatin1Char(' '));
}

QVariant evaluate(QWebEnginePage* page, const QString& script, quint32 worldId, int timeoutMs)
{
    struct State {
        bool done = false;
        QVariant result;
        QEventLoop loop;
    };
    // The state is shared with the callback so that a result arriving after the timeout still
    // writes to live memory.
    auto state = std::make_shared<State>();
    page->runJavaScript(script, worldId, [state](const QVariant& r) {
        state->done = true;
        state->result = r;
        state->loop.quit();
    });
    // If the callback has already run, the loop is skipped. If the timeout fires first, the result
    // stays an invalid QVariant.
    if (!state->done) {
        QTimer::singleShot(timeoutMs, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    return state->result;
}

// Polls the condition every intervalMs, for conditions that emit no signal. The final check
// decides the result, so a condition that becomes true just as the timeout fires still returns
// true.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs)
{
    QEventLoop loop;
    QTimer tick;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(intervalMs);
    timeout.start(timeoutMs);
    while (!condition() && timeout.isActive())
        loop.exec();
    return condition();
}

}  // namespace enginetest
