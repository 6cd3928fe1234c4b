/*
 * The main window builds its controls and holds them in their designed proportions through the
 * resizer. The controls are a splitter with a top band (the Stop/Help/Exit panel, the message box
 * and the patron list) over the browser view, plus a bottom row of buttons. It implements
 * core::PortalUi, so page recognition, capture and the fills can read and set the message box, the
 * URL label and the tools. Browser events go to the recognition object, which hands request pages
 * to capture. The fill buttons and the patron list read the live page through fillLivePage and
 * type the value taken at the click. The constructor's order matters: controls first, then the
 * patron list on List1, then Form_Load.
 */
#include "portal/frmPortal.h"

#include "browser/Browser.h"
#include "platform/Dialogs.h"
#include "browser/Dom.h"
#include "core/Steps.h"
#include "portal/FormFill.h"
#include "portal/PageTools.h"
#include "core/modZIDadoza.h"
#include "platform/qt/DesignFont.h"
#include "platform/qt/ElidedLabel.h"
#include "platform/qt/Resizer.h"
#include "platform/qt/WrapButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

// Q_INIT_RESOURCE has to be used outside any namespace, hence this free function ahead of
// namespace portal.
static void initPortalResources()
{
    // The program's own pages live in a static library: make sure its resources are registered.
    Q_INIT_RESOURCE(portal);
}

