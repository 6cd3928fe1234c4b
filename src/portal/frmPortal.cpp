#include "portal/frmPortal.h"

#include "platform/Browser.h"
#include "platform/Dialogs.h"
#include "platform/Dom.h"
#include "platform/Steps.h"
#include "portal/FormFill.h"
#include "portal/PageTools.h"
#include "core/modZIDadoza.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

namespace portal {

namespace {

int px(int twips) { return qRound(double(twips) / kTwipsPerPixel); }

const QColor kTipsBackground(255, 255, 192);

QPushButton* commandButton(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

// A bottom-row button: designed size, and its place kept while it is hidden.
QPushButton* rowButton(const QString& caption, const QString& tip, QWidget* parent)
{
    QPushButton* button = commandButton(caption, tip, parent);
    button->setFixedSize(px(975), px(375));
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

bool rightButtonAlone(const QMouseEvent* event)
{
    return event->button() == Qt::RightButton && event->buttons() == Qt::RightButton;
}

}  // namespace

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

frmPortal::frmPortal(core::modZIDadoza& mod, platform::Browser& browser,
                     platform::Dialogs& dialogs, platform::Clipboard& clipboard,
                     platform::FileSystem& fs, BrowserFactory popupBrowsers,
                     std::function<void()> showSetup, QWidget* parent)
    : QWidget(parent),
      m_mod(mod),
      m_browser(browser),
      m_dialogs(dialogs),
      m_clipboard(clipboard),
      m_fs(fs),
      m_popupBrowsers(std::move(popupBrowsers)),
      m_showSetup(std::move(showSetup)),
      m_captureEnv{mod, *this, dialogs, fs,
                   [this](const QString& text) { m_patrons->AddRoutedPatrons(text); }},
      m_recognition(
          mod, *this, dialogs, [this] { return m_browser.document(); },
          [this](const std::shared_ptr<dom::Document>& doc, int kind) {
              capture::SaveRequestPage(m_captureEnv, doc, kind, m_recognition.view());
          })
{
    buildControls();
    m_patrons = std::make_unique<PatronList>(*List1, fs, mod.programFile(kPatronListFile), *this);

    connect(&m_browser, &platform::Browser::documentComplete, this,
            &frmPortal::WebBrowser1_DocumentComplete);
    m_browser.setNewWindowHandler([this] { return WebBrowser1_NewWindow2(); });

    Form_Load();
}

frmPortal::~frmPortal()
{
    if (m_browserAlive)
        m_browser.setNewWindowHandler(nullptr);
    // The browser's view belongs to the browser's owner, not to this window.
    if (m_browserView)
        m_browserView->setParent(nullptr);
}

void frmPortal::buildControls()
{
    setWindowTitle(QString::fromLatin1(kPortalCaption));

    // Bottom row.
    cmdSaveLocator = rowButton(QStringLiteral("Save Locator+"),
                               QStringLiteral("Click this button if you don't see the appropriate "
                                              "'Saved To' message in the yellow box at the top."),
                               this);
    cmdSaveCancel = rowButton(QStringLiteral("Save Cancel"),
                              QStringLiteral("Click this button if you don't see the appropriate "
                                             "'Saved Cancel' message in the yellow box at the top."),
                              this);
    cmdRP = rowButton(QStringLiteral("Def RtPref: OHUZIM"), QString(), this);
    cmdNNADate = rowButton(QStringLiteral("&Default NNADate"), QString(), this);
    cmdSetup = rowButton(QStringLiteral("Setup Screen"), QString(), this);
    lblCurrentURL = new QLabel(QStringLiteral("Current Page / Frame"), this);
    lblCurrentURL->setTextFormat(Qt::PlainText);
    lblCurrentURL->setMinimumWidth(px(3450) / 4);
    lblCurrentURL->setFixedHeight(px(195));
    lblCurrentURL->setBackgroundRole(QPalette::Base);
    lblCurrentURL->setForegroundRole(QPalette::Text);
    lblCurrentURL->setAutoFillBackground(true);
    lblCurrentURL->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // Top band: the Stop, Help and Exit panel, the message box and the patron list.
    SSPanel1 = new QFrame(this);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSCommandStop = commandButton(QStringLiteral("&Stop Search"),
                                  QStringLiteral("Click here to stop a failing URL search."),
                                  SSPanel1);
    SSCommandHelp = commandButton(QStringLiteral("ZIDadoza &Help"),
                                  QStringLiteral("Click here to load the ZIDadoza Help File."),
                                  SSPanel1);
    SSCommandExit =
        commandButton(QStringLiteral("E&xit ZIDadoza"),
                      QStringLiteral("Click here to exit ZIDadoza after Logging off DOCLINE."),
                      SSPanel1);
    SSPanel1->installEventFilter(this);

    lblTips = new ClickableLabel(this);
    lblTips->setTextFormat(Qt::PlainText);
    lblTips->setWordWrap(true);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTips->setAutoFillBackground(true);
    lblTips->setMinimumSize(1, 1);
    lblTips->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QPalette tipsPalette = lblTips->palette();
    tipsPalette.setColor(QPalette::Window, kTipsBackground);
    tipsPalette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Text));
    lblTips->setPalette(tipsPalette);

