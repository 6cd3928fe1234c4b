// Start-up: the data root, the exchange folders, the page-address list, the browser version
// flags and Main's order of steps, over real files in temporary folders.
#include "startup/DesktopSession.h"
#include "startup/Main.h"
#include "startup/frmSplash.h"
#include "support/FailingFileSystem.h"
#include "support/FailingSettingsStore.h"
#include "support/PlatformRig.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QtTest>

using platform::FileError;
using Box = ScriptedDialogs::Box;

namespace {

// Name of the host product's settings file. mainNamesSettingsFileNotText shows that "Solvenna.ini"
// minus ".ini" is this key, so each key maps to <key>.ini in the config folder.
const QString kSolvenna = QStringLiteral("Solvenna");
// The exact bytes the default page-address list must be written with. There are eleven
// CRLF-terminated lines, in the same order as pageList reads the module's fields.
const QByteArray kDefaultList =
    "https://docline.nlm.nih.gov/docline/index.cfm\r\n"
    "https://docline.nlm.nih.gov/docline/home/home.cfm\r\n"
    "status.cfm?Type=receipt&Program=Bor&req_seq=\r\n"
    "createJournalTransaction\r\n"
    "buildTransaction.cfm\r\n"
    "receipt/receiptFrame.cfm?Program=Doc\r\n"
    "receipt/receiptFrame.cfm?Program=LD\r\n"
    "updateRequests.cfm?lend_TYPE=ill\r\n"
    "updateRequests2.cfm?lend_TYPE=ill\r\n"
    "updateRequests.cfm?lend_TYPE=ld\r\n"
    "updateRequests2.cfm?lend_TYPE=ld\r\n";

// The text shown when no database location and no stored data root are found at all. The second
// start in staleDatabaseLocationGivesMessageA also ends with it.
const QString kMessageB = QStringLiteral(
    "Cannot find the Solvenna Program installed on this machine.\r\n"
    "\r\n"
    "If you haven't yet installed and started up Solvenna on this machine,\r\n"
    "Exit now, install Solvenna, and locate the database before proceeding.\r\n"
    "\r\n"
    "After the Solvenna database is set up, you can install ZIDadoza.");

// The order here matches the line order of CFTitles.Lst. Every comparison against kDefaultList or
// a data row relies on it.
QStringList pageList(const core::modZIDadoza& m)
{
    return {m.gUrlLogin,       m.gUrlHome,       m.gUrlBorrowStatus, m.gUrlCreateJournal,
            m.gUrlBuildTransaction, m.gUrlReceiptDoc, m.gUrlReceiptLD, m.gUrlUpdateILL,
            m.gUrlUpdateILL2,  m.gUrlUpdateLD,   m.gUrlUpdateLD2};
}

// Splitting on CRLF leaves an empty string after the last line end; removing it leaves eleven
// entries.
QStringList defaultPageList()
{
    QStringList lines = QString::fromLatin1(kDefaultList).split("\r\n");
    lines.removeLast();
    return lines;
}

// Records Main's calls, and whether the splash window was open at each.
class RecordingWindows : public startup::Windows {
public:
    // Each entry is a call name, with "+splash" added when the splash window was visible at that
    // call.
    QStringList calls;
    // Captured at showSetup, so the test proves the tag was set before the setup window was shown.
    QString setupTagAtShow;
    QString tag;

