// The page's context menu, with Print.
#include "browser/qt/WebEngineBrowser.h"

#include <QMenu>
#include <QPrinter>
#include <QWebEngineView>

namespace platform {

void WebEngineBrowser::offerPrint(PrintDialog printDialog)
{
    const bool first = !m_printDialog;
    m_printDialog = std::move(printDialog);
    if (!first || !m_printDialog)
        return;
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            &WebEngineBrowser::showContextMenu);
    connect(m_view, &QWebEngineView::printFinished, this, &WebEngineBrowser::printDone);
    connect(m_view, &QWebEngineView::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { printDone(ok); });
}

void WebEngineBrowser::showContextMenu(const QPoint& pos)
{
    // The engine's own menu for the place clicked, and Print.
    QMenu* menu = m_view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* print = menu->addAction(QStringLiteral("&Print..."));
    print->setEnabled(!m_printing);
    // The print dialog waits for the user: not inside the menu's own handling.
    connect(print, &QAction::triggered, this, &WebEngineBrowser::printPage, Qt::QueuedConnection);
    menu->popup(m_view->mapToGlobal(pos));
}

void WebEngineBrowser::printPage()
{
    if (m_printing || !m_printDialog || !m_view)
        return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(m_page->title());
    if (!m_printDialog(*printer) || !m_view)
        return;
    m_printing = true;
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        // The engine writes the file itself; printing through QPrinter would turn the text into
        // pictures.
        m_view->printToPdf(printer->outputFileName(), printer->pageLayout(),
                           printer->pageRanges());
        return;
    }
    m_printer = std::move(printer);
    m_view->print(m_printer.get());
}

void WebEngineBrowser::printDone(bool ok)
{
    // Reported from the engine's callback: handled from the event loop, after the engine has
    // let go of the printer.
    QMetaObject::invokeMethod(
        this,
        [this, ok] {
            if (!m_printing)
                return;
            m_printer.reset();
            m_printing = false;
            emit printFinished(ok);
        },
        Qt::QueuedConnection);
}

}  // namespace platform
