#pragma once
// The pop-up browser window: every new window that a page of the main browser or of a pop-up
// asks for opens in a new one of these.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {
class Browser;
}

namespace portal {

// Makes the browser of a new pop-up window; null when none can be made.
using BrowserFactory = std::function<std::unique_ptr<platform::Browser>()>;
// Shows a completed address in the main window's address line.
using UrlReport = std::function<void(const QString&)>;

// Part of the host name of the outside full-text archive's site, dots on both sides.
inline constexpr const char* kFullTextArchiveFragment = ".jstor.";
inline constexpr const char* kPopupCaption =
    "DOCLINE Search Window   (Click the x on the right---to close this Window)";
inline constexpr int kTwipsPerPixel = 15;

class frmWB : public QWidget {
    Q_OBJECT
public:
    frmWB(std::unique_ptr<platform::Browser> browser, BrowserFactory factory, UrlReport report);
    ~frmWB() override;

    // Opens a new pop-up window, shown without waiting, and answers the browser in which the new
    // window's page is to open; null (and no window) when no browser can be made.
    static platform::Browser* Open(const BrowserFactory& factory, const UrlReport& report);

    platform::Browser& browser() { return *m_browser; }
    QWidget* browserWidget() const { return m_view; }

    platform::Browser* WebBrowser1_NewWindow2();
    void WebBrowser1_DocumentComplete(const QString& url, bool topLevel);
    void WebBrowser1_OnVisible(bool visible);
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<platform::Browser> m_browser;
    BrowserFactory m_factory;
    UrlReport m_report;
    QWidget* m_view = nullptr;
};

}  // namespace portal