    void loadPortal(core::modZIDadoza&) override { record("loadPortal"); }
    void showPortal() override { record("showPortal"); }
    void loadSetup(core::modZIDadoza&) override { record("loadSetup"); }
    void setSetupTag(const QString& t) override
    {
        tag = t;
        record("setSetupTag");
    }
    void showSetup() override
    {
        setupTagAtShow = tag;
        record("showSetup");
    }

private:
    // The splash window is recognised by a visible top-level widget with the title that
    // splashShowsVersion checks.
    void record(const QString& call)
    {
        bool splashOpen = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            splashOpen = splashOpen || (w->isVisible() && w->windowTitle() == "SV  Portal Program");
        calls << call + (splashOpen ? "+splash" : "");
    }
};

// With these three values the settings count as complete, as mainOpensPortalWhenComplete shows.
// Without them, mainOpensFirstTimeSetup shows the first-time setup path.
void completeSettings(PlatformRig& rig)
{
    rig.settings.write(kSolvenna, "NLM", "UserID", "LIB1");
    rig.settings.write(kSolvenna, "NLM", "LIBID", "MDUABC");
    rig.settings.write(kSolvenna, "NLM", "DOCLINE_HTTP", "https://docline.example/");
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void noHostProductGivesMessageB();
    void staleDatabaseLocationGivesMessageA();
    void databaseFolderBecomesRoot();
    void cDriveIsTakenAsStored();
    void driveCIsWrittenToCDrive_data();
    void driveCIsWrittenToCDrive();

    void foldersCreatedAndExistingLeft();
    void missingRootStopsFolders();
    void helpFileFoundInProgramFolder();

    void pageListWrittenWithDefaults();
    void pageListRead_data();
    void pageListRead();
    void shortPageListReplaced_data();
    void shortPageListReplaced();

    void versionFlags_data();
    void versionFlags();
    void registryStringLimits();

    void desktopSessionNeeded_data();
    void desktopSessionNeeded();
    void withoutDesktopTheProgramSaysSoAndEnds();
    void splashShowsVersion();
    void mainOpensPortalWhenComplete();
    void mainOpensFirstTimeSetup();
    void mainEndsWithoutHostProduct();
    void mainStopsOnStartupFailure_data();
    void mainStopsOnStartupFailure();
    void mainNamesSettingsFileNotText_data();
    void mainNamesSettingsFileNotText();
    void loadSettingsPassesOverProgramFolderWrite();
};

// An empty rig has no stored location and no stored root, so LocateHostProduct fails after exactly
// one exclamation box with an OK button.
void TestStartup::noHostProductGivesMessageB()
{
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(!mod.LocateHostProduct());
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    const Box& box = rig.dialogs.boxes.first();
    QCOMPARE(box.text, kMessageB);
    QCOMPARE(box.title, QStringLiteral("Solvenna.MDB Database Not Found"));
    QCOMPARE(box.icon, platform::Dialogs::Icon::Exclamation);
    QCOMPARE(box.buttons, platform::Dialogs::Buttons::Ok);
}

// The stored location points into a folder that does not exist. The failure shows its own message,
// clears only Location, keeps Keep and writes no CDrive, so the next start falls to message B.
void TestStartup::staleDatabaseLocationGivesMessageA()
{
    PlatformRig rig;
    const QString folder = rig.dir.filePath("gone");
    rig.settings.write(kSolvenna, "Database", "Location", folder + "/Solvenna.mdb");
    rig.settings.write(kSolvenna, "Database", "Keep", "1");
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(!mod.LocateHostProduct());
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes.first().text,
             "Cannot Find the Solvenna.MDB Database in the folder registered on this machine:\r\n"
             "\r\n" + folder + "\r\n"
             "\r\n"
             "Since this location appears to be incorrect, you should exit now;\r\n"
             "Start up Solvenna, and locate the database on this machine before proceeding.");
    QCOMPARE(rig.dialogs.boxes.first().title, QStringLiteral("Solvenna.MDB Database Not Found"));
    QCOMPARE(rig.settings.read(kSolvenna, "Database", "Location"), QString());
    QCOMPARE(rig.settings.read(kSolvenna, "Database", "Keep"), QStringLiteral("1"));
    QCOMPARE(rig.settings.read(kSolvenna, "Initialization", "CDrive"), QString());

    // The next start finds no location at all.
    core::modZIDadoza next(rig.platform(), rig.appFolder());
    QVERIFY(!next.LocateHostProduct());
    QCOMPARE(rig.dialogs.boxes.last().text, kMessageB);
}

// The folder of the stored database file, plus a separator, becomes the data root and is also
// stored as CDrive for later starts.
void TestStartup::databaseFolderBecomesRoot()
{
    PlatformRig rig;
    const QString folder = rig.dir.filePath("data");
    rig.settings.write(kSolvenna, "Database", "Location", folder + "/Solvenna.mdb");
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(mod.LocateHostProduct());
    QCOMPARE(mod.gHostRoot, folder + "/");
    QCOMPARE(rig.settings.read(kSolvenna, "Initialization", "CDrive"), folder + "/");
    QVERIFY(rig.dialogs.boxes.isEmpty());
}

