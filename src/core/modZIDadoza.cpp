/*
 * Runs the start-up steps of the shared module. It reads the host product's NLM settings and
 * unprotects the secret ones, derives the NNA date, loads or creates the page-address list in the
 * program folder, finds the host product's root folder and creates the borrow and loan folders
 * under it, and reads the browser version from the registry. Each step stores its results in the
 * module's public g-fields, which later steps and the windows read. PrepareFolders builds its
 * paths on gHostRoot, so LocateHostProduct must succeed before it runs. File errors reach the
 * caller, except where a failed write only records information.
 */
#include "core/modZIDadoza.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PasswordProtector.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <cmath>

namespace core {

namespace {

constexpr const char* kSectionDatabase = "Database";
constexpr const char* kHostNotFoundTitle = "Solvenna.MDB Database Not Found";
const QString kBrowserKey = QStringLiteral("Software\\Microsoft\\Internet Explorer");

QString joinLines(const QStringList& lines)
{
    // Message-box texts use CR LF between lines, so an empty entry in the list gives a blank line.
    return lines.join(QStringLiteral("\r\n"));
}

QString withSeparator(const QString& folder)
{
    // Only '/' counts as a separator: "C:/Data" becomes "C:/Data/", while "C:/" stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

modZIDadoza::modZIDadoza(const Platform& platform, const QString& appPath)
    : m_platform(platform), m_appPath(appPath)
{
}

QString modZIDadoza::programFile(const QString& name) const
{
    // For example, an m_appPath of "/opt/z" with "CFTitles.Lst" gives "/opt/z/CFTitles.Lst".
    return withSeparator(m_appPath) + name;
}

bool modZIDadoza::LoadSettings()
{
    platform::SettingsStore& store = m_platform.settings;
    // Reads one key of the host product's NLM section, with "" when the key is missing.
    const auto nlm = [&store](const char* key) {
        return store.read(kHostApp, kSectionNLM, key, QString());
    };

    // In order, stopping at the first required setting that is missing.
    for (const NlmSetting& setting : kNlmSettings) {
        const QString stored = nlm(setting.key);
        // The table entry's member pointer chooses which field of this object the value fills.
        QString& value = this->*setting.value;
        // Secret values are stored protected and pass through the protector before they are kept.
        value = setting.secret ? m_platform.protector.unprotect(stored) : stored;
        // An early return leaves the earlier fields filled and the later ones, along with
        // gSendPatronNumberOnly and gAppPath, untouched.
        if (setting.required && value.isEmpty())
            return false;
    }

    // A missing key is written back as "False", and a failure of that write throws out of
    // LoadSettings. Any value other than a case-insensitive "True" reads as false.
    const QString patronNumberOnly = nlm(kPatronNumberOnlyKey);
    if (patronNumberOnly.isEmpty()) {
        gSendPatronNumberOnly = false;
        store.write(kHostApp, kSectionNLM, kPatronNumberOnlyKey, QStringLiteral("False"));
    } else {
        gSendPatronNumberOnly = patronNumberOnly.compare(u"True", Qt::CaseInsensitive) == 0;
    }

    gAppPath = m_appPath;
    try {
        store.write(kOwnApp, kSectionInitialization, "Location", gAppPath);
    } catch (const platform::FileError&) {
        // Only recorded for others to find; the program does not need it.
    }
    return true;
}

void modZIDadoza::ComputeNNADate(const QDate& today)
{
    // The date is cleared first, so every early return leaves it empty.
    gNNADate.clear();
    // Text that is not a number gives no date. Zero, negative values and NaN also give none,
    // because !(x > 0) rejects all three.
    const auto days = platform::toNumber(gNNADays);
    if (!days || !(*days > 0))
        return;
    // A fractional count is rounded to whole days; a count past the four-digit years gives none.
    const double whole = std::round(*days);
    // This bound keeps the count within addDays' range before the cast, and the year test that
    // follows drops dates past four-digit years.
    if (whole > 4'000'000)
        return;
    const QDate date = today.addDays(qint64(whole));
    if (date.isValid() && date.year() <= 9999)
        gNNADate = date.toString(QStringLiteral("MMddyyyy"));
}

QStringList modZIDadoza::DefaultPageList(const QString& base)
{
    // The order must match the values array in LoadPageList. Only the first two entries carry
    // base; the others are relative.
    return {
        base + QStringLiteral("/docline/index.cfm"),
        base + QStringLiteral("/docline/home/home.cfm"),
        QStringLiteral("status.cfm?Type=receipt&Program=Bor&req_seq="),
        QStringLiteral("createJournalTransaction"),
        QStringLiteral("buildTransaction.cfm"),
        QStringLiteral("receipt/receiptFrame.cfm?Program=Doc"),
        QStringLiteral("receipt/receiptFrame.cfm?Program=LD"),
        QStringLiteral("updateRequests.cfm?lend_TYPE=ill"),
        QStringLiteral("updateRequests2.cfm?lend_TYPE=ill"),
        QStringLiteral("updateRequests.cfm?lend_TYPE=ld"),
        QStringLiteral("updateRequests2.cfm?lend_TYPE=ld"),
    };
}

bool modZIDadoza::LoadPageList()
{
    // The order of this array sets the order of lines in the page-list file, one address per line.
    QString* const values[] = {
        &gUrlLogin,       &gUrlHome,     &gUrlBorrowStatus, &gUrlCreateJournal,
        &gUrlBuildTransaction, &gUrlReceiptDoc, &gUrlReceiptLD, &gUrlUpdateILL,
        &gUrlUpdateILL2,  &gUrlUpdateLD, &gUrlUpdateLD2,
    };
    const QStringList defaults = DefaultPageList();

    platform::FileSystem& fs = m_platform.fs;
    const QString path = programFile(QLatin1String(kPageListFile));
    // An existing file gives one line per field. If it has fewer than eleven lines, it is deleted
    // and false is returned, so the next start writes the defaults again; lines already read keep
    // their values. Extra lines are ignored, and a readLine failure propagates.
    if (fs.fileExists(path)) {
        const auto reader = fs.openForReading(path);
        for (QString* value : values) {
            if (reader->atEnd()) {
                reader->close();
                fs.deleteFile(path);
                return false;
            }
            *value = reader->readLine();
        }
        reader->close();
        return true;
    }

    // With no file present, each field takes its default, which is also written out as one line.
    try {
        const auto writer = fs.openForWriting(path, platform::FileSystem::WriteMode::Replace);
        // Eleven is the length of both values and defaults.
        for (int k = 0; k < 11; ++k) {
            *values[k] = defaults[k];
            writer->writeLine(defaults[k]);
        }
        writer->close();
    } catch (const platform::FileError&) {
        // A partial list must not be taken for a whole one at the next start.
        try {
            if (fs.fileExists(path))
                fs.deleteFile(path);
        } catch (const platform::FileError&) {
        }
        // The original FileError is thrown again after the cleanup; failures of the cleanup itself
        // are swallowed. Fields assigned before the failure keep their defaults.
        throw;
    }
    return true;
}

bool modZIDadoza::LocateHostProduct()
{
    platform::FileSystem& fs = m_platform.fs;
    platform::SettingsStore& store = m_platform.settings;
    // Runs one step and swallows FileError, so a failed probe counts as "not found" and a failed
    // write is skipped.
    const auto passOver = [](auto&& step) {
        try {
            step();
        } catch (const platform::FileError&) {
        }
    };

    bool hasDriveC = false;
    passOver([&] { hasDriveC = fs.driveExists(QStringLiteral("C:")); });
    // When drive C exists, the root is always "C:/". The stored CDrive is rewritten only when it
    // differs, ignoring case.
    if (hasDriveC) {
        gHostRoot = QStringLiteral("C:/");
        passOver([&] {
            const QString stored = store.read(kHostApp, kSectionInitialization, "CDrive");
            if (stored.compare(gHostRoot, Qt::CaseInsensitive) != 0)
                store.write(kHostApp, kSectionInitialization, "CDrive", gHostRoot);
        });
        return true;
    }

    // Otherwise a stored CDrive is taken as it is, without checking that it exists. This read is
    // not wrapped, so it may throw.
    const QString cDrive = store.read(kHostApp, kSectionInitialization, "CDrive");
    if (!cDrive.isEmpty()) {
        gHostRoot = cDrive;
        return true;
    }

    // The last fallback is the registered location of the database file, whose parent folder
    // becomes the root.
    const QString location = store.read(kHostApp, kSectionDatabase, "Location");
    if (location.isEmpty()) {
        m_platform.dialogs.messageBox(
            joinLines({
                QStringLiteral("Cannot find the Solvenna Program installed on this machine."),
                QString(),
                QStringLiteral("If you haven't yet installed and started up Solvenna on this machine,"),
                QStringLiteral("Exit now, install Solvenna, and locate the database before proceeding."),
                QString(),
                QStringLiteral("After the Solvenna database is set up, you can install ZIDadoza."),
            }),
            platform::Dialogs::Icon::Exclamation, platform::Dialogs::Buttons::Ok,
            QLatin1String(kHostNotFoundTitle));
        // False means the caller must end the program.
        return false;
    }

    const QString folder = fs.parentFolder(location);
    bool folderFound = false;
    passOver([&] { folderFound = fs.folderExists(folder); });
    if (folderFound) {
        // For example, "D:/Host/db.mdb" gives the folder "D:/Host", and the root becomes
        // "D:/Host/".
        gHostRoot = withSeparator(folder);
        passOver([&] { store.write(kHostApp, kSectionInitialization, "CDrive", gHostRoot); });
        return true;
    }

    m_platform.dialogs.messageBox(
        joinLines({
            QStringLiteral("Cannot Find the Solvenna.MDB Database in the folder registered on this machine:"),
            QString(),
            folder,
            QString(),
            QStringLiteral("Since this location appears to be incorrect, you should exit now;"),
            QStringLiteral("Start up Solvenna, and locate the database on this machine before proceeding."),
        }),
        platform::Dialogs::Icon::Exclamation, platform::Dialogs::Buttons::Ok,
        QLatin1String(kHostNotFoundTitle));
    // The location that failed is removed, so a later start goes no further than the first message
    // unless CDrive has been set.
    passOver([&] { store.remove(kHostApp, kSectionDatabase, "Location"); });
    return false;
}

void modZIDadoza::PrepareFolders()
{
    platform::FileSystem& fs = m_platform.fs;
    // Each folder lies under gHostRoot, which LocateHostProduct leaves ending in '/'. Only the
    // last level is created, and a FileError from it propagates.
    const auto prepare = [&](const QString& name) {
        const QString folder = gHostRoot + name;
        if (!fs.folderExists(folder))
            fs.createFolder(folder);
        return folder + u'/';
    };
    gBorrowFolder = prepare(QStringLiteral("DIVizera"));
    gLoanFolder = prepare(QStringLiteral("ZUVudo"));

    const QString help = programFile(QLatin1String(kHelpFileName));
    gHelpFile = fs.fileExists(help) ? help : QString();
}

bool modZIDadoza::CheckIEVersion()
{
    const QString version =
        ReadRegistryString(platform::Registry::Root::LocalMachine, kBrowserKey, QStringLiteral("Version"));
    // A version starting with '4' returns false and leaves gIE55Plus untouched. The error texts of
    // ReadRegistryString start with a letter, so they go on and match no number, which gives
    // false.
    if (version.startsWith(u'4'))
        return false;

    // The version is cut at its second dot: "5.50.4134.600" gives "5.50", which reads as 5.5 and
    // so as true, and "6.0.1" gives 6.0. The pattern takes leading digits with an optional
    // fraction, or a bare fraction such as ".5".
    const qsizetype first = version.indexOf(u'.');
    const qsizetype second = first < 0 ? -1 : version.indexOf(u'.', first + 1);
    const QString head = second < 0 ? version : version.left(second);
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d+(\\.\\d*)?|^\\.\\d+"));
    const QRegularExpressionMatch m = leadingNumber.match(head);
    gIE55Plus = m.hasMatch() && m.captured().toDouble() >= 5.5;
    return true;
}

QString modZIDadoza::ReadRegistryString(platform::Registry::Root root, const QString& keyPath,
                                        const QString& valueName) const
{
    // A value longer than 256 bytes is answered with the value-error text.
    constexpr qsizetype kBufferSize = 256;
    const platform::Registry::Value value = m_platform.registry.readString(root, keyPath, valueName);
    if (!value.keyOpened)
        return QLatin1String(kRegistryKeyError);
    if (!value.valueRead || value.bytes.size() > kBufferSize)
        return QLatin1String(kRegistryValueError);
    // The last byte of the raw value is dropped before decoding, and an empty value gives "".
    return platform::decodeCp1252(value.bytes.left(qMax<qsizetype>(0, value.bytes.size() - 1)));
}

}  // namespace core
