/*
 * The setup screen has six text fields, one per core::kNlmSettings entry, a patron-number check
 * box and a Finished button, drawn over a background picture. Form_Load reads each field from the
 * host's NLM settings section, unprotects secret entries and remembers the value; a field is
 * written back only when its normalised value differs from the remembered one, checked as the
 * focus leaves it. Event filters on the controls and on the native window catch Tab, arrows,
 * Enter, mouse presses and the Finished access key, so validation runs before the focus moves, and
 * a failed validation keeps the focus where it is. Closing unloads the screen; in a first run the
 * main window is asked for then.
 */
#include "startup/frmPortalSetup.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PasswordProtector.h"
#include "platform/SettingsStore.h"
#include "core/Steps.h"
#include "platform/Text.h"
#include "platform/qt/DesignFont.h"
#include "platform/qt/Resizer.h"
#include "startup/Main.h"
#include "core/modZIDadoza.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <iterator>
#include <utility>

// Q_INIT_RESOURCE may not be used inside a namespace, so this helper stands outside startup.
static void initSetupResources()
{
    // The pictures live in a static library: make sure its resources are registered.
    Q_INIT_RESOURCE(setup);
}

namespace startup {

namespace {

using platform::kTwipsPerPixel;

// Each value is divided separately by kTwipsPerPixel with integer division, so any remainder is
// dropped from position and size alike.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

// The active palette's highlighted-text colour serves both as the window background and as the
// tips text colour.
QColor highlightedTextColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}

// Each field's label; its key and value are core::kNlmSettings, in the same order.
struct FieldInfo {
    const char* label;
    int labelLeft;
};

// labelLeft is the label's left edge in twips; makeLabel ends the label 60 twips before
// kFieldLeft.
const FieldInfo kFields[kSetupFieldCount] = {
    {"DOCLINE Userid: ", 2640},
    {"DOCLINE Password: ", 2760},
    {"New DOCLINE LIBID: ", 2640},
    {"Default for # Days to Not Needed After Date: ", 2640},
    {"Verify DOCLINE Addr:", 2640},
    {"Default Routing Prefix :", 3000},
};
// Keeps kFields and core::kNlmSettings the same length at compile time; their order is kept by
// hand.
static_assert(std::size(core::kNlmSettings) == kSetupFieldCount);
constexpr int kFieldLeft = 4440;
// Fields stand 480 twips apart, starting at 120.
constexpr int kFieldTops[kSetupFieldCount] = {120, 600, 1080, 1560, 2040, 2520};
constexpr int kFieldHeight = 285;

// What failed and on which file, so the user knows where to look; a reason that names the file
// already is enough.
QString failureText(const platform::FileError& e)
{
    // Example: the reason "cannot open /x/a.ini" with the path "/x/a.ini" gives the reason alone;
    // an empty path also gives the reason alone; any other case appends the path after a blank
    // line.
    return e.path().isEmpty() || e.reason().contains(e.path())
               ? e.reason()
               : e.reason() + QStringLiteral("\r\n\r\n") + e.path();
}

bool isWindowChange(Qt::FocusReason reason)
{
    // These reasons mean the window gained or lost activation rather than the focus moving between
    // controls; handleFocusIn and handleFocusOut treat them differently.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
           || reason == Qt::MenuBarFocusReason || reason == Qt::NoFocusReason;
}

}  // namespace

QString NormaliseSetupField(int index, const QString& text)
{
    // The LIBID and the routing prefix are uppercased, then trimmed; other fields are only
    // trimmed. Example: " abc123 " in the LIBID field becomes "ABC123".
    if (index == fldLIBID || index == fldDefaultRP)
        return platform::trimBlanks(text.toUpper());
    return platform::trimBlanks(text);
}

QString SetupFieldKey(int index)
{
    // The index is not checked; callers pass 0 to kSetupFieldCount − 1.
    return QLatin1String(core::kNlmSettings[index].key);
}

