// The setup screen, driven through real focus changes, keys and clicks, over a real INI settings
// file and the real password protection in temporary folders.
#define QTEST_QPA_MOUSE_HANDLING  // clicks arrive through the window, as a user's do
#include "startup/frmPortalSetup.h"

#include "support/PlatformRig.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <memory>

using startup::frmPortalSetup;

namespace {

// Colours the screen signals state with, as the checks below read them: cyan background on the
// field that has the focus, white once it is left; blue text after a leave that saved the value,
// black otherwise.
const QColor kCyan(0, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

// Both helpers read the box's palette, Text and Base roles, so the colour checks only see what the
// screen sets through the palette.
QColor textColour(const QLineEdit* box) { return box->palette().color(QPalette::Text); }
QColor background(const QLineEdit* box) { return box->palette().color(QPalette::Base); }

}  // namespace

// Drives one frmPortalSetup per test function; init and cleanup rebuild the rig, module and screen
// each time, so no settings or focus state carries from one test or data row into the next.
class TestSetupScreen : public QObject {
    Q_OBJECT

private:
    // Owns the temporary folders, the settings store, the password protector and the scripted
    // dialogs that record each message box instead of showing it.
    std::unique_ptr<PlatformRig> rig;
    // The module the screen writes into; tests read its g fields to see which values the screen
    // pushed and when.
    std::unique_ptr<core::modZIDadoza> mod;
    // Built by create() around a reference to *mod, so it must be destroyed before mod, as cleanup
    // does.
    std::unique_ptr<frmPortalSetup> screen;
    // Counts calls of the callback given to the screen at construction; only the first-run tests
    // expect it to rise above zero.
    int mainWindowShown = 0;

    // Writes straight into the store under the same section and key path the screen uses, so a
    // value stored before open() is what the screen loads.
    void store(const QString& key, const QString& value)
    {
        rig->settings.write(QStringLiteral("Solvenna"), QStringLiteral("NLM"), key, value);
    }
    // A missing key reads back empty, which the checks below compare against QString().
    QString stored(const QString& key) const
    {
        return rig->settings.read(QStringLiteral("Solvenna"), QStringLiteral("NLM"), key);
    }
    // The settings file behind the store, read as raw bytes to inspect what was written and
    // replaced by a folder or made read-only to block writes.
    QString iniPath() const { return rig->configFolder() + QStringLiteral("/Solvenna.ini"); }