// A stored CDrive is used verbatim, even without its trailing separator, and Location is then
// ignored. The settings file stays byte-identical, proving nothing was written. With root
// "/tmp/x/data", folder names are appended directly, giving "/tmp/x/dataDIVizera/".
void TestStartup::cDriveIsTakenAsStored()
{
    PlatformRig rig;
    const QString root = rig.dataRoot().chopped(1);  // without its separator
    rig.settings.write(kSolvenna, "Initialization", "CDrive", root);
    rig.settings.write(kSolvenna, "Database", "Location", "/nowhere/Solvenna.mdb");
    const QByteArray before = PlatformRig::readBytes(rig.settings.filePath(kSolvenna));
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(mod.LocateHostProduct());
    QCOMPARE(mod.gHostRoot, root);
    QCOMPARE(PlatformRig::readBytes(rig.settings.filePath(kSolvenna)), before);
    mod.PrepareFolders();
    QCOMPARE(mod.gBorrowFolder, root + "DIVizera/");
    QVERIFY(QDir(root + "DIVizera").exists());
    QVERIFY(QDir(root + "ZUVudo").exists());
}

// With a drive C present, the root is always C:/. The stored value is rewritten to "C:/" unless it
// already reads c:/ in another case, which stays as it is.
void TestStartup::driveCIsWrittenToCDrive_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("empty") << "" << "C:/";
    QTest::newRow("another root") << "/srv/solvenna/" << "C:/";
    QTest::newRow("same in lower case") << "c:/" << "c:/";
}

void TestStartup::driveCIsWrittenToCDrive()
{
    QFETCH(QString, stored);
    QFETCH(QString, afterwards);
    PlatformRig rig;
    FailingFileSystem fs(rig.fs);
    fs.hasDriveC = true;
    if (!stored.isEmpty())
        rig.settings.write(kSolvenna, "Initialization", "CDrive", stored);
    core::Platform platform = rig.platform();
    // A copy of the rig's platform with only the file system swapped for the one that reports a
    // drive C.
    core::Platform withDriveC{fs, platform.settings, platform.protector, platform.registry,
                                 platform.dialogs};
    core::modZIDadoza mod(withDriveC, rig.appFolder());
    QVERIFY(mod.LocateHostProduct());
    QCOMPARE(mod.gHostRoot, QStringLiteral("C:/"));
    QCOMPARE(rig.settings.read(kSolvenna, "Initialization", "CDrive"), afterwards);
}

// An existing exchange folder and its file are left untouched; the missing one is created.
void TestStartup::foldersCreatedAndExistingLeft()
{
    PlatformRig rig;
    const QString root = rig.dataRoot();
    QVERIFY(QDir().mkdir(root + "ZUVudo"));
    PlatformRig::writeBytes(root + "ZUVudo/LendUpdt.txt", "kept\r\n");
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    mod.gHostRoot = root;
    mod.PrepareFolders();
    QCOMPARE(mod.gBorrowFolder, root + "DIVizera/");
    QCOMPARE(mod.gLoanFolder, root + "ZUVudo/");
    QVERIFY(QDir(root + "DIVizera").exists());
    QCOMPARE(PlatformRig::readBytes(root + "ZUVudo/LendUpdt.txt"), QByteArray("kept\r\n"));
}

// A missing data root makes PrepareFolders throw a FileError for the first folder it tries, with
// the system's reason. The root itself is not created, so the folders are made one level at a
// time.
void TestStartup::missingRootStopsFolders()
{
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    mod.gHostRoot = rig.dir.filePath("missing/");
    try {
        mod.PrepareFolders();
        QFAIL("no failure");
    } catch (const FileError& e) {
        QCOMPARE(e.path(), rig.dir.filePath("missing/DIVizera"));
        QCOMPARE(e.reason(), QStringLiteral("No such file or directory"));
    }
    QVERIFY(!QDir(rig.dir.filePath("missing")).exists());
}