QString SetupFieldTip(int index)
{
    switch (index) {
    case fldUserID:
        return QStringLiteral("Enter Your DOCLINE UserID.  It's Usually in the Form AAAnn.");
    case fldPassword:
        return QStringLiteral(
            "Enter Your DOCLINE Password.  Not Case-Sensitive.  If you leave this field blank, "
            "you will be prompted to enter your password each time you access DOCLINE.");
    case fldLIBID:
        return QStringLiteral(
            "Enter Your New DOCLINE LIBID.  It's a six-letter string State (2 Letters) Country "
            "(1 Letter) SERHOLD ID (3 Letters).");
    case fldNNADays:
        return QStringLiteral(
            "Enter the Number of Days You Want for Your Default Not-Needed-After Date.  21 Was "
            "the Default in DOS SV.  Will Be Used as Default NNADATE But Can Be Changed on Each "
            "Request.   Leave Blank or enter 0 for No Default (N/A).");
    case fldDoclineHTTP:
        return QStringLiteral("This is the new DOCLINE HTTP Address.  Default is: \r\n     ")
               + QLatin1String(core::kDoclineProductionAddress);
    case fldDefaultRP:
        return QStringLiteral(
            "If You Commonly Prefix Your Requests To One Library, Enter That Library's 6-Letter "
            "LIBID Here.   You Can Then Click the RtPref Button Each Time You Want It.");
    }
    // An index with no case gives an empty tip.
    return QString();
}

QString PatronNumberTip()
{
    return QStringLiteral(
        " Check This Box to send only the Patron Number, [123], on DOCLINE.  No name info wil be "
        "sent, just the number.");
}

frmPortalSetup::frmPortalSetup(core::modZIDadoza& mod, std::function<void()> showMainWindow,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), m_mod(mod), m_showMainWindow(std::move(showMainWindow))
{
    initSetupResources();
    setObjectName(QStringLiteral("frmPortalSetup"));
    m_background = QPixmap(QStringLiteral(":/setup/background.png"));
    setWindowTitle(QStringLiteral("Setup Screen"));
    // Fixed size, converted by integer division like twips().
    setFixedSize(6915 / kTwipsPerPixel, 4965 / kTwipsPerPixel);
    // What the labels and fields inherit.
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, highlightedTextColour());
    // This colour lies under the background picture that paintEvent draws.
    setPalette(windowPalette);

    for (int i = 0; i < kSetupFieldCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtSetup%1").arg(i));
        // The DOCLINE address field is 1935 twips wide, the others 1575.
        box->setGeometry(twips(kFieldLeft, kFieldTops[i], i == fldDoclineHTTP ? 1935 : 1575,
                               kFieldHeight));
        // Each field's keys and focus changes pass through eventFilter.
        box->installEventFilter(this);
        txtSetup[i] = box;
    }
    txtSetup[fldPassword]->setEchoMode(QLineEdit::Password);

    // Labels sit to the left of their control, right-aligned, centred on its height.
    auto makeLabel = [this](int i, const QString& text, int left, int controlLeft, int controlTop,
                            int controlHeight) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("lblText%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        // The label is 600 twips tall, centred on its control: its top is controlTop +
        // controlHeight/2 − 300.
        const int height = 600;  // room for a label that wraps to three lines
        // Example: field 0 (top 120, height 285) gives 120 + 142 − 300 = −38 twips for the top,
        // and a width of 4440 − 60 − 2640 = 1740 twips.
        label->setGeometry(twips(left, controlTop + controlHeight / 2 - height / 2,
                                 controlLeft - 60 - left, height));
        lblText[i] = label;
    };
    for (int i = 0; i < kSetupFieldCount; ++i)
        makeLabel(i, QLatin1String(kFields[i].label), kFields[i].labelLeft, kFieldLeft,
                  kFieldTops[i], kFieldHeight);

    chkPatronNumber = new QCheckBox(this);
    chkPatronNumber->setObjectName(QStringLiteral("chkPatronNumber"));
    chkPatronNumber->setGeometry(twips(5760, 2880, 255, 255));
    chkPatronNumber->setAutoFillBackground(true);
    chkPatronNumber->installEventFilter(this);
    // A toggle updates the module flag at once; the setting is written only when the check box is
    // validated.
    connect(chkPatronNumber, &QCheckBox::toggled, this,
            [this] { frmPortalSetup_chkPatronNumber_Click(); });
    // The check box's label goes in lblText slot 6, after the six field labels.
    makeLabel(6, QStringLiteral("Send Patron [Number] Only (no names) :"), 2880, 5760, 2880, 255);

    cmdFinished = new QPushButton(QIcon(QStringLiteral(":/setup/finished.png")),
                                  QStringLiteral("&Finished"), this);
    cmdFinished->setObjectName(QStringLiteral("cmdFinished"));
    cmdFinished->setGeometry(twips(240, 3960, 1335, 495));
    // Enter on the button is handled in handleKey, which clicks it.
    cmdFinished->setAutoDefault(false);
    // The filter sees the button's key presses and the Shortcut event of its access key.
    cmdFinished->installEventFilter(this);
    connect(cmdFinished, &QPushButton::clicked, this,
            [this] { frmPortalSetup_cmdFinished_Click(); });

    lblTips = new QLabel(this);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTips->setGeometry(twips(3000, 3360, 3375, 1215));
    lblTips->setAutoFillBackground(true);
    QPalette tipsPalette = lblTips->palette();
    tipsPalette.setColor(QPalette::Window, kBlue);
    tipsPalette.setColor(QPalette::WindowText, highlightedTextColour());
    lblTips->setPalette(tipsPalette);
    lblTips->setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 8.25, QFont::Bold));
    lblTips->setAlignment(Qt::AlignCenter);
    lblTips->setWordWrap(true);

    lblTitle = new QLabel(QStringLiteral("SV Portal Setup Program"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twips(480, 3360, 2535, 375));
    lblTitle->setFont(platform::designFont(QStringLiteral("Arial"), 9.75, QFont::Bold));

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twips(1680, 4080, 1335, 255));
    lblVersion->setFont(platform::designFont(QStringLiteral("Arial Black"), 8.25, QFont::Black));

    // Tab order runs down the fields, then to the check box, then to Finished; SendTab moves along
    // it.
    for (int i = 0; i + 1 < kSetupFieldCount; ++i)
        setTabOrder(txtSetup[i], txtSetup[i + 1]);
    setTabOrder(txtSetup[kSetupFieldCount - 1], chkPatronNumber);
    setTabOrder(chkPatronNumber, cmdFinished);

    // The first load runs here; after a close, showEvent loads again, because unload clears
    // m_bLoaded.
    frmPortalSetup_Form_Load();
}