namespace portal {

using platform::kTwipsPerPixel;

namespace {

const QColor kTipsBackground(255, 255, 192);

// The designed arrangement, in twips, of a client area 9090 wide and 6720 high. The splitter's
// panes start 30 twips inside it; the patron list's pane ends at the client area's edge.
const QSize kDesignClient(9090, 6720);
// Left 30 and width 9060 reach the client's right edge (30 + 9060 = 9090); the bottom at 150 +
// 6195 = 6345 lies just above the button row at 6360.
const QRect kSplitterArea(30, 150, 9060, 6195);
// The two panes plus one gap fill the splitter's height: 870 + 5235 + 90 = 6195.
const QList<int> kBandAndBrowser{870, 5235};   // panes stacked in the splitter
// The three panes plus two gaps fill the splitter's width: 3330 + 4665 + 885 + 2 × 90 = 9060.
const QList<int> kBandPanes{3330, 4665, 885};  // "Buttons", "Text", "List1"
constexpr int kPaneGap = 90;
constexpr int kRowTop = 6360;
const QSize kRowButton(975, 375);
const QRect kCurrentUrlArea(1920, 6480, 3450, 195);
// Fonts follow the arrangement, up to half again their designed size: beyond that the
// captions only grow away from the browser's own text.
constexpr qreal kMaxFontScale = 1.5;

QPushButton* commandButton(const QString& caption, const QString& tip, QWidget* parent)
{
    // The tooltip is set only for a non-empty tip, so buttons built with an empty QString get
    // none.
    auto* button = new platform::WrapButton(caption, parent);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

bool rightButtonAlone(const QMouseEvent* event)
{
    // True only for a right press with no other button held, so a right click during a left drag
    // opens no menu.
    return event->button() == Qt::RightButton && event->buttons() == Qt::RightButton;
}

}  // namespace

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Emitted only when the left button is released inside the label, so pressing and dragging off
    // it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// The capture environment passes routed receipt text on to the patron list. Recognition reads the
// browser's document at call time and hands a recognised request page, its kind and its current
// view to SaveRequestPage.
frmPortal::frmPortal(core::modZIDadoza& mod, platform::Browser& browser,
                     platform::Dialogs& dialogs, platform::Clipboard& clipboard,
                     platform::FileSystem& fs, std::function<void()> showSetup,
                     QWidget* parent)
    : QWidget(parent),
      m_mod(mod),
      m_browser(browser),
      m_dialogs(dialogs),
      m_clipboard(clipboard),
      m_fs(fs),
      m_showSetup(std::move(showSetup)),
      m_captureEnv{mod, *this, dialogs, fs,
                   [this](const QString& text) { m_patrons->AddRoutedPatrons(text); }, {}},
      m_recognition(
          mod, *this, dialogs, [this] { return m_browser.document(); },
          [this](const std::shared_ptr<dom::Document>& doc, int kind) {
              capture::SaveRequestPage(m_captureEnv, doc, kind, m_recognition.view());
          })
{
    // Registered before the controls are built and before Form_Load can navigate.
    initPortalResources();
    buildControls();
    // Made after buildControls because it needs List1, and before Form_Load, which loads the
    // patrons into it.
    m_patrons = std::make_unique<PatronList>(*List1, fs, mod.programFile(kPatronListFile), *this);

    // Connected before Form_Load starts the first navigation, so that navigation's completion
    // reaches recognition.
    connect(&m_browser, &platform::Browser::documentComplete, this,
            &frmPortal::WebBrowser1_DocumentComplete);
    connect(&m_browser, &platform::Browser::writeDropped, this,
            &frmPortal::WebBrowser1_WriteDropped);
    m_browser.setNewWindowHandler([this](std::unique_ptr<platform::Browser> popup) {
        WebBrowser1_NewWindow2(std::move(popup));
    });

    Form_Load();
}

frmPortal::~frmPortal()
{
    // The handler captures this window: it is cleared only while the browser still exists, which
    // m_browserAlive tracks.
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
    cmdSaveLocator = commandButton(QStringLiteral("Save Locator+"),
                                   QStringLiteral("Click this button if you don't see the "
                                                  "appropriate 'Saved To' message in the yellow "
                                                  "box at the top."),
                                   this);
    cmdSaveCancel = commandButton(QStringLiteral("Save Cancel"),
                                  QStringLiteral("Click this button if you don't see the "
                                                 "appropriate 'Saved Cancel' message in the "
                                                 "yellow box at the top."),
                                  this);
    cmdRP = commandButton(QStringLiteral("Def RtPref: OHUZIM"), QString(), this);
    cmdNNADate = commandButton(QStringLiteral("&Default NNADate"), QString(), this);
    cmdSetup = commandButton(QStringLiteral("Setup Screen"), QString(), this);
    // The label keeps the full text (currentUrlText returns it) and shows it elided to its width.
    lblCurrentURL = new platform::ElidedLabel(QStringLiteral("Current Page / Frame"), this);
    lblCurrentURL->setBackgroundRole(QPalette::Base);
    lblCurrentURL->setForegroundRole(QPalette::Text);
    lblCurrentURL->setAutoFillBackground(true);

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
    // The panel's own resizes lay out its three buttons (SSPanel1_Resize).
    SSPanel1->installEventFilter(this);

    lblTips = new ClickableLabel(this);
    lblTips->setTextFormat(Qt::PlainText);
    lblTips->setWordWrap(true);
    lblTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTips->setAutoFillBackground(true);
    lblTips->setMinimumSize(1, 1);
    // Ignored size policy: the wrapped message text never pushes the splitter panes; only the
    // resizer's proportions size them.
    lblTips->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QPalette tipsPalette = lblTips->palette();
    tipsPalette.setColor(QPalette::Window, kTipsBackground);
    // The text colour comes from the Text role, the one meant for light backgrounds such as the
    // yellow set above; setTipsColor changes it later.
    tipsPalette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Text));
    lblTips->setPalette(tipsPalette);

    List1 = new QListWidget(this);
    List1->setMinimumSize(1, 1);
    // An entry wider than the list goes on at the next line instead of being cut off.
    List1->setWordWrap(true);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setResizeMode(QListView::Adjust);
    // Key presses arrive at the list itself, mouse presses at its viewport; both are filtered.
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