// gHelpFile stays empty until the help page exists in the program folder. A later PrepareFolders
// call finds it, so the lookup is repeated on each call.
void TestStartup::helpFileFoundInProgramFolder()
{
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    mod.gHostRoot = rig.dataRoot();
    mod.PrepareFolders();
    QCOMPARE(mod.gHelpFile, QString());
    PlatformRig::writeBytes(rig.appFolder() + "/ZIDadoza-Help.html", "<html></html>");
    mod.PrepareFolders();
    QCOMPARE(mod.gHelpFile, rig.appFolder() + "/ZIDadoza-Help.html");
}

// With no list file, LoadPageList writes the defaults and succeeds in one call.
void TestStartup::pageListWrittenWithDefaults()
{
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(mod.LoadPageList());
    QCOMPARE(PlatformRig::readBytes(rig.appFolder() + "/CFTitles.Lst"), kDefaultList);
    QCOMPARE(pageList(mod), defaultPageList());
    QVERIFY(mod.gUrlLogin.startsWith(core::kDoclineProductionAddress));
}

// Each value keeps its trailing space, so lines are not trimmed. Lines past the eleventh are
// ignored, a missing final line end is accepted, and a lone CR ends a line. Ten lines followed by
// an empty one still make eleven, the last empty.
void TestStartup::pageListRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    QStringList eleven;
    QByteArray elevenLines;
    for (int k = 1; k <= 11; ++k) {
        eleven << QStringLiteral("Entry %1 ").arg(k);
        elevenLines += "Entry " + QByteArray::number(k) + " \r\n";
    }
    QTest::newRow("eleven lines") << elevenLines << eleven;
    QTest::newRow("no line end after the last") << elevenLines.chopped(2) << eleven;
    QTest::newRow("fourteen lines") << elevenLines + "x\r\ny\r\nz\r\n" << eleven;
    QByteArray crOnly = elevenLines;
    crOnly.replace("\r\n", "\r");
    QTest::newRow("lone CR line ends") << crOnly << eleven;
    QByteArray tenAndEmpty = elevenLines.left(elevenLines.indexOf("Entry 11")) + "\r\n";
    QStringList tenAndEmptyValues = eleven.mid(0, 10);
    tenAndEmptyValues << QString();
    QTest::newRow("ten lines and an empty one") << tenAndEmpty << tenAndEmptyValues;
}

void TestStartup::pageListRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    PlatformRig rig;
    const QString path = rig.appFolder() + "/CFTitles.Lst";
    PlatformRig::writeBytes(path, file);
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(mod.LoadPageList());
    QCOMPARE(pageList(mod), expected);
    // A list that reads correctly is never rewritten.
    QCOMPARE(PlatformRig::readBytes(path), file);
}

// Fewer than eleven lines, including none at all, makes the list unusable.
void TestStartup::shortPageListReplaced_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("ten lines") << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n");
    QTest::newRow("empty file") << QByteArray();
}

// The first call fails and deletes the short file, even a read-only one. The second call then
// writes and loads the defaults, so callers need a retry to recover.
void TestStartup::shortPageListReplaced()
{
    QFETCH(QByteArray, file);
    PlatformRig rig;
    const QString path = rig.appFolder() + "/CFTitles.Lst";
    PlatformRig::writeBytes(path, file);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));  // read-only goes too
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(!mod.LoadPageList());
    QVERIFY(!QFile::exists(path));
    QVERIFY(mod.LoadPageList());
    QCOMPARE(pageList(mod), defaultPageList());
    QCOMPARE(PlatformRig::readBytes(path), kDefaultList);
}

// ie5Plus is false only for a version below 5, and ie55Plus needs 5.5 or above. For example,
// "4.72" gives false, false and "5.00" gives true, false. "102.0…" passing shows the major part is
// taken as a number, not text. Registry error strings and an empty value count as 5 but not 5.5.
void TestStartup::versionFlags_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("ie5Plus");
    QTest::addColumn<bool>("ie55Plus");
    QTest::newRow("4.72") << "4.72.3110.0" << false << false;
    QTest::newRow("5.00") << "5.00.2920.0000" << true << false;
    QTest::newRow("5.50") << "5.50.4134.0600" << true << true;
    QTest::newRow("6.0") << "6.0.2900.2180" << true << true;
    QTest::newRow("7.0") << "7.0" << true << true;
    QTest::newRow("8.0") << "8.0.6001.18702" << true << true;
    QTest::newRow("9.11") << "9.11.9600.19596" << true << true;
    QTest::newRow("engine") << "102.0.5005.177" << true << true;
    QTest::newRow("key error") << "Error opening key." << true << false;
    QTest::newRow("value error") << "Error getting subkey value." << true << false;
    QTest::newRow("empty") << "" << true << false;
}