void frmPortalSetup::paintEvent(QPaintEvent*)
{
    // The background picture, over the window's colour.
    QPainter painter(this);
    // The picture is scaled over the whole window.
    painter.drawPixmap(rect(), m_background);
}

void frmPortalSetup::showScreen()
{
    const bool wasOpen = isVisible();
    show();  // after a close, showEvent loads the screen anew
    // An already open screen is only raised and activated; a closed one is shown (and so loaded)
    // first.
    if (wasOpen)
        raise();
    activateWindow();
}

void frmPortalSetup::showEvent(QShowEvent* event)
{
    if (!m_bLoaded)
        frmPortalSetup_Form_Load();
    // Clicks reach the window before the control under the mouse takes the focus, so a click
    // can be checked (and refused) before the focus moves.
    if (!m_bWindowFilterInstalled && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_bWindowFilterInstalled = true;
    }
    QWidget::showEvent(event);
}

bool frmPortalSetup::event(QEvent* event)
{
    // Every activation checks the first-run tag again, because it may be set after the load.
    if (event->type() == QEvent::WindowActivate)
        frmPortalSetup_Form_Activate();
    return QWidget::event(event);
}

void frmPortalSetup::closeEvent(QCloseEvent* event)
{
    // Unload runs on every close, and the close is always accepted.
    frmPortalSetup_Form_Unload();
    event->accept();
}

