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

// Shows a completed address in the main window's address line.
using UrlReport = std::function<void(const QString&)>;

// Part of the host name of the outside full-text archive's site, dots on both sides.
inline constexpr const char* kFullTextArchiveFragment = ".jstor.";
inline constexpr const char* kPopupCaption =
    "DOCLINE Search Window   (Click the x on the right---to close this Window)";

class frmWB : public QWidget {
    Q_OBJECT
public:
    frmWB(std::unique_ptr<platform::Browser> browser, UrlReport report);
    ~frmWB() override;

    // Opens a new pop-up window around the browser that shows the new window's page, shown
    // without waiting; null (and no window) without a browser.
    static frmWB* Open(std::unique_ptr<platform::Browser> browser, const UrlReport& report);

    platform::Browser& browser() { return *m_browser; }
    QWidget* browserWidget() const { return m_view; }

    void WebBrowser1_NewWindow2(std::unique_ptr<platform::Browser> browser);
    void WebBrowser1_DocumentComplete(const QString& url, bool topLevel);
    void WebBrowser1_OnVisible(bool visible);
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void closeOnceNoBoxWaits();

    std::unique_ptr<platform::Browser> m_browser;
    UrlReport m_report;
    QWidget* m_view = nullptr;
};

}  // namespace portal