void TestStartup::versionFlags()
{
    QFETCH(QString, version);
    QFETCH(bool, ie5Plus);
    QFETCH(bool, ie55Plus);
    // The rig's constructor string becomes the Version value under the browser's registry key, as
    // registryStringLimits confirms by reading it back.
    PlatformRig rig(version);
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QCOMPARE(mod.CheckIEVersion(), ie5Plus);
    QCOMPARE(mod.gIE55Plus, ie55Plus);
}

void TestStartup::registryStringLimits()
{
    using Root = platform::Registry::Root;
    // A 255-character value is the longest that reads back whole.
    PlatformRig rig(QString(255, u'7'));
    const QString ie = QStringLiteral("Software\\Microsoft\\Internet Explorer");
    // The machine file is an INI-style registry image: a section per key, one value per line.
    PlatformRig::writeBytes(rig.machineFile(), "[HKEY_LOCAL_MACHINE\\Software\\Maker]\nLong="
                                                   + QByteArray(256, 'x') + "\nEmpty=\n");
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QCOMPARE(mod.ReadRegistryString(Root::LocalMachine, ie, "Version"), QString(255, u'7'));
    // One character more, 256, gives the same error text as a missing value. An empty value gives
    // an empty string, and an absent key gives "Error opening key.".
    QCOMPARE(mod.ReadRegistryString(Root::LocalMachine, "Software\\Maker", "Long"),
             QStringLiteral("Error getting subkey value."));
    QCOMPARE(mod.ReadRegistryString(Root::LocalMachine, "Software\\Maker", "Missing"),
             QStringLiteral("Error getting subkey value."));
    QCOMPARE(mod.ReadRegistryString(Root::LocalMachine, "Software\\Maker", "Empty"), QString());
    QCOMPARE(mod.ReadRegistryString(Root::LocalMachine, "Software\\Other", "Version"),
             QStringLiteral("Error opening key."));
}

// A session counts as missing only when none of the three variables is set.
void TestStartup::desktopSessionNeeded_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("missing");
    QTest::newRow("nothing") << "" << "" << "" << true;
    QTest::newRow("X11") << ":0" << "" << "" << false;
    QTest::newRow("Wayland") << "" << "wayland-0" << "" << false;
    QTest::newRow("platform chosen") << "" << "" << "offscreen" << false;
}

void TestStartup::desktopSessionNeeded()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, platform);
    QFETCH(bool, missing);
    // Starting from an empty environment with only HOME keeps the outside environment from
    // deciding the result.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
    const std::pair<const char*, QString> vars[] = {
        {"DISPLAY", display}, {"WAYLAND_DISPLAY", wayland}, {"QT_QPA_PLATFORM", platform}};
    for (const auto& [name, value] : vars)
        if (!value.isEmpty())
            env.insert(QLatin1String(name), value);
    // An empty result means a session was found.
    QCOMPARE(startup::MissingDesktopSession(env).isEmpty(), !missing);
}

void TestStartup::withoutDesktopTheProgramSaysSoAndEnds()
{
    const QString program =
        QFileInfo(QStringLiteral(ZID_STANDIN_BIN)).dir().filePath(QStringLiteral("ZIDadoza"));
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    // Only the three session variables are removed, so the program still gets a normal environment
    // otherwise.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Exit code 3, with the whole explanation on standard error and nothing on standard output.
    QCOMPARE(p.exitCode(), 3);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()),
             QStringLiteral("error: ZIDadoza needs a desktop session (neither DISPLAY nor "
                            "WAYLAND_DISPLAY is set); start it from a terminal of your "
                            "desktop.\n"));
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
}

void TestStartup::splashShowsVersion()
{
    startup::frmSplash splash;
    QCOMPARE(splash.windowTitle(), QStringLiteral("SV  Portal Program"));
    QCOMPARE(splash.lblWelcome->text(), QStringLiteral("SV Portal (DOCLINE Interface, DE4Doz)"));
    QCOMPARE(splash.lblVersion->text(), QStringLiteral("SV Portal Version 1.1.5"));
    QVERIFY(!splash.Picture1->pixmap().isNull());
}