void frmPortalSetup::frmPortalSetup_Form_Load()
{
    cmdFinished->setVisible(true);
    cmdFinished->setEnabled(true);
    platform::SettingsStore& store = m_mod.platform().settings;

    platform::step([&] {
        lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                                .arg(ZID_VERSION_MAJOR)
                                .arg(ZID_VERSION_MINOR)
                                .arg(ZID_VERSION_PATCH));
    });

    for (int i = 0; i < kSetupFieldCount; ++i) {
        platform::step([&] {
            QString value = store.read(QLatin1String(core::kHostApp), QLatin1String(core::kSectionNLM),
                                       SetupFieldKey(i), QString());
            // Secret entries are kept protected in the settings and shown in plain text.
            if (core::kNlmSettings[i].secret)
                value = m_mod.platform().protector.unprotect(value);
            txtSetup[i]->setText(value);
            // The remembered value is what the field shows now; validation compares against it to
            // skip writes when nothing changed.
            m_sRemembered[i] = value;
            // The tooltip holds the whole address, which may be wider than the field.
            if (i == fldDoclineHTTP)
                txtSetup[i]->setToolTip(value);
        });
    }

    platform::step([&] {
        const QString stored = store.read(QLatin1String(core::kHostApp), QLatin1String(core::kSectionNLM),
                                          QLatin1String(core::kPatronNumberOnlyKey), QString());
        m_sRememberedPatronNumber.clear();
        // With nothing stored, "False" is written but the remembered value stays empty, so the
        // first validation of the check box writes "False" again.
        if (stored.isEmpty()) {
            m_mod.gSendPatronNumberOnly = false;
            platform::step([&] {
                store.write(QLatin1String(core::kHostApp), QLatin1String(core::kSectionNLM),
                            QLatin1String(core::kPatronNumberOnlyKey), QStringLiteral("False"));
            });
            chkPatronNumber->setChecked(false);
        } else if (stored.compare(u"True", Qt::CaseInsensitive) == 0) {
            m_mod.gSendPatronNumberOnly = true;
            chkPatronNumber->setChecked(true);
            m_sRememberedPatronNumber = QStringLiteral("True");
        } else {
            m_mod.gSendPatronNumberOnly = false;
            chkPatronNumber->setChecked(false);
            m_sRememberedPatronNumber = QStringLiteral("False");
        }
    });

    TestFirstTimeMarker();

    // Colours and focus start afresh with each opening.
    for (QLineEdit* box : txtSetup)
        setTextBoxColours(box, kWhite, kBlack);
    setCheckBoxBackground(highlightedTextColour());
    lblTips->clear();
    // With no active control, the next focus-in counts as a new visit and shows its tip.
    m_pActiveControl = nullptr;
    txtSetup[0]->setFocus(Qt::OtherFocusReason);
    // The screen is centred on the available area of its screen at each load.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_bLoaded = true;
}

void frmPortalSetup::frmPortalSetup_Form_Activate()
{
    TestFirstTimeMarker();
}

void frmPortalSetup::TestFirstTimeMarker()
{
    // Only the tag sets the flag, and nothing here clears it, so once set, every later close asks
    // for the main window.
    if (m_sTag == QLatin1String(kFirstTimeTag))
        m_bFirstTime = true;
}

void frmPortalSetup::frmPortalSetup_Form_Unload()
{
    m_bLoaded = false;
    m_sTag.clear();
    if (m_bFirstTime && m_showMainWindow)
        m_showMainWindow();
    // closed is emitted after the main window has been asked for.
    emit closed();
}

void frmPortalSetup::frmPortalSetup_txtSetup_GotFocus(int index)
{
    QLineEdit* box = txtSetup[index];
    setTextBoxColours(box, kCyan, kBlack);
    // Entering an empty address field fills in the production address, so leaving it untouched
    // then saves that address, since it differs from the remembered empty value.
    if (index == fldDoclineHTTP && box->text().isEmpty())
        box->setText(QLatin1String(core::kDoclineProductionAddress));
    lblTips->setText(SetupFieldTip(index));
}

