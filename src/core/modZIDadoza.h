#pragma once
// The shared module: settings values, paths, browser flags and page addresses for the whole run.
// One object, created by Main and handed to every window; no global state.
#include "platform/Registry.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform {
class FileSystem;
class SettingsStore;
class PasswordProtector;
class Registry;
class Dialogs;
}

namespace core {

// DOCLINE's production service: scheme and host, no path.
inline constexpr const char* kDoclineProductionAddress = "https://docline.nlm.nih.gov";

// Settings store names.
inline constexpr const char* kHostApp = "Solvenna";
inline constexpr const char* kOwnApp = "ZIDadoza";
inline constexpr const char* kSectionNLM = "NLM";
inline constexpr const char* kSectionInitialization = "Initialization";

// Files in the program's folder.
inline constexpr const char* kPageListFile = "CFTitles.Lst";
// The help file: an HTML guide, opened in the desktop's browser; its pictures lie in the folder
// of the same name beside it.
inline constexpr const char* kHelpFileName = "ZIDadoza-Help.html";

// The texts ReadRegistryString answers with when it cannot read the value.
inline constexpr const char* kRegistryKeyError = "Error opening key.";
inline constexpr const char* kRegistryValueError = "Error getting subkey value.";

struct Platform {
    platform::FileSystem& fs;
    platform::SettingsStore& settings;
    platform::PasswordProtector& protector;
    platform::Registry& registry;
    platform::Dialogs& dialogs;
};

class modZIDadoza {
public:
    modZIDadoza(const Platform& platform, const QString& appPath);

    const Platform& platform() const { return m_platform; }
    // The program's folder, as given at construction (gAppPath is set from it by LoadSettings).
    const QString& appPath() const { return m_appPath; }
    // A file of the program's folder.
    QString programFile(const QString& name) const;

    // Settings values.
    QString gUserID;
    QString gPassword;  // readable form, memory only
    QString gLIBID;
    QString gNNADays;
    QString gNNADate;
    QString gDoclineHTTP;
    QString gDefaultRP;
    bool gSendPatronNumberOnly = false;
    QString gAppPath;  // the program's folder, no separator at its end

    // Start-up values.
    QString gHostRoot;
    QString gBorrowFolder;
    QString gLoanFolder;
    QString gHelpFile;  // full path of the help file, "" when missing
    bool gIE5Plus = false;
    bool gIE55Plus = false;
    bool gSettingsComplete = false;

    // Page-address list.
    QString gUrlLogin;
    QString gUrlHome;
    QString gUrlBorrowStatus;
    QString gUrlCreateJournal;
    QString gUrlBuildTransaction;
    QString gUrlReceiptDoc;
    QString gUrlReceiptLD;
    QString gUrlUpdateILL;
    QString gUrlUpdateILL2;
    QString gUrlUpdateLD;
    QString gUrlUpdateLD2;

    // Throws platform::FileError when the required "SendPatronNumberOnly" write fails.
    bool LoadSettings();
    // The NNA-date rule: gNNADate from gNNADays and today's date.
    void ComputeNNADate(const QDate& today = QDate::currentDate());
    bool LoadPageList();
    // The eleven default page addresses, the first two on DOCLINE's site at base.
    static QStringList DefaultPageList(const QString& base = QLatin1String(kDoclineProductionAddress));       // throws platform::FileError
    bool LocateHostProduct();  // false: Solvenna not found, the program must end
    void PrepareFolders();     // throws platform::FileError
    bool CheckIEVersion();
    QString ReadRegistryString(platform::Registry::Root root, const QString& keyPath,
                               const QString& valueName) const;

private:
    Platform m_platform;
    QString m_appPath;
};

// The settings of the "NLM" section that the setup screen edits, in its field order: the key, the
// value it loads into, whether the settings are incomplete without it, and whether it is stored
// protected.
struct NlmSetting {
    const char* key;
    QString modZIDadoza::*value;
    bool required;
    bool secret;
};
inline constexpr NlmSetting kNlmSettings[] = {
    {"UserID", &modZIDadoza::gUserID, true, false},
    {"Password", &modZIDadoza::gPassword, false, true},
    {"LIBID", &modZIDadoza::gLIBID, true, false},
    {"NNADays", &modZIDadoza::gNNADays, false, false},
    {"DOCLINE_HTTP", &modZIDadoza::gDoclineHTTP, true, false},
    {"DefaultRP", &modZIDadoza::gDefaultRP, false, false},
};
// "True" or "False"; written as "False" where it is missing.
inline constexpr const char* kPatronNumberOnlyKey = "SendPatronNumberOnly";

}  // namespace core