void TestStartup::mainOpensPortalWhenComplete()
{
    PlatformRig rig;
    rig.settings.write(kSolvenna, "Initialization", "CDrive", rig.dataRoot());
    completeSettings(rig);
    // The working directory is moved away first, so the final check proves run changes it to the
    // program folder.
    QDir::setCurrent(rig.dir.path());
    RecordingWindows windows;
    startup::Main start(rig.platform(), rig.appFolder(), windows);
    // nullopt means the program stays running rather than ending with an exit code. The portal is
    // loaded while the splash is shown and shown once the splash is gone.
    QCOMPARE(start.run(), std::nullopt);
    QCOMPARE(windows.calls, QStringList({"loadPortal+splash", "showPortal"}));
    QCOMPARE(QDir::currentPath(), rig.appFolder());

    core::modZIDadoza& mod = start.module();
    QVERIFY(mod.gSettingsComplete);
    QVERIFY(mod.gIE5Plus);
    QVERIFY(mod.gIE55Plus);
    QCOMPARE(mod.gBorrowFolder, rig.dataRoot() + "DIVizera/");
    QCOMPARE(PlatformRig::readBytes(rig.appFolder() + "/CFTitles.Lst"), kDefaultList);
    QVERIFY(rig.dialogs.boxes.isEmpty());
}

// Without the NLM values the setup window is loaded under the splash, tagged "First Time", then
// shown.
void TestStartup::mainOpensFirstTimeSetup()
{
    PlatformRig rig;
    rig.settings.write(kSolvenna, "Initialization", "CDrive", rig.dataRoot());
    RecordingWindows windows;
    startup::Main start(rig.platform(), rig.appFolder(), windows);
    QCOMPARE(start.run(), std::nullopt);
    QCOMPARE(windows.calls, QStringList({"loadSetup+splash", "setSetupTag", "showSetup"}));
    QCOMPARE(windows.setupTagAtShow, QStringLiteral("First Time"));
    QVERIFY(!start.module().gSettingsComplete);
}

// Locating the host product comes first. When it fails, run returns kExitHostNotFound before any
// window, splash or page list is made.
void TestStartup::mainEndsWithoutHostProduct()
{
    PlatformRig rig;
    completeSettings(rig);
    RecordingWindows windows;
    startup::Main start(rig.platform(), rig.appFolder(), windows);
    QCOMPARE(start.run(), std::optional<int>(startup::kExitHostNotFound));
    QVERIFY(windows.calls.isEmpty());
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes.first().text, kMessageB);
    QVERIFY(!QFile::exists(rig.appFolder() + "/CFTitles.Lst"));
    QVERIFY(!start.splash());
}

void TestStartup::mainStopsOnStartupFailure_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("path");  // relative to the temporary folder
    QTest::addColumn<QString>("reason");
    // Each row breaks one step: a missing data root, a missing program folder so the list cannot
    // be written, or a settings store whose writes fail.
    QTest::newRow("exchange folder") << "folder" << "missing/DIVizera" << "No such file or directory";
    QTest::newRow("page-address list") << "list" << "noapp/CFTitles.Lst" << "No such file or directory";
    QTest::newRow("settings write") << "settings" << "config/Solvenna.ini" << "No space left on device";
}

