#include "startup/AppWindows.h"

#include "capture/SaveRequestPage.h"
#include "platform/Dialogs.h"
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "portal/frmWB.h"
#include "startup/frmPortalSetup.h"

#include <QApplication>
#include <QWebEngineProfile>

namespace startup {

namespace {

// The live browser's page offers Print through the program's print dialog.
void offerPrintDialog(platform::WebEngineBrowser& browser, platform::Dialogs& dialogs)
{
    browser.offerPrint([&dialogs](QPrinter& printer) { return dialogs.choosePrinter(printer); });
    QObject::connect(&browser, &platform::WebEngineBrowser::printFinished, &browser,
                     [&dialogs](bool ok) {
                         if (!ok)
                             dialogs.messageBox(QStringLiteral("The page could not be printed."),
                                                platform::Dialogs::Icon::Exclamation,
                                                platform::Dialogs::Buttons::Ok,
                                                QStringLiteral("Print"));
                     });
}

}  // namespace

AppWindows::AppWindows(platform::Dialogs& dialogs, platform::Clipboard& clipboard,
                       platform::FileSystem& fs)
    : m_dialogs(dialogs), m_clipboard(clipboard), m_fs(fs)
{
}

AppWindows::~AppWindows()
{
    unloadAll();
}

void AppWindows::unloadAll()
{
    // Windows before the browsers they show, browsers before their profile; pop-up windows
    // hold browsers of the same profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<portal::frmWB*>(window))
            delete window;
    delete m_setup.data();
    delete m_portal.data();
    m_browser.reset();
    m_profile.reset();
}

void AppWindows::loadPortal(core::modZIDadoza& mod)
{
    if (m_portal)
        return;
    // Off the record: nothing of the session (cookies, cache) is kept on disk between runs.
    m_profile = std::make_unique<QWebEngineProfile>();
    auto browser = std::make_unique<platform::WebEngineBrowser>(m_profile.get());
    platform::Dialogs& dialogs = m_dialogs;
    const auto prepare = [&dialogs](platform::WebEngineBrowser& b) { offerPrintDialog(b, dialogs); };
    prepare(*browser);
    browser->prepareNewWindows(prepare);
    // Pages of other sites (advertising frames) open windows only on the user's click.
    browser->setOwnSite(
        [&mod](const QString& address) { return capture::IsDoclineAddress(address, mod); });
    m_browser = std::move(browser);
    auto showSetup = [this, &mod]() {
        loadSetup(mod);
        m_setup->showScreen();
    };
    m_portal = new portal::frmPortal(mod, *m_browser, m_dialogs, m_clipboard, m_fs,
                                     std::move(showSetup));
    m_portal->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dialogs.setOwner(m_portal);
}

void AppWindows::showPortal()
{
    if (!m_portal)
        return;
    m_portal->show();
    m_portal->raise();
    m_portal->activateWindow();
}

void AppWindows::loadSetup(core::modZIDadoza& mod)
{
    if (m_setup)
        return;
    m_setup = new frmPortalSetup(mod, [this, &mod]() { showMainWindow(mod); });
}

void AppWindows::setSetupTag(const QString& tag)
{
    if (m_setup)
        m_setup->setTag(tag);
}

void AppWindows::showSetup()
{
    if (m_setup)
        m_setup->showScreen();
}

void AppWindows::showMainWindow(core::modZIDadoza& mod)
{
    // The main window closing closes the setup screen too; that close must not bring it back.
    if (m_portal && m_portal->isClosing())
        return;
    loadPortal(mod);
    showPortal();
}

}  // namespace startup