    // The callback only counts; it shows nothing, so closing a first-run screen leaves no second
    // window behind.
    void create()
    {
        screen = std::make_unique<frmPortalSetup>(*mod, [this] { ++mainWindowShown; });
    }
    // Shows the screen and makes it the active window, so focus events flow.
    bool showActive()
    {
        screen->showScreen();
        QApplication::setActiveWindow(screen.get());
        // False if the window system did not activate the window in time; callers wrap this in
        // QVERIFY.
        return QTest::qWaitForWindowActive(screen.get());
    }
    // Builds a fresh screen, then shows and activates it; returns whether activation succeeded.
    bool open()
    {
        create();
        return showActive();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // The controls in tab order: the six fields, the check box, "&Finished".
    QWidget* control(int i) const
    {
        if (i < startup::kSetupFieldCount)
            return screen->txtSetup[i];
        // The static_cast gives both branches of the conditional one pointer type.
        return i == startup::kSetupFieldCount ? static_cast<QWidget*>(screen->chkPatronNumber)
                                              : screen->cmdFinished;
    }
    // Puts the focus into a field as the user does, by clicking it.
    void enter(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    // Select-all, Delete, then typed keys send real key events, as a user's typing does; an empty
    // text just clears the box.
    void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

private slots:
    // Runs before every test function and every data row, so each starts with empty temporary
    // folders, a module built on them and a zero count.
    void init()
    {
        rig = std::make_unique<PlatformRig>();
        mod = std::make_unique<core::modZIDadoza>(rig->platform(), rig->appFolder());
        mainWindowShown = 0;
    }
    // Released in reverse order of dependence: the screen refers to the module, and the module was
    // built from the rig's platform and folders.
    void cleanup()
    {
        screen.reset();
        mod.reset();
        rig.reset();
    }

    void loadShowsStoredValuesAndLayout()
    {
        store("UserID", "abc12");
        // The password is stored already protected, since the store holds only protected text; the
        // check below shows the screen unprotecting it for display.
        store("Password", rig->protector.protect("pw one"));
        store("LIBID", "NYUABC");
        store("NNADays", "21");
        store("DOCLINE_HTTP", "https://example.test/docline");
        store("DefaultRP", "MDUNLM");
        QVERIFY(open());

        QCOMPARE(screen->windowTitle(), QStringLiteral("Setup Screen"));
        // The fixed window size; together with the geometry check on field 4, any layout change
        // shows up here.
        QCOMPARE(screen->size(), QSize(461, 331));
        QCOMPARE(screen->txtSetup[0]->text(), QStringLiteral("abc12"));
        QCOMPARE(screen->txtSetup[1]->text(), QStringLiteral("pw one"));
        QCOMPARE(screen->txtSetup[1]->echoMode(), QLineEdit::Password);
        QCOMPARE(screen->txtSetup[3]->text(), QStringLiteral("21"));
        // The address field carries its full stored value as a tooltip, since the box is narrower
        // than a typical address.
        QCOMPARE(screen->txtSetup[4]->toolTip(), QStringLiteral("https://example.test/docline"));
        QCOMPARE(screen->txtSetup[4]->geometry(), QRect(296, 136, 129, 19));
        QCOMPARE(screen->cmdFinished->text(), QStringLiteral("&Finished"));
        QCOMPARE(screen->lblVersion->text(), QStringLiteral("Version 1.1.5"));
        QCOMPARE(screen->lblTitle->text(), QStringLiteral("SV Portal Setup Program"));
        QCOMPARE(screen->lblTips->palette().color(QPalette::Window), kBlue);
        // Loading sets no module value but the patron-number flag.
        QVERIFY(mod->gUserID.isEmpty());
        QVERIFY(mod->gPassword.isEmpty());

        // The first field has the focus, highlighted, with its tip.
        QCOMPARE(focused(), screen->txtSetup[0]);
        // The field focused at opening gets the same cyan highlight and tip as a field entered by
        // the user.
        QCOMPARE(background(screen->txtSetup[0]), kCyan);
        QCOMPARE(screen->lblTips->text(),
                 QStringLiteral("Enter Your DOCLINE UserID.  It's Usually in the Form AAAnn."));
    }

    // One row per control; the tip appears in lblTips only once the control has the focus.
    void captionsAndTips_data()
    {
        QTest::addColumn<int>("index");  // 6: the check box
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::newRow("UserID") << 0 << "DOCLINE Userid: "
                                << "Enter Your DOCLINE UserID.  It's Usually in the Form AAAnn.";
        QTest::newRow("Password")
            << 1 << "DOCLINE Password: "
            << "Enter Your DOCLINE Password.  Not Case-Sensitive.  If you leave this field blank, "
               "you will be prompted to enter your password each time you access DOCLINE.";
        QTest::newRow("LIBID")
            << 2 << "New DOCLINE LIBID: "
            << "Enter Your New DOCLINE LIBID.  It's a six-letter string State (2 Letters) "
               "Country (1 Letter) SERHOLD ID (3 Letters).";
        QTest::newRow("NNADays")
            << 3 << "Default for # Days to Not Needed After Date: "
            << "Enter the Number of Days You Want for Your Default Not-Needed-After Date.  21 "
               "Was the Default in DOS SV.  Will Be Used as Default NNADATE But Can Be Changed "
               "on Each Request.   Leave Blank or enter 0 for No Default (N/A).";
        QTest::newRow("DOCLINE_HTTP")
            << 4 << "Verify DOCLINE Addr:"
            << "This is the new DOCLINE HTTP Address.  Default is: \r\n     "
               "https://docline.nlm.nih.gov";
        QTest::newRow("DefaultRP")
            << 5 << "Default Routing Prefix :"
            << "If You Commonly Prefix Your Requests To One Library, Enter That Library's "
               "6-Letter LIBID Here.   You Can Then Click the RtPref Button Each Time You Want "
               "It.";
        QTest::newRow("check box")
            << 6 << "Send Patron [Number] Only (no names) :"
            << " Check This Box to send only the Patron Number, [123], on DOCLINE.  No name info "
               "wil be sent, just the number.";
    }

    // The caption is checked before any focus move; the tip is checked only after a real click
    // enters the control.
    void captionsAndTips()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QVERIFY(open());
        QCOMPARE(screen->lblText[index]->text(), caption);
        // The cast gives both conditional branches the common QWidget type.
        enter(index < startup::kSetupFieldCount ? static_cast<QWidget*>(screen->txtSetup[index])
                                                : screen->chkPatronNumber);
        QCOMPARE(screen->lblTips->text(), tip);
    }

    // Rows pair a stored value with an edit. "nyuabc" left untouched still saves, because its
    // upper-cased form differs from the stored text, while the box keeps lower case. "  abc12  "
    // trims to the stored "abc12", so nothing is saved. "ABC12" differs in case only and is saved.
    // "mdu nlm" in the routing prefix is upper-cased in the box itself.
    void leavingSavesTheNormalisedValue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("before");   // stored at load; "" for missing
        QTest::addColumn<QString>("typed");    // typed over the value; null: left untouched
        QTest::addColumn<QString>("shown");    // the box's text after leaving
        QTest::addColumn<QString>("after");    // stored after leaving
        QTest::addColumn<bool>("saved");

        QTest::newRow("lower-case LIBID saved upper-cased")
            << 2 << "nyuabc" << QString() << "nyuabc" << "NYUABC" << true;
        QTest::newRow("blanks around an unchanged value")
            << 0 << "abc12" << "  abc12  " << "  abc12  " << "abc12" << false;
        QTest::newRow("a change of case only") << 0 << "abc12" << "ABC12" << "ABC12" << "ABC12"
                                               << true;
        QTest::newRow("stored value with blanks saved trimmed")
            << 4 << " https://x.test " << QString() << " https://x.test " << "https://x.test"
            << true;
        QTest::newRow("routing prefix upper-cased as typed")
            << 5 << "" << "mdu nlm" << "MDU NLM" << "MDU NLM" << true;
    }
    // Enters a field by click, optionally retypes it, leaves with Tab, then checks focus, box
    // text, store, colours and module field for one row.
    void leavingSavesTheNormalisedValue()
    {
        QFETCH(int, index);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        QFETCH(bool, saved);
        // Maps the field index to its settings key, the same key the screen saves under.
        const QString key = startup::SetupFieldKey(index);
        // An empty before leaves the key missing from the store.
        if (!before.isEmpty())
            store(key, before);
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[index];
        enter(box);
        QCOMPARE(focused(), box);
        // A null typed value leaves the loaded text in place, so only normalisation can make it
        // differ from the store.
        if (!typed.isNull())
            retype(box, typed);
        // Tab leaves the field; leaving is what validates and saves it.
        QTest::keyClick(box, Qt::Key_Tab);

        QCOMPARE(focused(), control(index + 1));
        QCOMPARE(box->text(), shown);
        // When nothing is saved, the store still holds exactly what was loaded.
        QCOMPARE(stored(key), saved ? after : before);
        QCOMPARE(textColour(box), saved ? kBlue : kBlack);
        QCOMPARE(background(box), kWhite);
        // The rows use only indices 0, 2, 4 and 5, so the final branch stands for the routing
        // prefix.
        const QString module = index == 0   ? mod->gUserID
                               : index == 2 ? mod->gLIBID
                               : index == 4 ? mod->gDoclineHTTP
                                            : mod->gDefaultRP;
        QCOMPARE(module, saved ? after : QString());
        // Valid input raises no message box.
        QVERIFY(rig->dialogs.boxes.isEmpty());

        // Entered again it turns black; left unchanged, nothing more is saved.
        QTest::keyClick(control(index + 1), Qt::Key_Up);
        QCOMPARE(focused(), box);
        QCOMPARE(textColour(box), kBlack);
        // With the key removed, any second save on leaving would bring it back; an empty read
        // proves the screen remembered the saved value and skipped the write.
        rig->settings.remove(QStringLiteral("Solvenna"), QStringLiteral("NLM"), key);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(stored(key), QString());
        QCOMPARE(textColour(box), kBlack);
    }