void TestStartup::mainStopsOnStartupFailure()
{
    QFETCH(QString, failure);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    PlatformRig rig;
    // Used only in the "settings" row; the other rows run with the rig's own store.
    FailingSettingsStore failingStore(rig.configFolder(), "SendPatronNumberOnly");
    core::Platform platform = rig.platform();
    core::Platform withFailingStore{platform.fs, failingStore, platform.protector,
                                       platform.registry, platform.dialogs};
    completeSettings(rig);
    rig.settings.write(kSolvenna, "Initialization", "CDrive",
                       failure == "folder" ? rig.dir.filePath("missing/") : rig.dataRoot());
    const QString appFolder = failure == "list" ? rig.dir.filePath("noapp") : rig.appFolder();

    RecordingWindows windows;
    startup::Main start(failure == "settings" ? withFailingStore : platform, appFolder, windows);
    QCOMPARE(start.run(), std::optional<int>(startup::kExitStartupFailed));
    QVERIFY(windows.calls.isEmpty());
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    const Box& box = rig.dialogs.boxes.first();
    QCOMPARE(box.icon, platform::Dialogs::Icon::Critical);
    // The critical box must name the full failing path and the system reason.
    QVERIFY2(box.text.contains(rig.dir.filePath(path)), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
}

void TestStartup::mainNamesSettingsFileNotText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Explicit lengths are needed because the literals hold NUL bytes, which the plain const char*
    // constructor would stop at. Byte positions are counted from 1:
    // "[Initialization]\r\nCDrive=/srv/" is 16+2+7+5 = 30 bytes, so the first NUL is byte 31.
    QTest::newRow("Solvenna.ini saved as UTF-16")
        << "Solvenna.ini" << QByteArray("\xFF\xFE[\0N\0L\0M\0]\0\r\0\n\0", 16)
        << "The file is saved as UTF-16 text, which ZIDadoza cannot read; settings files are "
           "Windows-1252 (ANSI) or UTF-8 text.";
    QTest::newRow("Solvenna.ini damaged")
        << "Solvenna.ini" << QByteArray("[Initialization]\r\nCDrive=/srv/\0\0\0\x01\xFF", 35)
        << "The file is damaged: it holds a NUL byte, which no text holds, at byte 31.";
    QTest::newRow("ZIDadoza.ini damaged")
        << "ZIDadoza.ini" << QByteArray("\0\0\0\0", 4)
        << "The file is damaged: it holds a NUL byte, which no text holds, at byte 1.";
}

void TestStartup::mainNamesSettingsFileNotText()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    PlatformRig rig;
    // For the ZIDadoza.ini row the host settings must be valid and complete, so the failure comes
    // from ZIDadoza.ini and not from Solvenna.ini.
    if (file != QLatin1String("Solvenna.ini")) {
        completeSettings(rig);
        rig.settings.write(kSolvenna, "Initialization", "CDrive", rig.dataRoot());
    }
    const QString path = rig.configFolder() + u'/' + file;
    PlatformRig::writeBytes(path, bytes);
    RecordingWindows windows;
    startup::Main start(rig.platform(), rig.appFolder(), windows);
    QCOMPARE(start.run(), std::optional<int>(startup::kExitStartupFailed));
    QVERIFY(windows.calls.isEmpty());
    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes.first().title, QStringLiteral("ZIDadoza Cannot Start"));
    QCOMPARE(rig.dialogs.boxes.first().text,
             "A settings file cannot be read as text.  ZIDadoza has left it as it is.\r\n\r\n"
                 + path + "\r\n\r\n" + reason + "\r\n\r\nZIDadoza will now end.");
    // The unreadable file is left byte for byte, and start-up stops before writing the page list.
    QCOMPARE(PlatformRig::readBytes(path), bytes);
    QVERIFY(!QFile::exists(rig.appFolder() + "/CFTitles.Lst"));

    // Such a file reads as empty, and a write leaves it as it is.
    QCOMPARE(rig.settings.read(file.chopped(4), "Initialization", "CDrive", "none"),
             QStringLiteral("none"));
    // A write to the unreadable file throws instead of replacing it.
    QVERIFY_THROWS_EXCEPTION(FileError,
                             rig.settings.write(file.chopped(4), "NLM", "UserID", "LIB1"));
    QCOMPARE(PlatformRig::readBytes(path), bytes);
}

void TestStartup::loadSettingsPassesOverProgramFolderWrite()
{
    // The program folder is recorded for others only: a ZIDadoza.ini that cannot be written
    // (a folder in its place) does not make the settings incomplete.
    PlatformRig rig;
    completeSettings(rig);
    // A folder named ZIDadoza.ini makes writing that file impossible.
    QVERIFY(QDir().mkpath(rig.configFolder() + "/ZIDadoza.ini"));
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    // LoadSettings still succeeds and records the program folder in gAppPath.
    QVERIFY(mod.LoadSettings());
    QCOMPARE(mod.gAppPath, rig.appFolder());
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