bool frmPortalSetup::frmPortalSetup_txtSetup_Validate(int index)
{
    bool cancel = false;
    m_sFieldValue = NormaliseSetupField(index, txtSetup[index]->text());

    // An entry that is not a number is refused: the value is emptied, a message is shown and
    // cancel makes the method return false.
    if (index == fldNNADays && !m_sFieldValue.isEmpty() && !platform::isNumeric(m_sFieldValue)) {
        m_sFieldValue.clear();
        m_mod.platform().dialogs.messageBox(
            QStringLiteral("Must Be a Valid Number, or else leave blank."),
            platform::Dialogs::Icon::Critical, platform::Dialogs::Buttons::Ok,
            QStringLiteral("Number of Days Must Be a Valid Number."));
        cancel = true;
    }

    // An unchanged value writes nothing.
    if (m_sFieldValue == m_sRemembered[index])
        return !cancel;

    try {
        const QString value = m_sFieldValue;
        // An empty password stays an empty entry: no password configured.
        const QString stored = core::kNlmSettings[index].secret && !value.isEmpty()
                                   ? m_mod.platform().protector.protect(value)
                                   : value;
        m_mod.platform().settings.write(QLatin1String(core::kHostApp), QLatin1String(core::kSectionNLM),
                                        SetupFieldKey(index), stored);
        // The module field is reached through the entry's member pointer and takes the plain
        // value.
        m_mod.*core::kNlmSettings[index].value = value;
        // A saved field's text turns blue; its background is kept.
        setTextBoxColours(txtSetup[index], txtSetup[index]->palette().color(QPalette::Base),
                          kBlue);
        if (index == fldNNADays) {
            const QString previousDate = m_mod.gNNADate;
            // An empty date after a positive day count means the count ran past the calendar: the
            // old date is restored, and since the remembered value is not updated, the next
            // departure from the field tries again.
            m_mod.ComputeNNADate();
            const auto days = platform::toNumber(value);
            if (days && *days > 0 && m_mod.gNNADate.isEmpty()) {
                // A positive count gives a date unless it runs past the calendar.
                m_mod.gNNADate = previousDate;
                ShowSaveFailure(QStringLiteral("The number of days is too large for a date."));
                return false;
            }
        }
        m_sRemembered[index] = value;
    } catch (const platform::FileError& e) {
        // On a write failure the remembered value stays as it was, and false keeps the focus in
        // the field.
        QString text = failureText(e);
        // The way out of a field whose value cannot be saved (the field keeps the focus).
        if (index == fldPassword)
            text += QStringLiteral("\r\n\r\nThe password is not saved. To leave the field "
                                   "without saving it, empty the field.");
        ShowSaveFailure(text);
        return false;
    } catch (const std::exception& e) {
        // Any other exception shows its own text and keeps the focus the same way.
        ShowSaveFailure(QString::fromLocal8Bit(e.what()));
        return false;
    }
    return !cancel;
}

void frmPortalSetup::frmPortalSetup_txtSetup_LostFocus(int index)
{
    // The background returns to white; the text colour, blue after a save, is kept.
    setTextBoxColours(txtSetup[index], kWhite, txtSetup[index]->palette().color(QPalette::Text));
}

void frmPortalSetup::ShowSaveFailure(const QString& reason)
{
    m_mod.platform().dialogs.messageBox(reason, platform::Dialogs::Icon::Critical,
                                        platform::Dialogs::Buttons::Ok,
                                        QStringLiteral("Check Data Entry"));
}

void frmPortalSetup::frmPortalSetup_chkPatronNumber_Click()
{
    m_mod.gSendPatronNumberOnly = chkPatronNumber->isChecked();
}

void frmPortalSetup::frmPortalSetup_chkPatronNumber_GotFocus()
{
    lblTips->setText(PatronNumberTip());
}

