#pragma once
// The setup screen: the library's DOCLINE settings, each field saving itself when the user leaves
// it with a changed value. One instance serves the whole run.
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class modZIDadoza;
}

namespace startup {

// The fields of the screen, in tab order.
inline constexpr int kSetupFieldCount = 6;
enum SetupField { fldUserID, fldPassword, fldLIBID, fldNNADays, fldDoclineHTTP, fldDefaultRP };

// The value a field saves for the text it holds: trimmed, and upper-cased for the LIBID fields.
QString NormaliseSetupField(int index, const QString& text);
// The settings key ("NLM" section) and the tip shown while the field has the focus.
QString SetupFieldKey(int index);
QString SetupFieldTip(int index);
QString PatronNumberTip();

class frmPortalSetup : public QWidget {
    Q_OBJECT
public:
    // showMainWindow runs when a screen that has been the first-run screen closes. Loads at once.
    frmPortalSetup(core::modZIDadoza& mod, std::function<void()> showMainWindow,
                   QWidget* parent = nullptr);

    // Shows the screen without blocking: loads it anew after a close, otherwise only raises it.
    void showScreen();

    // The window's free text; Main sets the first-run marker (kFirstTimeTag) here after the load.
    // Cleared when the screen closes.
    void setTag(const QString& tag) { m_sTag = tag; }
    QString tag() const { return m_sTag; }
    bool isFirstTime() const { return m_bFirstTime; }

    std::array<QLineEdit*, kSetupFieldCount> txtSetup{};
    std::array<QLabel*, kSetupFieldCount + 1> lblText{};
    QCheckBox* chkPatronNumber = nullptr;
    QPushButton* cmdFinished = nullptr;
    QLabel* lblTips = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;

signals:
    void closed();  // after showMainWindow, when it runs

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void frmPortalSetup_Form_Load();
    void frmPortalSetup_Form_Activate();
    void frmPortalSetup_Form_Unload();
    void frmPortalSetup_txtSetup_GotFocus(int index);
    // false cancels the move of the focus.
    bool frmPortalSetup_txtSetup_Validate(int index);
    void frmPortalSetup_txtSetup_LostFocus(int index);
    void frmPortalSetup_chkPatronNumber_Click();
    void frmPortalSetup_chkPatronNumber_GotFocus();
    bool frmPortalSetup_chkPatronNumber_Validate();
    void frmPortalSetup_chkPatronNumber_LostFocus();
    void frmPortalSetup_cmdFinished_Click();

    void TestFirstTimeMarker();
    int fieldIndex(const QObject* control) const;
    bool isValidatedControl(const QObject* control) const;
    // Runs the Validate of the control the focus is about to leave.
    bool ValidateLeaving(QWidget* control);
    // Moves the focus as the Tab key does (Shift+Tab when !forward), validating first.
    void SendTab(bool forward);
    // Moves the focus to target once the control being left has passed its validation.
    void MoveFocusTo(QWidget* from, QWidget* target, Qt::FocusReason reason);
    bool handleKey(QWidget* control, QKeyEvent* key);
    bool handleWindowMousePress(QMouseEvent* mouse);
    bool handleFocusIn(QWidget* control, QFocusEvent* focus);
    bool handleFocusOut(QWidget* control, QFocusEvent* focus);
    void GotFocus(QWidget* control);
    void LostFocus(QWidget* control);
    void ShowSaveFailure(const QString& reason);
    void setTextBoxColours(QLineEdit* box, const QColor& background, const QColor& text);
    void setCheckBoxBackground(const QColor& background);

    core::modZIDadoza& m_mod;
    std::function<void()> m_showMainWindow;
    QPixmap m_background;
    QString m_sTag;
    bool m_bFirstTime = false;
    bool m_bLoaded = false;
    QString m_sFieldValue;
    std::array<QString, kSetupFieldCount> m_sRemembered;
    QString m_sRememberedPatronNumber;  // "True", "False", or "" when the setting was missing
    QWidget* m_pActiveControl = nullptr;  // the control that last got the focus in this window
    QWidget* m_pPassed = nullptr;         // validated for the move now under way
    bool m_bRestoring = false;            // putting the focus back after a cancelled validation
    bool m_bWindowFilterInstalled = false;
};

}  // namespace startup