    // An entry that is not a number shows a critical box, keeps the focus in the field, and clears
    // the stored and module day count and the computed date.
    void invalidDayCountKeepsTheFocusAndSavesEmpty()
    {
        store("NNADays", "21");
        QVERIFY(open());
        // Set after loading, so clearing them can only come from the failed leave.
        mod->gNNADays = QStringLiteral("21");
        mod->gNNADate = QStringLiteral("01012000");
        QLineEdit* box = screen->txtSetup[3];
        enter(box);
        retype(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Tab);

        // Exactly one box: the refused Tab is not retried on its own.
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        const ScriptedDialogs::Box shown = rig->dialogs.boxes.at(0);
        QCOMPARE(shown.text, QStringLiteral("Must Be a Valid Number, or else leave blank."));
        QCOMPARE(shown.title, QStringLiteral("Number of Days Must Be a Valid Number."));
        QCOMPARE(shown.icon, platform::Dialogs::Icon::Critical);
        QCOMPARE(shown.buttons, platform::Dialogs::Buttons::Ok);
        QCOMPARE(focused(), box);
        QCOMPARE(box->text(), QStringLiteral("abc"));
        QCOMPARE(textColour(box), kBlue);
        QCOMPARE(background(box), kCyan);
        // The key is written with an empty value rather than removed, as the raw file check that
        // follows shows.
        QCOMPARE(stored("NNADays"), QString());
        QVERIFY(PlatformRig::readBytes(iniPath()).contains("NNADays="));
        // Both the day count and the date derived from it are emptied, so no stale date stays in
        // use.
        QCOMPARE(mod->gNNADays, QString());
        QCOMPARE(mod->gNNADate, QString());

        // Corrected, it saves and recomputes the date.
        retype(box, QStringLiteral("21"));
        // Return leaves the field like Tab; the box count staying 1 shows the corrected value
        // passed.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        QCOMPARE(focused(), screen->txtSetup[4]);
        QCOMPARE(stored("NNADays"), QStringLiteral("21"));
        QCOMPARE(mod->gNNADays, QStringLiteral("21"));
        // The date is today plus the day count, formatted MMddyyyy; 21 gives the date three weeks
        // ahead.
        QCOMPARE(mod->gNNADate, QDate::currentDate().addDays(21).toString("MMddyyyy"));
    }