bool frmPortalSetup::frmPortalSetup_chkPatronNumber_Validate()
{
    m_mod.gSendPatronNumberOnly = chkPatronNumber->isChecked();
    const QString value = chkPatronNumber->isChecked() ? QStringLiteral("True")
                                                       : QStringLiteral("False");
    // An unchanged state writes nothing.
    if (value == m_sRememberedPatronNumber)
        return true;
    try {
        m_mod.platform().settings.write(QLatin1String(core::kHostApp), QLatin1String(core::kSectionNLM),
                                        QLatin1String(core::kPatronNumberOnlyKey), value);
        // Updated only after a successful write, so a failed write is tried again the next time
        // the box is left.
        m_sRememberedPatronNumber = value;
    } catch (const platform::FileError& e) {
        // Reported as for the text fields, so the change is not lost unseen.
        ShowSaveFailure(failureText(e));
        return false;
    }
    return true;
}

void frmPortalSetup::frmPortalSetup_chkPatronNumber_LostFocus()
{
    setCheckBoxBackground(kWhite);
}

void frmPortalSetup::frmPortalSetup_cmdFinished_Click()
{
    // A press that did not take the focus first (a programmatic click) still checks the field.
    QWidget* focused = focusWidget();
    // Only a validated control other than the button is checked; a failure keeps the screen open.
    if (focused && focused != cmdFinished && isValidatedControl(focused)
        && !ValidateLeaving(focused))
        return;
    // close() leads to closeEvent and so to Form_Unload.
    close();
}

int frmPortalSetup::fieldIndex(const QObject* control) const
{
    for (int i = 0; i < kSetupFieldCount; ++i)
        if (txtSetup[i] == control)
            return i;
    return -1;
}

bool frmPortalSetup::isValidatedControl(const QObject* control) const
{
    return control == chkPatronNumber || fieldIndex(control) >= 0;
}

bool frmPortalSetup::ValidateLeaving(QWidget* control)
{
    if (control == chkPatronNumber)
        return frmPortalSetup_chkPatronNumber_Validate();
    const int index = fieldIndex(control);
    // A control that is neither a field nor the check box always passes.
    return index < 0 || frmPortalSetup_txtSetup_Validate(index);
}

void frmPortalSetup::MoveFocusTo(QWidget* from, QWidget* target, Qt::FocusReason reason)
{
    // m_pPassed marks the control as already checked, so handleFocusOut does not validate it again
    // while the focus moves.
    m_pPassed = from;
    target->setFocus(reason);
    m_pPassed = nullptr;
}

void frmPortalSetup::SendTab(bool forward)
{
    QWidget* from = focusWidget();
    // A failed validation leaves the focus where it is.
    if (from && isValidatedControl(from) && !ValidateLeaving(from))
        return;
    m_pPassed = from;
    // The base class's focus step is called directly, following the tab order.
    QWidget::focusNextPrevChild(forward);
    m_pPassed = nullptr;
}

void frmPortalSetup::GotFocus(QWidget* control)
{
    if (control == chkPatronNumber) {
        frmPortalSetup_chkPatronNumber_GotFocus();
        return;
    }
    const int index = fieldIndex(control);
    if (index >= 0)
        frmPortalSetup_txtSetup_GotFocus(index);
}

void frmPortalSetup::LostFocus(QWidget* control)
{
    if (control == chkPatronNumber) {
        frmPortalSetup_chkPatronNumber_LostFocus();
        return;
    }
    const int index = fieldIndex(control);
    if (index >= 0)
        frmPortalSetup_txtSetup_LostFocus(index);
}

bool frmPortalSetup::eventFilter(QObject* watched, QEvent* event)
{
    // On the native window only mouse presses and double-clicks are handled; every other event
    // passes through.
    if (watched == windowHandle()) {
        if (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)
            return handleWindowMousePress(static_cast<QMouseEvent*>(event));
        return false;
    }
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(control, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        return handleFocusIn(control, static_cast<QFocusEvent*>(event));
    case QEvent::FocusOut:
        return handleFocusOut(control, static_cast<QFocusEvent*>(event));
    case QEvent::Shortcut:
        // "&Finished" by its access key: the focused field is checked before the button
        // takes the focus.
        if (control == cmdFinished) {
            QWidget* from = focusWidget();
            if (from && from != cmdFinished && isValidatedControl(from)) {
                // A failure swallows the shortcut, so Finished is not pressed.
                if (!ValidateLeaving(from))
                    return true;
                // The focus moves to Finished with the field marked as passed; returning false
                // then lets the shortcut go on and press the button.
                MoveFocusTo(from, cmdFinished, Qt::ShortcutFocusReason);
            }
        }
        return false;
    default:
        return false;
    }
}

