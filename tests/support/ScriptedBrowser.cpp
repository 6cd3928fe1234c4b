/*
 * Records every command and raises documentComplete for pages the test supplies. Copy places the
 * test's pageText on the clipboard.
 */
#include "support/ScriptedBrowser.h"

#include "platform/Clipboard.h"
#include "browser/Dom.h"

ScriptedBrowser::ScriptedBrowser(bool withView)
{
    if (withView)
        view = std::make_unique<QWidget>();
}

void ScriptedBrowser::exec(Command command)
{
    commands.append(command);
    // The command is recorded before the refusal, so refused calls still appear in commands.
    if (refuse)
        throw dom::DomError(0x80004005u, QStringLiteral("command refused"));
    switch (command) {
    case Command::SelectAll:
        selected = true;
        break;
    case Command::Copy:
        // Copy does not check selected; it needs only a pageText and a clipboard.
        if (pageText && m_clipboard)
            m_clipboard->setText(*pageText);
        break;
    case Command::ClearSelection:
        selected = false;
        break;
    }
}

void ScriptedBrowser::complete(const std::shared_ptr<dom::Document>& page,
                               const QStringList& frameUrls)
{
    // The document is replaced before any event fires, so handlers reading document() see the new
    // page even for frame events.
    doc = page;
    for (const QString& url : frameUrls)
        emit documentComplete(url, false);
    emit documentComplete(page->url(), true);
}