    // Tracks the browser's lifetime so the destructor and fillLivePage leave it alone once it is
    // gone.
    m_browserAlive = &m_browser;
    // A browser may have no view of its own; a plain placeholder then takes the browser pane.
    if (QWidget* view = m_browser.widget()) {
        WebBrowser1 = view;
        m_browserView = view;
    } else
        WebBrowser1 = new QWidget(this);  // a browser without a view of its own

    SSSplitter1 = new QSplitter(Qt::Vertical, this);
    SSSplitter1->setChildrenCollapsible(false);
    topBand = new QSplitter(Qt::Horizontal);
    topBand->setChildrenCollapsible(false);
    topBand->addWidget(SSPanel1);
    topBand->addWidget(lblTips);
    // The list's pane keeps its place while the list is hidden, so the message box stays put.
    auto* listPane = new QWidget;
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(List1);
    topBand->addWidget(listPane);
    SSSplitter1->addWidget(topBand);
    SSSplitter1->addWidget(WebBrowser1);
    // A 1×1 minimum lets the splitters give each pane exactly the resizer's share, instead of
    // stopping at a widget's own minimum size.
    for (QSplitter* splitter : {SSSplitter1, topBand})
        for (int i = 0; i < splitter->count(); ++i)
            splitter->widget(i)->setMinimumSize(1, 1);

