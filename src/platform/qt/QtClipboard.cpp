#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace platform {

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool QtClipboard::hasText() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

QString QtClipboard::text() const
{
    // Line ends as the captures and the exchange files have them: the engine copies page text
    // with bare LF.
    const QString text = QGuiApplication::clipboard()->text();
    QString crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))
            crlf += u'\r';
        crlf += text.at(i);
    }
    return crlf;
}

bool QtClipboard::holdsOwnText() const
{
    // The offscreen platform keeps its clipboard inside this program and cannot tell who owns
    // it: everything on it is this program's.
    static const bool shared = QGuiApplication::platformName() != QLatin1String("offscreen")
                               && QGuiApplication::platformName() != QLatin1String("minimal");
    return (!shared || QGuiApplication::clipboard()->ownsClipboard()) && hasText();
}

std::optional<QString> QtClipboard::waitForOwnText()
{
    // The text is taken at the change that brings it: a clipboard manager may replace it a
    // moment later.
    std::optional<QString> taken;
    if (holdsOwnText())
        return text();
    QEventLoop loop;
    const auto connection =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &loop, [&] {
            if (!taken && holdsOwnText()) {
                taken = text();
                loop.quit();
            }
        });
    QTimer::singleShot(m_waitTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return taken;
}

}  // namespace platform