    List1 = new QListWidget(this);
    List1->setMinimumWidth(1);
    List1->installEventFilter(this);
    List1->viewport()->installEventFilter(this);
    cmdNNADate->installEventFilter(this);
    cmdRP->installEventFilter(this);
    // A right-click on a fill button leaves the focus where it was (the Edit menu looks at the
    // active control); a left click still gives the button the focus (eventFilter).
    cmdNNADate->setFocusPolicy(Qt::TabFocus);
    cmdRP->setFocusPolicy(Qt::TabFocus);

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEditCopy = mnuEdit->addAction(QStringLiteral("&Copy"));
    mnuEditPaste = mnuEdit->addAction(QStringLiteral("&Paste"));

    m_browserAlive = &m_browser;
    if (QWidget* view = m_browser.widget()) {
        WebBrowser1 = view;
        m_browserView = view;
    } else
        WebBrowser1 = new QWidget(this);  // a browser without a view of its own

    topBand = new QSplitter(Qt::Horizontal);
    topBand->setChildrenCollapsible(false);
    topBand->addWidget(SSPanel1);
    topBand->addWidget(lblTips);
    topBand->addWidget(List1);
    topBand->setStretchFactor(0, 0);
    topBand->setStretchFactor(1, 1);
    topBand->setStretchFactor(2, 0);
    topBand->setSizes({px(3330), px(4665), px(900)});

    SSSplitter1 = new QSplitter(Qt::Vertical);
    SSSplitter1->setChildrenCollapsible(false);
    SSSplitter1->addWidget(topBand);
    SSSplitter1->addWidget(WebBrowser1);
    SSSplitter1->setStretchFactor(0, 0);
    SSSplitter1->setStretchFactor(1, 1);
    SSSplitter1->setSizes({px(870), px(5235)});

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cmdSaveLocator);
    row->addWidget(cmdSaveCancel);
    row->addWidget(lblCurrentURL, 1);
    row->addWidget(cmdRP);
    row->addWidget(cmdNNADate);
    row->addWidget(cmdSetup);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, px(120), 0, 0);
    layout->setSpacing(px(135) / 2);
    layout->addWidget(SSSplitter1, 1);
    layout->addLayout(row);
    resize(px(9090), px(6720));

    connect(cmdSaveLocator, &QPushButton::clicked, this, &frmPortal::cmdSaveLocator_Click);
    connect(cmdSaveCancel, &QPushButton::clicked, this, &frmPortal::cmdSaveCancel_Click);
    connect(cmdRP, &QPushButton::clicked, this, &frmPortal::cmdRP_Click);
    connect(cmdNNADate, &QPushButton::clicked, this, &frmPortal::cmdNNADate_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &frmPortal::cmdSetup_Click);
    connect(SSCommandStop, &QPushButton::clicked, this, &frmPortal::SSCommandStop_Click);
    connect(SSCommandHelp, &QPushButton::clicked, this, &frmPortal::SSCommandHelp_Click);
    connect(SSCommandExit, &QPushButton::clicked, this, &frmPortal::SSCommandExit_Click);
    connect(lblTips, &ClickableLabel::clicked, this, &frmPortal::lblTips_Click);
    connect(List1, &QListWidget::itemSelectionChanged, this, &frmPortal::List1_Click);
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmPortal::mnuEdit_Click);
    connect(mnuEditCopy, &QAction::triggered, this, &frmPortal::mnuEditCopy_Click);
    connect(mnuEditPaste, &QAction::triggered, this, &frmPortal::mnuEditPaste_Click);
}

// ---- core::PortalUi

QString frmPortal::tipsText() const { return m_tipsText; }

void frmPortal::setTipsText(const QString& text)
{
    m_tipsText = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lblTips->setText(shown);
}

QColor frmPortal::tipsColor() const { return lblTips->palette().color(QPalette::WindowText); }