bool frmPortalSetup::handleKey(QWidget* control, QKeyEvent* key)
{
    const bool inTextBox = fieldIndex(control) >= 0;
    // Up and Down act like Shift+Tab and Tab, validation included.
    switch (key->key()) {
    case Qt::Key_Up:
        SendTab(false);
        return true;
    case Qt::Key_Down:
        SendTab(true);
        return true;
    case Qt::Key_Backtab:
        SendTab(false);
        return true;
    case Qt::Key_Tab:
        SendTab(!(key->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on Finished clicks it; in a field or the check box it moves on as Tab does.
        if (control == cmdFinished) {
            cmdFinished->click();
            return true;
        }
        if (inTextBox || control == chkPatronNumber) {
            SendTab(true);
            return true;
        }
        return false;
    default:
        break;
    }
    // In the routing prefix field, a lowercase key press is swallowed and sent again in uppercase:
    // "a" arrives as "A". The new event passes through this filter too, but its text is already
    // uppercase, so it goes on to the field.
    if (control == txtSetup[fldDefaultRP]) {
        const QString typed = key->text();
        const QString upper = typed.toUpper();
        if (upper != typed) {
            QKeyEvent upperKey(key->type(), key->key(), key->modifiers(), upper,
                               key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(control, &upperKey);
            return true;
        }
    }
    return false;
}

bool frmPortalSetup::handleWindowMousePress(QMouseEvent* mouse)
{
    // The control that the press would give the focus to, as the application decides it.
    QWidget* target = childAt(mouse->position().toPoint());
    while (target && target != this
           && !(target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus)))
        target = target->parentWidget();
    if (!target || target == this)
        return false;
    QWidget* from = focusWidget();
    // No check when nothing has the focus, when the press lands on the focused control, or when
    // that control is not validated.
    if (!from || from == target || !isValidatedControl(from))
        return false;
    if (!ValidateLeaving(from))
        return true;  // the press is refused: the focus stays and nothing is clicked
    // The press goes on after the focus has moved, with the old control marked as passed.
    MoveFocusTo(from, target, Qt::MouseFocusReason);
    return false;
}

bool frmPortalSetup::handleFocusIn(QWidget* control, QFocusEvent* focus)
{
    // m_bRestoring is set while handleFocusOut puts the focus back, so that return is neither a
    // new visit nor checked again.
    if (m_bRestoring)
        return false;
    // Coming back from another window (or a message box) is not a new visit to the control.
    if (isWindowChange(focus->reason()) && control == m_pActiveControl)
        return false;
    m_pActiveControl = control;
    GotFocus(control);
    return false;
}

bool frmPortalSetup::handleFocusOut(QWidget* control, QFocusEvent* focus)
{
    // Losing focus because the window lost activation checks nothing.
    if (m_bRestoring || isWindowChange(focus->reason()))
        return false;
    QWidget* next = QApplication::focusWidget();
    if (!next || next->window() != this)
        return false;  // the focus went to another window: nothing is checked
    // A control that fails its check gets the focus back, and the focus-out event is swallowed.
    if (control != m_pPassed && isValidatedControl(control) && !ValidateLeaving(control)) {
        m_bRestoring = true;
        control->setFocus(Qt::OtherFocusReason);
        m_bRestoring = false;
        return true;
    }
    LostFocus(control);
    return false;
}

void frmPortalSetup::setTextBoxColours(QLineEdit* box, const QColor& background,
                                       const QColor& text)
{
    // Only Base and Text change; the rest of the palette stays as it is.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
}

void frmPortalSetup::setCheckBoxBackground(const QColor& background)
{
    QPalette p = chkPatronNumber->palette();
    p.setColor(QPalette::Window, background);
    chkPatronNumber->setPalette(p);
}

}  // namespace startup