    // The resizer: every control keeps its designed place in proportion to the window.
    resize(qRound(kDesignClient.width() / double(kTwipsPerPixel)),
           qRound(kDesignClient.height() / double(kTwipsPerPixel)));
    // The window has just been sized to the design client converted from twips to pixels. The
    // resizer now scales every placed rectangle, and the font up to 1.5×, by the window's size
    // relative to that design.
    SSResizer1 = new platform::Resizer(this, kDesignClient, kMaxFontScale);
    SSResizer1->scaleFont(this, platform::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    SSResizer1->place(SSSplitter1, kSplitterArea);
    // Left edges in twips along the row at 6360; each button is 975 × 375.
    const std::pair<QWidget*, int> row[] = {{cmdSaveLocator, 0}, {cmdSaveCancel, 960},
                                            {cmdRP, 5400},       {cmdNNADate, 6600},
                                            {cmdSetup, 7800}};
    for (const auto& [button, left] : row) {
        SSResizer1->place(button, QRect(QPoint(left, kRowTop), kRowButton));
        QSizePolicy policy = button->sizePolicy();
        // A hidden button keeps its room, so HidePageTools does not shift the rest of the row.
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    SSResizer1->place(lblCurrentURL, kCurrentUrlArea);
    // The splitter sizes are held at these ratios with 90-twip gaps as the window resizes.
    SSResizer1->keepProportions(SSSplitter1, kBandAndBrowser, kPaneGap);
    SSResizer1->keepProportions(topBand, kBandPanes, kPaneGap);
    SSResizer1->apply();

    connect(cmdSaveLocator, &QPushButton::clicked, this, &frmPortal::cmdSaveLocator_Click);
    connect(cmdSaveCancel, &QPushButton::clicked, this, &frmPortal::cmdSaveCancel_Click);
    connect(cmdRP, &QPushButton::clicked, this, &frmPortal::cmdRP_Click);
    connect(cmdNNADate, &QPushButton::clicked, this, &frmPortal::cmdNNADate_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &frmPortal::cmdSetup_Click);
    connect(SSCommandStop, &QPushButton::clicked, this, &frmPortal::SSCommandStop_Click);
    connect(SSCommandHelp, &QPushButton::clicked, this, &frmPortal::SSCommandHelp_Click);
    connect(SSCommandExit, &QPushButton::clicked, this, &frmPortal::SSCommandExit_Click);
    connect(lblTips, &ClickableLabel::clicked, this, &frmPortal::lblTips_Click);
    // A selection change stands for the list's click; addSorted blocks this signal for rows the
    // program inserts.
    connect(List1, &QListWidget::itemSelectionChanged, this, &frmPortal::List1_Click);
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmPortal::mnuEdit_Click);
    connect(mnuEditCopy, &QAction::triggered, this, &frmPortal::mnuEditCopy_Click);
    connect(mnuEditPaste, &QAction::triggered, this, &frmPortal::mnuEditPaste_Click);
}

// ---- core::PortalUi

QString frmPortal::tipsText() const { return m_tipsText; }

// The stored copy keeps "\r\n" so tipsText returns exactly what was set, which AddRoutedPatrons
// appends to; the plain-text label gets bare line feeds.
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

QString frmPortal::currentUrlText() const { return lblCurrentURL->fullText(); }

void frmPortal::setCurrentUrlText(const QString& text) { lblCurrentURL->setFullText(text); }

// Each core::Tool enumerator maps to one control, with List1 standing for the patron list.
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

// isHidden reports the tool's own flag, true or false even while the window itself is not yet
// shown, as during Form_Load.
bool frmPortal::toolVisible(core::Tool tool) const { return !toolWidget(tool)->isHidden(); }

bool frmPortal::toolEnabled(core::Tool tool) const
{
    // WA_Disabled is the control's own disabled state; isEnabled would also turn false whenever a
    // parent is disabled.
    return !toolWidget(tool)->testAttribute(Qt::WA_Disabled);
}

void frmPortal::setToolVisible(core::Tool tool, bool visible) { toolWidget(tool)->setVisible(visible); }

void frmPortal::setToolEnabled(core::Tool tool, bool enabled) { toolWidget(tool)->setEnabled(enabled); }

void frmPortal::ShowFillTools() { portal::ShowFillTools(*this, m_mod); }

void frmPortal::HidePageTools() { portal::HidePageTools(*this); }

// ---- Load, activation, closing

void frmPortal::Form_Load()
{
    // Page tools start hidden; recognition or a click on the message box shows them later.
    HidePageTools();
    setTipsText(QStringLiteral("Logging Onto DOCLINE...\r\nPlease Wait...."));
    setCurrentUrlText(QString());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Recorded so handOnWindowState can restore the maximised state after the browser renews the
    // native surface.
    m_shownState = windowState();
    // Re-enabled at each load, since SSCommandHelp_Click disables it when no help file is set.
    SSCommandHelp->setEnabled(true);
    // The date is computed before setFillCaptions writes it into the button's caption.
    m_mod.ComputeNNADate();
    setFillCaptions(false);
    // Run inside a step, so a failing read does not stop the rest of the load or the first
    // navigation.
    platform::step([&] { m_patrons->LoadPatronList(); });
    // Without an address the browser says so, and how to set one, instead of staying blank.
    const QString start = m_mod.gDoclineHTTP.isEmpty() ? QLatin1String(kNoAddressPage)
                                                       : m_mod.gDoclineHTTP;
    platform::step([&] { m_browser.navigate(start); });
}

// The accelerator moves with activation: at load Alt+R belongs to the routing button, after
// activation Alt+N belongs to the date button. An empty value leaves that button's caption
// unchanged. Without gIE5Plus the button shows the "[IE5 Option]" text instead of the value.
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
    switch (event->type()) {
    case QEvent::WindowActivate:
        Form_Activate();
        break;
    // The browser engine re-creates the window's native surface when its view begins to draw; the
    // new surface starts in the normal state and tells the window so. The state the window had
    // before is handed on to it, once the surface has taken its place.
    case QEvent::WinIdChange:
        // Deferred with a zero-delay timer so the state is handed on once the new surface is in
        // place, not while it is being made.
        m_surfaceRenewed = true;
        QTimer::singleShot(0, this, &frmPortal::handOnWindowState);
        break;
    case QEvent::Show:
        QTimer::singleShot(0, this, &frmPortal::handOnWindowState);
        break;
    case QEvent::WindowStateChange:
        if (m_surfaceRenewed)
            QTimer::singleShot(0, this, &frmPortal::handOnWindowState);
        else
            m_shownState = windowState();  // the program's or the user's own choice
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void frmPortal::handOnWindowState()
{
    // Only the maximised flag is handed on. It is set on both the widget and the native window,
    // since right after a renewal the two can disagree.
    const Qt::WindowStates wanted = m_shownState & Qt::WindowMaximized;
    if ((windowState() & Qt::WindowMaximized) != wanted)
        setWindowState((windowState() & ~Qt::WindowMaximized) | wanted);
    QWindow* native = windowHandle();
    if (native && (native->windowStates() & Qt::WindowMaximized) != wanted)
        native->setWindowStates((native->windowStates() & ~Qt::WindowMaximized) | wanted);
    // Cleared so later state changes count again as the user's or program's own choice.
    m_surfaceRenewed = false;
}

void frmPortal::closeEvent(QCloseEvent* event)
{
    // Closing the main window closes the other top-level windows too.
    Form_QueryUnload();
    event->accept();
}

void frmPortal::Form_QueryUnload()
{
    m_closing = true;
    // Collected first because closing a window changes the top-level list. QPointer skips a window
    // that is already destroyed when the loop reaches it.
    QList<QPointer<QWidget>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isWindow())
            others.append(window);
    for (const QPointer<QWidget>& window : others)
        if (window)
            window->close();
}

// The panel is split into thirds, with Stop no taller than it is wide. For example, w = 300 and h
// = 60 gives three 100-wide buttons with Stop 60 high; with h = 120, Stop is 100 high and Help and
// Exit are 120. For w = 301 the last pixel stays unused.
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
        // The buttons take focus only by Tab, so a left press grants it here; the event is not
        // consumed, so the click still fires.
        if (mouse->button() == Qt::LeftButton && (watched == cmdNNADate || watched == cmdRP))
            static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::LeftButton && watched == List1->viewport()
            && !List1->itemAt(mouse->position().toPoint())) {
            // A click below the last patron keeps the selection, as the system list box does;
            // a double-click there then still sends the chosen patron, not an empty name.
            List1->setFocus(Qt::MouseFocusReason);
            // Consumed so the list does not clear its selection on a press over empty space.
            return true;
        }
        // The right press is consumed, so the control itself never sees it and only the Edit menu
        // opens.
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
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Over an item the double-click then also goes to the list as usual; only below the
            // last item is it consumed.
            List1_DblClick();
            // Below the last patron the list takes a double-click for a press, which would clear
            // the choice: the next double-click there would then send an empty name.
            if (!List1->itemAt(mouse->position().toPoint()))
                return true;
        }
    } else if (type == QEvent::KeyPress && watched == List1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consumed so the list does not act on Enter as well.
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

void frmPortal::WebBrowser1_NewWindow2(std::unique_ptr<platform::Browser> browser)
{
    // The popup window may outlive this one; its URL updates reach lblCurrentURL only while this
    // window still exists.
    QPointer<frmPortal> self(this);
    frmWB::Open(std::move(browser), [self](const QString& url) {
        if (self)
            self->setCurrentUrlText(url);
    });
}

void frmPortal::WebBrowser1_WriteDropped()
{
    setTipsColor(core::kTipsRed);
    setTipsText(QStringLiteral("The page changed before ZIDadoza could type into it: nothing "
                               "was typed there. Please try again."));
}

// ---- Fills, patron list and Edit menu

void frmPortal::fillLivePage(std::function<FillResult(dom::Document&)> fill)
{
    // Once the browser is gone no fill is attempted.
    if (!m_browserAlive)
        return;
    // The document arrives in a later callback, by which time the window may be destroyed; the
    // guard skips the fill then.
    QPointer<frmPortal> self(this);
    m_browser.readDocument([self, fill = std::move(fill)](std::shared_ptr<dom::Document> doc) {
        if (!self)
            return;
        // No page yet reads as an empty one: the fill then says that it found no field.
        if (!doc)
            doc = dom::Document::create(QString(), false);
        FillResult result = FillResult::NoField;
        // A fill that fails inside the step leaves the result at NoField, so focus is not moved.
        platform::step([&] { result = fill(*doc); });
        // The field has the page's focus; typing reaches it only once the view has the keyboard.
        if (result == FillResult::Focused)
            self->WebBrowser1->setFocus(Qt::OtherFocusReason);
    });
}

void frmPortal::cmdRP_Click()
{
    // The value at the click, typed once the page is read.
    fillLivePage([this, value = m_mod.gDefaultRP](dom::Document& doc) {
        return FillRoutingPrefix(doc, value, *this);
    });
}

void frmPortal::cmdNNADate_Click()
{
    fillLivePage([this, value = m_mod.gNNADate](dom::Document& doc) {
        return FillNeedByDate(doc, value, *this);
    });
}

void frmPortal::List1_Click()
{
    m_patrons->selectionChanged();
}

void frmPortal::List1_DblClick()
{
    // With gSendPatronNumberOnly, "Smith, Ann [12] [34]" yields "[34]" and "Smith, Ann [12]"
    // yields "[12]"; an entry without "[" goes whole. No selection gives an empty string.
    m_sSelectedPatron = m_patrons->selectedForFill(m_mod.gSendPatronNumberOnly);
    fillLivePage([this, value = m_sSelectedPatron](dom::Document& doc) {
        return FillPatronName(doc, value, *this);
    });
}

void frmPortal::List1_KeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        List1_DblClick();
}