void frmPortal::setTipsColor(const QColor& color)
{
    QPalette palette = lblTips->palette();
    palette.setColor(QPalette::WindowText, color);
    lblTips->setPalette(palette);
}

QString frmPortal::currentUrlText() const { return lblCurrentURL->text(); }

void frmPortal::setCurrentUrlText(const QString& text) { lblCurrentURL->setText(text); }

QWidget* frmPortal::toolWidget(core::Tool tool) const
{
    switch (tool) {
    case core::Tool::NNADate: return cmdNNADate;
    case core::Tool::RP: return cmdRP;
    case core::Tool::SaveLocator: return cmdSaveLocator;
    case core::Tool::SaveCancel: return cmdSaveCancel;
    case core::Tool::PatronList: return List1;
    }
    return nullptr;
}

bool frmPortal::toolVisible(core::Tool tool) const { return !toolWidget(tool)->isHidden(); }

bool frmPortal::toolEnabled(core::Tool tool) const
{
    return !toolWidget(tool)->testAttribute(Qt::WA_Disabled);
}

void frmPortal::setToolVisible(core::Tool tool, bool visible) { toolWidget(tool)->setVisible(visible); }

void frmPortal::setToolEnabled(core::Tool tool, bool enabled) { toolWidget(tool)->setEnabled(enabled); }

void frmPortal::ShowFillTools() { portal::ShowFillTools(*this, m_mod); }

void frmPortal::HidePageTools() { portal::HidePageTools(*this); }

// ---- Load, activation, closing

void frmPortal::Form_Load()
{
    HidePageTools();
    setTipsText(QStringLiteral("Logging Onto DOCLINE...\r\nPlease Wait...."));
    lblCurrentURL->clear();
    setWindowState(windowState() | Qt::WindowMaximized);
    SSCommandHelp->setEnabled(true);
    m_mod.ComputeNNADate();
    setFillCaptions(false);
    platform::step([&] { m_patrons->LoadPatronList(); });
    if (!m_mod.gDoclineHTTP.isEmpty())
        platform::step([&] { m_browser.navigate(m_mod.gDoclineHTTP); });
}

void frmPortal::setFillCaptions(bool activation)
{
    static const QString ie4Date = QStringLiteral("NNA Date: [IE5 Option]");
    static const QString ie4RP = QStringLiteral("Def RP: [IE5 Option]");
    if (!m_mod.gNNADate.isEmpty()) {
        const QString label =
            activation ? QStringLiteral("&NNA Date: ") : QStringLiteral("NNA Date: ");
        cmdNNADate->setText(m_mod.gIE5Plus ? label + m_mod.gNNADate : ie4Date);
    }
    if (!m_mod.gDefaultRP.isEmpty()) {
        const QString label = activation ? QStringLiteral("Def RP:") : QStringLiteral("Def &RP: ");
        cmdRP->setText(m_mod.gIE5Plus ? label + m_mod.gDefaultRP : ie4RP);
    }
}

void frmPortal::Form_Activate() { setFillCaptions(true); }

bool frmPortal::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmPortal::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    event->accept();
}

void frmPortal::Form_QueryUnload()
{
    m_closing = true;
    QList<QPointer<QWidget>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isWindow())
            others.append(window);
    for (const QPointer<QWidget>& window : others)
        if (window)
            window->close();
}

void frmPortal::SSPanel1_Resize()
{
    const int w = SSPanel1->width();
    const int h = SSPanel1->height();
    const int stopWidth = w / 3;
    const int stopHeight = stopWidth < h ? stopWidth : h;
    SSCommandStop->setGeometry(0, 0, stopWidth, stopHeight);
    SSCommandHelp->setGeometry(stopWidth, 0, stopWidth, h);
    SSCommandExit->setGeometry(2 * stopWidth, 0, stopWidth, h);
}