    // Four different ways of moving the focus away; each must be refused while the entry is
    // invalid.
    void invalidDayCountRefusesEveryMove_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on another field") << "click";
        QTest::newRow("Up arrow") << "up";
        QTest::newRow("Shift+Tab") << "backtab";
        QTest::newRow("focus set by the program") << "setFocus";
    }
    // Types "1x" into the day field, tries to move away, and checks that exactly one box appears,
    // the focus stays and the tip is still the day field's.
    void invalidDayCountRefusesEveryMove()
    {
        QFETCH(QString, how);
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[3];
        enter(box);
        retype(box, QStringLiteral("1x"));
        if (how == "click")
            QTest::mouseClick(screen->txtSetup[0], Qt::LeftButton);
        else if (how == "up")
            QTest::keyClick(box, Qt::Key_Up);
        else if (how == "backtab")
            QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            screen->txtSetup[0]->setFocus(Qt::OtherFocusReason);
        // One box whichever way the move was tried, and no second box when focus snaps back.
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        QCOMPARE(focused(), box);
        QCOMPARE(textColour(box), kBlack);  // nothing stored had to change
        QCOMPARE(background(screen->txtSetup[0]), kWhite);  // the other field was never entered
        QCOMPARE(screen->lblTips->text(), startup::SetupFieldTip(3));
    }