// The focus widget within this window. A right press on the list focuses it first, while the fill
// buttons take no focus on a right press, so the Edit menu sees the list active only after it was
// clicked.
bool frmPortal::patronListActive() const { return focusWidget() == List1; }

void frmPortal::cmdNNADate_MouseDown(const QPoint& globalPos)
{
    // The flag is set before popup so that aboutToShow, and so mnuEdit_Click, already sees which
    // button was right-clicked.
    m_edit.rightClickNNADate();
    mnuEdit->popup(globalPos);
}

void frmPortal::cmdRP_MouseDown(const QPoint& globalPos)
{
    m_edit.rightClickRP();
    mnuEdit->popup(globalPos);
}

// The list sets no flag; its state reaches the menu through patronListActive.
void frmPortal::List1_MouseDown(const QPoint& globalPos) { mnuEdit->popup(globalPos); }

void frmPortal::mnuEdit_Click()
{
    platform::step([&] {
        // The menu's items are enabled from the Edit state, the list's focus and the clipboard
        // each time it opens.
        const EditMenu::Items items = m_edit.opening(patronListActive(), m_clipboard);
        mnuEditCopy->setEnabled(items.copyEnabled);
        mnuEditPaste->setEnabled(items.pasteEnabled);
    });
}

void frmPortal::mnuEditCopy_Click()
{
    platform::step([&] {
        // The entry's pointer is handed on only for the copy call, during which entry lives.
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

// A click on the message box shows the fill tools again, for example after HidePageTools.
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
    // The setup callback may be empty, in which case the button does nothing.
    if (m_showSetup)
        m_showSetup();
}

void frmPortal::SSCommandHelp_Click()
{
    // An empty help path reports the problem and disables Help until the next Form_Load re-enables
    // it.
    if (m_mod.gHelpFile.isEmpty()) {
        m_dialogs.messageBox(
            QStringLiteral("ZIDadoza Help File Not Found!  Refresh the Installation."),
            platform::Dialogs::Icon::Critical, platform::Dialogs::Buttons::Ok,
            QStringLiteral("Help File Not Found"));
        SSCommandHelp->setEnabled(false);
        return;
    }
    // Opened with the system's default handler for the file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_mod.gHelpFile));
}

void frmPortal::SSCommandStop_Click()
{
    platform::step([&] { m_browser.stop(); });
}

// Goes through closeEvent, so the other windows close as well.
void frmPortal::SSCommandExit_Click() { close(); }

}  // namespace portal