bool frmPortal::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == SSPanel1 && type == QEvent::Resize) {
        SSPanel1_Resize();
    } else if (type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (watched == cmdNNADate || watched == cmdRP))
            static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::LeftButton && watched == List1->viewport()
            && !List1->itemAt(mouse->position().toPoint())) {
            // A click below the last patron keeps the selection, as the system list box does;
            // a double-click there then still sends the chosen patron, not an empty name.
            List1->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (rightButtonAlone(mouse)) {
            const QPoint at = mouse->globalPosition().toPoint();
            if (watched == cmdNNADate) {
                cmdNNADate_MouseDown(at);
                return true;
            }
            if (watched == cmdRP) {
                cmdRP_MouseDown(at);
                return true;
            }
            if (watched == List1->viewport()) {
                // The list becomes the active control, its selection stays as it is.
                List1->setFocus(Qt::MouseFocusReason);
                List1_MouseDown(at);
                return true;
            }
        }
    } else if (type == QEvent::MouseButtonDblClick && watched == List1->viewport()) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            List1_DblClick();
    } else if (type == QEvent::KeyPress && watched == List1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            List1_KeyPress(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Browser events

void frmPortal::WebBrowser1_DocumentComplete(const QString& url, bool topLevel)
{
    m_recognition.DocumentComplete(url, topLevel);
}

platform::Browser* frmPortal::WebBrowser1_NewWindow2()
{
    QPointer<frmPortal> self(this);
    return frmWB::Open(m_popupBrowsers, [self](const QString& url) {
        if (self)
            self->setCurrentUrlText(url);
    });
}

// ---- Fills, patron list and Edit menu

std::shared_ptr<dom::Document> frmPortal::htmlDocument() const
{
    std::shared_ptr<dom::Document> doc;
    platform::step([&] { doc = m_browser.document(); });
    if (doc && !doc->isHtml())
        doc.reset();
    return doc;
}

void frmPortal::cmdRP_Click()
{
    if (const auto doc = htmlDocument())
        platform::step([&] { FillRoutingPrefix(*doc, m_mod.gDefaultRP); });
}

void frmPortal::cmdNNADate_Click()
{
    if (const auto doc = htmlDocument())
        platform::step([&] { FillNeedByDate(*doc, m_mod.gNNADate); });
}

void frmPortal::List1_Click()
{
    m_patrons->selectionChanged();
}

void frmPortal::List1_DblClick()
{
    m_sSelectedPatron = m_patrons->selectedForFill(m_mod.gSendPatronNumberOnly);
    if (const auto doc = htmlDocument())
        platform::step([&] { FillPatronName(*doc, m_sSelectedPatron, *this); });
}

void frmPortal::List1_KeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        List1_DblClick();
}

bool frmPortal::patronListActive() const { return focusWidget() == List1; }

void frmPortal::cmdNNADate_MouseDown(const QPoint& globalPos)
{
    m_edit.rightClickNNADate();
    mnuEdit->popup(globalPos);
}

void frmPortal::cmdRP_MouseDown(const QPoint& globalPos)
{
    m_edit.rightClickRP();
    mnuEdit->popup(globalPos);
}

void frmPortal::List1_MouseDown(const QPoint& globalPos) { mnuEdit->popup(globalPos); }

void frmPortal::mnuEdit_Click()
{
    platform::step([&] {
        const EditMenu::Items items = m_edit.opening(patronListActive(), m_clipboard);
        mnuEditCopy->setEnabled(items.copyEnabled);
        mnuEditPaste->setEnabled(items.pasteEnabled);
    });
}

void frmPortal::mnuEditCopy_Click()
{
    platform::step([&] {
        const QListWidgetItem* selected =
            List1->selectedItems().isEmpty() ? nullptr : List1->selectedItems().first();
        const QString entry = selected ? selected->text() : QString();
        m_edit.copy(m_clipboard, m_mod.gNNADate, m_mod.gDefaultRP, patronListActive(),
                    selected ? &entry : nullptr);
    });
}

void frmPortal::mnuEditPaste_Click()
{
    platform::step([&] { m_edit.paste(patronListActive(), m_clipboard); });
}

void frmPortal::lblTips_Click() { ShowFillTools(); }

// ---- Manual save buttons

void frmPortal::cmdSaveCancel_Click()
{
    platform::step([&] { capture::SaveCancelClicked(m_captureEnv, m_browser, m_clipboard); });
}

void frmPortal::cmdSaveLocator_Click()
{
    platform::step([&] { capture::SaveLocatorClicked(m_captureEnv, m_browser, m_clipboard); });
}

// ---- Setup, Help, Stop, Exit

void frmPortal::cmdSetup_Click()
{
    if (m_showSetup)
        m_showSetup();
}

void frmPortal::SSCommandHelp_Click()
{
    if (m_mod.gHelpFile.isEmpty()) {
        m_dialogs.messageBox(
            QStringLiteral("ZIDadoza Help File Not Found!  Refresh the Installation."),
            platform::Dialogs::Icon::Critical, platform::Dialogs::Buttons::Ok,
            QStringLiteral("Help File Not Found"));
        SSCommandHelp->setEnabled(false);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_mod.gHelpFile));
}

void frmPortal::SSCommandStop_Click()
{
    platform::step([&] { m_browser.stop(); });
}

void frmPortal::SSCommandExit_Click() { close(); }

}  // namespace portal
