/*
 * A minimal Windows implementation: two plain, self-deleting windows, each with one selectable
 * text label. loadPortal lists the DOCLINE start address and the exchange folders; loadSetup shows
 * a note and attaches an OnClose watcher, so closing the setup window loads and shows the main
 * one. The QPointer members become null when a window deletes itself, so the show calls and the
 * destructor skip windows already closed.
 */
#include "startup/PlaceholderWindows.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace startup {

namespace {

// Runs an action when its window is about to close, while that window is still open, so the
// next window shows before the last one closes.
class OnClose : public QObject {
public:
    // The watcher is a child of the window, so it is deleted along with it.
    OnClose(QWidget* window, std::function<void()> action)
        : QObject(window), m_action(std::move(action))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // std::exchange empties the action before calling it, so it runs at most once, even if
        // more Close events arrive.
        if (event->type() == QEvent::Close && m_action)
            std::exchange(m_action, nullptr)();
        // Returning false lets the close go ahead.
        return false;
    }

private:
    std::function<void()> m_action;
};

QWidget* makeWindow(const QString& title, const QString& text)
{
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(text, window);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    // Size in pixels.
    window->resize(640, 240);
    return window;
}

}  // namespace

PlaceholderWindows::~PlaceholderWindows()
{
    delete m_setupWatcher;  // closing the setup window at the end opens nothing
    delete m_setup;
    delete m_portal;
}

void PlaceholderWindows::loadPortal(modZIDadoza& mod)
{
    if (m_portal)
        return;
    m_portal = makeWindow(QStringLiteral("SV Portal For DOCLINE (DE4Doz)"),
                          QStringLiteral("ZIDadoza has started.\n\nDOCLINE start address: %1\n"
                                         "Borrowing exchange folder: %2\nLending exchange folder: %3")
                              .arg(mod.gDoclineHTTP, mod.gBorrowFolder, mod.gLoanFolder));
}

void PlaceholderWindows::showPortal()
{
    if (m_portal)
        m_portal->show();
}

void PlaceholderWindows::loadSetup(modZIDadoza& mod)
{
    m_setup = makeWindow(QStringLiteral("SV Portal Setup"),
                         QStringLiteral("The DOCLINE settings are incomplete.\n\nClose this window "
                                        "to go on to the main window."));
    // The action holds mod by reference, so the module must outlive the setup window.
    m_setupWatcher = new OnClose(m_setup, [this, &mod] {
        loadPortal(mod);
        showPortal();
    });
}

void PlaceholderWindows::setSetupTag(const QString& tag)
{
    if (m_setup)
        m_setup->setProperty("Tag", tag);
}

void PlaceholderWindows::showSetup()
{
    if (m_setup)
        m_setup->show();
}

}  // namespace startup