    // Zero, negative and empty entries pass validation without a message but mean no default date.
    void dayCountWithoutDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("cleared") << "";
    }
    // Each accepted entry is stored and pushed exactly as typed, and the earlier date is cleared
    // rather than recomputed.
    void dayCountWithoutDate()
    {
        QFETCH(QString, typed);
        store("NNADays", "21");
        QVERIFY(open());
        mod->gNNADate = QStringLiteral("01012000");
        enter(screen->txtSetup[3]);
        retype(screen->txtSetup[3], typed);
        QTest::keyClick(screen->txtSetup[3], Qt::Key_Down);
        QVERIFY(rig->dialogs.boxes.isEmpty());
        QCOMPARE(focused(), screen->txtSetup[4]);
        QCOMPARE(stored("NNADays"), typed);
        QCOMPARE(mod->gNNADays, typed);
        QCOMPARE(mod->gNNADate, QString());
    }

    // 99999999 is a valid number, so it is stored and pushed, but no date can be made from it: a
    // Check Data Entry box appears, the focus stays and the old date remains.
    void dayCountTooLargeForADate()
    {
        QVERIFY(open());
        mod->gNNADate = QStringLiteral("01012000");
        QLineEdit* box = screen->txtSetup[3];
        enter(box);
        QTest::keyClicks(box, QStringLiteral("99999999"));
        QTest::keyClick(box, Qt::Key_Tab);

        QCOMPARE(rig->dialogs.boxes.size(), 1);
        QCOMPARE(rig->dialogs.boxes.at(0).title, QStringLiteral("Check Data Entry"));
        QCOMPARE(focused(), box);
        QCOMPARE(stored("NNADays"), QStringLiteral("99999999"));
        QCOMPARE(mod->gNNADays, QStringLiteral("99999999"));
        QCOMPARE(mod->gNNADate, QStringLiteral("01012000"));

        // Not remembered as saved: leaving again tries again.
        QTest::keyClick(box, Qt::Key_Tab);
        // The second Tab raises a second box because the large value was never marked as saved.
        QCOMPARE(rig->dialogs.boxes.size(), 2);
        retype(box, QStringLiteral("7"));
        QTest::keyClick(box, Qt::Key_Tab);
        // A reasonable count then passes with no new box and recomputes the date from today.
        QCOMPARE(rig->dialogs.boxes.size(), 2);
        QCOMPARE(mod->gNNADate, QDate::currentDate().addDays(7).toString("MMddyyyy"));
    }

    // Entering an empty address field fills in the default address, and leaving saves it like a
    // typed value.
    void emptyAddressFilledOnFocus()
    {
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[4];
        enter(box);
        QCOMPARE(box->text(), QStringLiteral("https://docline.nlm.nih.gov"));
        QCOMPARE(screen->lblTips->text(),
                 QStringLiteral("This is the new DOCLINE HTTP Address.  Default is: \r\n     "
                                "https://docline.nlm.nih.gov"));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(stored("DOCLINE_HTTP"), QStringLiteral("https://docline.nlm.nih.gov"));
        QCOMPARE(mod->gDoclineHTTP, QStringLiteral("https://docline.nlm.nih.gov"));
    }

    // Only a truly empty field is filled; "  " is left as shown, then trimmed to empty when saved.
    void blankAddressNotFilled()
    {
        store("DOCLINE_HTTP", "  ");
        QVERIFY(open());
        enter(screen->txtSetup[4]);
        QCOMPARE(screen->txtSetup[4]->text(), QStringLiteral("  "));
        QTest::keyClick(screen->txtSetup[4], Qt::Key_Tab);
        QCOMPARE(stored("DOCLINE_HTTP"), QString());  // trimmed to empty, saved as such
    }

    // Only "TRUE" checks the box; "yes" leaves it unchecked but stays in the store as is, and a
    // missing setting is written as "False" at load.
    void patronNumberCheckBox_data()
    {
        QTest::addColumn<QString>("before");  // null: missing
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("atLoad");
        QTest::newRow("missing") << QString() << false << "False";
        QTest::newRow("TRUE") << "TRUE" << true << "TRUE";
        QTest::newRow("other text") << "yes" << false << "yes";
    }
    void patronNumberCheckBox()
    {
        QFETCH(QString, before);
        QFETCH(bool, checked);
        QFETCH(QString, atLoad);
        if (!before.isNull())
            store("SendPatronNumberOnly", before);
        // Preset to the opposite of the expected state, so the check after opening proves the load
        // set it.
        mod->gSendPatronNumberOnly = !checked;
        QVERIFY(open());
        QCOMPARE(screen->chkPatronNumber->isChecked(), checked);
        QCOMPARE(mod->gSendPatronNumberOnly, checked);
        QCOMPARE(stored("SendPatronNumberOnly"), atLoad);

        // Left unchanged: only a setting that was missing at load is written.
        rig->settings.remove("Solvenna", "NLM", "SendPatronNumberOnly");
        enter(screen->chkPatronNumber);
        QCOMPARE(screen->chkPatronNumber->isChecked(), !checked);  // the click toggled it
        QCOMPARE(mod->gSendPatronNumberOnly, !checked);
        QCOMPARE(stored("SendPatronNumberOnly"), QString());  // a click stores nothing
        // Space toggles the box back to its loaded state and updates the module flag at once.
        QTest::keyClick(screen->chkPatronNumber, Qt::Key_Space);
        QCOMPARE(mod->gSendPatronNumberOnly, checked);
        QCOMPARE(screen->lblTips->text(), startup::PatronNumberTip());
        QTest::keyClick(screen->chkPatronNumber, Qt::Key_Down);
        QCOMPARE(focused(), screen->cmdFinished);
        QCOMPARE(stored("SendPatronNumberOnly"), before.isNull() ? QStringLiteral("False")
                                                                 : QString());
        // The check box loses its highlight on leaving, like the fields do.
        QCOMPARE(screen->chkPatronNumber->palette().color(QPalette::Window), kWhite);

        // Changed: stored on leaving.
        QTest::keyClick(screen->cmdFinished, Qt::Key_Up);
        QTest::keyClick(screen->chkPatronNumber, Qt::Key_Space);
        QTest::keyClick(screen->chkPatronNumber, Qt::Key_Return);
        QCOMPARE(stored("SendPatronNumberOnly"),
                 checked ? QStringLiteral("False") : QStringLiteral("True"));
    }

    // Closing by the window's close box drops typed field text without saving it or pushing it to
    // the module.
    void closeBoxSavesNothing()
    {
        store("UserID", "abc12");
        QVERIFY(open());
        retype(screen->txtSetup[0], QStringLiteral("xyz99"));
        screen->chkPatronNumber->setChecked(true);
        screen->close();
        QVERIFY(!screen->isVisible());
        QCOMPARE(stored("UserID"), QStringLiteral("abc12"));
        QCOMPARE(mod->gUserID, QString());
        QVERIFY(mod->gSendPatronNumberOnly);  // changed for the run by the click
        QCOMPARE(stored("SendPatronNumberOnly"), QStringLiteral("False"));
        // Not a first-run screen, so closing it calls no main-window callback.
        QCOMPARE(mainWindowShown, 0);

        // Opened again, everything comes from the store anew.
        QVERIFY(showActive());
        QCOMPARE(screen->txtSetup[0]->text(), QStringLiteral("abc12"));
        QVERIFY(!screen->chkPatronNumber->isChecked());
        QCOMPARE(focused(), screen->txtSetup[0]);
        QCOMPARE(background(screen->txtSetup[0]), kCyan);
    }

    // Showing a screen that is already open only raises it; typed text survives and the store is
    // not read again.
    void showingAnOpenScreenOnlyRaisesIt()
    {
        QVERIFY(open());
        retype(screen->txtSetup[0], QStringLiteral("typed"));
        store("UserID", "elsewhere");
        screen->showScreen();
        QCOMPARE(screen->txtSetup[0]->text(), QStringLiteral("typed"));
    }

    void finishedValidatesFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("access key") << "alt+f";
    }
    // Finished, by click or by Alt+F, first validates the focused field: an invalid value keeps
    // the screen open with focus in the field, and a valid one is saved before the screen closes.
    void finishedValidatesFirst()
    {
        QFETCH(QString, how);
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[3];
        enter(box);
        auto press = [&] {
            if (how == "click")
                QTest::mouseClick(screen->cmdFinished, Qt::LeftButton);
            else
                QTest::keyClick(focused(), Qt::Key_F, Qt::AltModifier);
            QTest::qWait(150);  // an access key presses the button after a short animation
        };
        retype(box, QStringLiteral("abc"));
        press();
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        QVERIFY(screen->isVisible());
        QCOMPARE(focused(), box);

        retype(box, QStringLiteral("14"));
        press();
        QVERIFY(!screen->isVisible());
        QCOMPARE(stored("NNADays"), QStringLiteral("14"));
    }

    // Up and Down wrap between the first field and Finished; Return, keypad Enter, Tab and the
    // arrows each move exactly one control.
    void navigationKeys_data()
    {
        QTest::addColumn<int>("from");  // field index; 6 check box, 7 "&Finished"
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Down on Finished wraps to the user ID") << 7 << int(Qt::Key_Down) << 0;
        QTest::newRow("Up in the user ID wraps to Finished") << 0 << int(Qt::Key_Up) << 7;
        QTest::newRow("Down moves once") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Enter moves once") << 1 << int(Qt::Key_Return) << 2;
        QTest::newRow("keypad Enter") << 2 << int(Qt::Key_Enter) << 3;
        QTest::newRow("Tab moves once") << 4 << int(Qt::Key_Tab) << 5;
        QTest::newRow("Up from the check box") << 6 << int(Qt::Key_Up) << 5;
        QTest::newRow("Enter on the check box") << 6 << int(Qt::Key_Return) << 7;
        QTest::newRow("Tab on Finished") << 7 << int(Qt::Key_Tab) << 0;
        QTest::newRow("Up on Finished") << 7 << int(Qt::Key_Up) << 6;
    }
    void navigationKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        // A stored address keeps field 4 from being filled with the default on entry.
        store("DOCLINE_HTTP", "https://x.test");
        QVERIFY(open());
        // Focus is placed directly so each row starts at its own control.
        control(from)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(focused(), control(from));
        // The key travels through the data as an int and is cast back to Qt::Key.
        QTest::keyClick(control(from), Qt::Key(key));
        QCOMPARE(focused(), control(to));
        // No navigation key closes the screen, including Tab on Finished.
        QVERIFY(screen->isVisible());
    }

    // Return on Finished closes the screen, unlike Return elsewhere, which moves to the next
    // control.
    void enterOnFinishedCloses()
    {
        QVERIFY(open());
        screen->cmdFinished->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(screen->cmdFinished, Qt::Key_Return);
        QVERIFY(!screen->isVisible());
    }

    void firstRunOpensTheMainWindowOnClose()
    {
        rig->settings.write("Solvenna", "NLM", "UserID", "abc12");
        // LoadSettings reports false with only a user ID stored.
        QVERIFY(!mod->LoadSettings());
        create();
        QVERIFY(!screen->isFirstTime());  // the marker comes after the load
        // The tag "First Time" marks the screen as the first-run screen; it is set after
        // construction and read at showing.
        screen->setTag(QStringLiteral("First Time"));
        QVERIFY(showActive());
        QVERIFY(screen->isFirstTime());

        // Closing the first-run screen calls the main-window callback once per close.
        QTest::mouseClick(screen->cmdFinished, Qt::LeftButton);
        QVERIFY(!screen->isVisible());
        QCOMPARE(mainWindowShown, 1);

        // It stays the first-run screen: closing it again shows the main window again.
        QVERIFY(showActive());
        // The tag is cleared once read, yet the screen stays the first-run screen.
        QCOMPARE(screen->tag(), QString());
        screen->close();
        QCOMPARE(mainWindowShown, 2);
    }

    // A missing tag and "first time" in other case both give an ordinary screen, so the tag match
    // is case-sensitive.
    void screenFromTheMainWindowOpensNothing_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("no tag") << QString();
        QTest::newRow("other case") << "first time";
    }
    void screenFromTheMainWindowOpensNothing()
    {
        QFETCH(QString, tag);
        create();
        screen->setTag(tag);
        QVERIFY(showActive());
        screen->close();
        QCOMPARE(mainWindowShown, 0);
    }

    // Leading and trailing blanks are trimmed, the module gets the plain password, and the store
    // gets text that starts with the protector's marker and never holds the plain text.
    void passwordStoredProtected()
    {
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[1];
        enter(box);
        QTest::keyClicks(box, QStringLiteral(" Pa55 w0rd "));
        QTest::keyClick(box, Qt::Key_Tab);

        QCOMPARE(mod->gPassword, QStringLiteral("Pa55 w0rd"));
        const QByteArray file = PlatformRig::readBytes(iniPath());
        QVERIFY(!file.isEmpty());
        // The raw file is searched so that no plain-text fragment of the password reaches the
        // disk.
        QVERIFY(!file.contains("Pa55"));
        const QString value = stored("Password");
        QVERIFY(value.startsWith(QLatin1String(platform::SodiumPasswordProtector::kMarker)));
        QCOMPARE(rig->protector.unprotect(value), QStringLiteral("Pa55 w0rd"));
        QCOMPARE(textColour(box), kBlue);

        // Read back into the masked field on the next opening; unchanged, it is not rewritten.
        screen->close();
        QVERIFY(showActive());
        QCOMPARE(screen->txtSetup[1]->text(), QStringLiteral("Pa55 w0rd"));
        enter(screen->txtSetup[1]);
        QTest::keyClick(screen->txtSetup[1], Qt::Key_Tab);
        QCOMPARE(stored("Password"), value);

        // Cleared, the entry is emptied: no password configured.
        enter(screen->txtSetup[1]);
        // Clearing the field empties both the stored entry and the module password.
        retype(screen->txtSetup[1], QString());
        QTest::keyClick(screen->txtSetup[1], Qt::Key_Tab);
        QCOMPARE(stored("Password"), QString());
        QCOMPARE(mod->gPassword, QString());
    }

    // Three ways to block the settings file; the read-only case relies on file permissions.
    void unwritableStoreReportsAndKeepsTheFocus_data()
    {
        QTest::addColumn<int>("blocking");
        QTest::newRow("configuration folder is a file") << 0;
        QTest::newRow("settings file is a folder") << 1;
        QTest::newRow("settings file is read-only") << 2;  // its reason names the file
    }

    // A blocked write shows one critical Check Data Entry box naming the blocked path once, keeps
    // the focus, and pushes nothing to the module.
    void unwritableStoreReportsAndKeepsTheFocus()
    {
        QFETCH(int, blocking);
        const bool fileIsFolder = blocking == 1;
        // A process running as root can write a read-only file, so that row cannot block anything.
        if (blocking == 2 && ::geteuid() == 0)
            QSKIP("the superuser writes a read-only file");
        store("UserID", "abc12");
        QVERIFY(open());
        // The settings file cannot be written.
        const QString blocked = blocking == 0 ? rig->configFolder() : iniPath();
        if (blocking == 2) {
            // Read-only for the owner, so opening it for writing fails.
            QVERIFY(QFile::setPermissions(blocked, QFileDevice::ReadOwner));
        } else if (fileIsFolder) {
            // The file is replaced by a folder of the same name.
            QVERIFY(QFile::remove(blocked));
            QVERIFY(QDir().mkpath(blocked));
        } else {
            // The folder is replaced by a plain file, so the settings file cannot be created
            // inside it.
            QVERIFY(QDir(blocked).removeRecursively());
            PlatformRig::writeBytes(blocked, "not a folder");
        }
        QLineEdit* box = screen->txtSetup[0];
        retype(box, QStringLiteral("new01"));
        QTest::keyClick(box, Qt::Key_Tab);

        QCOMPARE(rig->dialogs.boxes.size(), 1);
        const ScriptedDialogs::Box shown = rig->dialogs.boxes.at(0);
        QCOMPARE(shown.title, QStringLiteral("Check Data Entry"));
        QCOMPARE(shown.icon, platform::Dialogs::Icon::Critical);
        // What could not be written is named, once.
        QVERIFY2(shown.text.count(blocked) == 1, qPrintable(shown.text));
        QCOMPARE(focused(), box);
        QCOMPARE(mod->gUserID, QString());
        // Black text and an empty module user ID show that nothing was recorded as saved.
        QCOMPARE(textColour(box), kBlack);

        // The remembered value did not change, so leaving again repeats the save.
        if (blocking == 2) {
            QVERIFY(QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else if (fileIsFolder) {
            QVERIFY(QDir(blocked).removeRecursively());
        } else {
            QVERIFY(QFile::remove(blocked));
            QVERIFY(QDir().mkpath(blocked));
        }
        QTest::keyClick(box, Qt::Key_Tab);
        // The repeated leave succeeds with no new box, because the failed save left the remembered
        // value unchanged.
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        QCOMPARE(stored("UserID"), QStringLiteral("new01"));
        QCOMPARE(mod->gUserID, QStringLiteral("new01"));
    }

    // A key file too short to use makes protecting the password fail with a message that names the
    // file once and tells the user to delete it.
    void damagedKeyFileSaysWhichFileAndLetsTheUserOut()
    {
        const QString key = rig->configFolder() + QStringLiteral("/ZIDadoza.key");
        PlatformRig::writeBytes(key, "short");
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[1];
        enter(box);
        QTest::keyClicks(box, QStringLiteral("secret"));
        QTest::keyClick(box, Qt::Key_Tab);

        QCOMPARE(rig->dialogs.boxes.size(), 1);
        const QString text = rig->dialogs.boxes.at(0).text;
        QVERIFY2(text.contains(QStringLiteral("damaged")) && text.count(key) == 1
                     && text.contains(QStringLiteral("Delete it")),
                 qPrintable(text));
        QCOMPARE(focused(), box);
        // Nothing is stored while the protection fails, and the focus stays in the field.
        QCOMPARE(stored("Password"), QString());

        // Emptied, the field lets the focus go and saves nothing.
        retype(box, QString());
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(focused(), screen->txtSetup[2]);
        QCOMPARE(rig->dialogs.boxes.size(), 1);

        // With the damaged file deleted, the password is saved with a new key.
        QVERIFY(QFile::remove(key));
        enter(box);
        QTest::keyClicks(box, QStringLiteral("secret"));
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        // With no key file, a new key is made and the stored text unprotects back to the typed
        // password.
        QCOMPARE(rig->protector.unprotect(stored("Password")), QStringLiteral("secret"));
    }

    // Losing focus to another window does not validate the field; on return the field still has
    // the focus and highlight, and only a real leave raises the box.
    void switchingWindowsDoesNotValidate()
    {
        QVERIFY(open());
        QLineEdit* box = screen->txtSetup[3];
        enter(box);
        retype(box, QStringLiteral("abc"));

        QWidget other;
        other.resize(100, 100);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The switch alone raised no box and saved nothing.
        QVERIFY(rig->dialogs.boxes.isEmpty());
        QCOMPARE(stored("NNADays"), QString());

        QApplication::setActiveWindow(screen.get());
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QCOMPARE(focused(), box);
        QCOMPARE(background(box), kCyan);
        QVERIFY(rig->dialogs.boxes.isEmpty());
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(rig->dialogs.boxes.size(), 1);
        QCOMPARE(focused(), box);
    }
};

// QTEST_MAIN creates a QApplication, which widgets, focus and window activation need.
QTEST_MAIN(TestSetupScreen)
#include "test_setup_screen.moc"
