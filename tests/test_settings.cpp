// The settings store's INI files and the settings values: LoadSettings, the stored password and
// the NNA-date rule, with real files in a temporary configuration folder.
#include "support/PlatformRig.h"

#include <QtTest>

using platform::FileError;

namespace {

// Name of the host product's settings file, whose [NLM] section holds this program's values.
const QString kSolvenna = QStringLiteral("Solvenna");

// Writes one entry into the [NLM] section of the Solvenna file, which the write creates along with
// the section when they are missing.
void setNlm(PlatformRig& rig, const QString& key, const QString& value)
{
    rig.settings.write(kSolvenna, "NLM", key, value);
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void iniFileLivesInConfigFolder();
    void hostProductEntriesSurvive();
    void lookupIgnoresCaseAndKeepsValues();
    void readsCrLfFileAndKeepsItsStyle();
    void windows1252FileKeepsItsEncoding();
    void fileEncoding_data();
    void fileEncoding();
    void removeDeletesOnlyTheEntry();
    void lineBreakValueIsRefused();
    void writeChangesOnlyItsEntry_data();
    void writeChangesOnlyItsEntry();

    void loadSettingsComplete();
    void loadSettingsStopsAtFirstMissing_data();
    void loadSettingsStopsAtFirstMissing();
    void patronNumberOnly_data();
    void patronNumberOnly();
    void storedPassword_data();
    void storedPassword();
    void iniNeverHoldsPasswordInClear();

    void nnaDate_data();
    void nnaDate();
};

void TestSettings::iniFileLivesInConfigFolder()
{
    PlatformRig rig;
    // The first write creates the file, with LF line ends and the section header before the entry.
    rig.settings.write("ZIDadoza", "Initialization", "Location", "/opt/zid");
    QCOMPARE(rig.settings.filePath("ZIDadoza"), rig.configFolder() + "/ZIDadoza.ini");
    QCOMPARE(PlatformRig::readBytes(rig.configFolder() + "/ZIDadoza.ini"),
             QByteArray("[Initialization]\nLocation=/opt/zid\n"));
    // A missing file gives the default passed in, and a missing key in an existing file gives an
    // empty string.
    QCOMPARE(rig.settings.read("Missing", "A", "B", "def"), QStringLiteral("def"));
    QCOMPARE(rig.settings.read("ZIDadoza", "Initialization", "Other"), QString());
}

void TestSettings::hostProductEntriesSurvive()
{
    PlatformRig rig;
    const QString path = rig.settings.filePath(kSolvenna);
    // Another program's comment, sections and blank line are already in the file before this one
    // writes anything.
    PlatformRig::writeBytes(path, "; written by Solvenna\n"
                                  "[Database]\n"
                                  "Location=/srv/solvenna/Solvenna.mdb\n"
                                  "\n"
                                  "[Solvenna Options]\n"
                                  "Printer=Lab 2\n");
    setNlm(rig, "UserID", "LIB1");
    // A new key goes at the end of its existing section, before the blank line that closes it, not
    // at the end of the file.
    rig.settings.write(kSolvenna, "Database", "Backup", "/srv/backup");
    // Writing a key that is already there replaces its value in place, so UserID appears once,
    // with LIB2.
    setNlm(rig, "UserID", "LIB2");
    QCOMPARE(PlatformRig::readBytes(path), QByteArray("; written by Solvenna\n"
                                                      "[Database]\n"
                                                      "Location=/srv/solvenna/Solvenna.mdb\n"
                                                      "Backup=/srv/backup\n"
                                                      "\n"
                                                      "[Solvenna Options]\n"
                                                      "Printer=Lab 2\n"
                                                      "\n"
                                                      "[NLM]\n"
                                                      "UserID=LIB2\n"));
}

void TestSettings::lookupIgnoresCaseAndKeepsValues()
{
    PlatformRig rig;
    // A lone blank, a trailing backslash, '=' and ';', outer blanks and non-ASCII letters must all
    // read back unchanged, so values are not trimmed, quoted or cut at a comment sign.
    const QStringList values = {" ", "C:\\Solvenna\\", "a=b;c", "  padded  ", "\u00E9\u20AC"};
    for (const QString& value : values) {
        setNlm(rig, "DOCLINE_HTTP", value);
        // Section and key are looked up without regard to case.
        QCOMPARE(rig.settings.read(kSolvenna, "nlm", "docline_http"), value);
    }
    // A write in other case finds the existing entry and keeps its spelling, "[NLM]" and
    // "DOCLINE_HTTP", changing only the value.
    rig.settings.write(kSolvenna, "nlm", "DOCLINE_http", "x");
    QCOMPARE(PlatformRig::readBytes(rig.settings.filePath(kSolvenna)),
             QByteArray("[NLM]\nDOCLINE_HTTP=x\n"));
}

void TestSettings::readsCrLfFileAndKeepsItsStyle()
{
    PlatformRig rig;
    const QString path = rig.settings.filePath(kSolvenna);
    // In a file with CRLF line ends, reading strips the CR from the value.
    PlatformRig::writeBytes(path, "[Initialization]\r\nCDrive=/srv/solvenna/\r\n");
    QCOMPARE(rig.settings.read(kSolvenna, "Initialization", "CDrive"),
             QStringLiteral("/srv/solvenna/"));
    // The blank line and the new section are written with CRLF too, matching the file.
    setNlm(rig, "LIBID", "MDUABC");
    QCOMPARE(PlatformRig::readBytes(path),
             QByteArray("[Initialization]\r\nCDrive=/srv/solvenna/\r\n\r\n[NLM]\r\nLIBID=MDUABC\r\n"));
}

void TestSettings::windows1252FileKeepsItsEncoding()
{
    PlatformRig rig;
    const QString path = rig.settings.filePath(kSolvenna);
    // Byte 0xE9 followed by '/' is not valid UTF-8, so the file is read as Windows-1252 and the
    // byte gives U+00E9.
    PlatformRig::writeBytes(path, "[Database]\nLocation=/srv/jos\xE9/Solvenna.mdb\n");
    QCOMPARE(rig.settings.read(kSolvenna, "Database", "Location"),
             QStringLiteral("/srv/jos\u00E9/Solvenna.mdb"));
    // The new value is written in the file's own code page, so U+00E9 becomes the single byte 0xE9
    // again.
    setNlm(rig, "UserID", QStringLiteral("Ren\u00E9"));
    QCOMPARE(PlatformRig::readBytes(path),
             QByteArray("[Database]\nLocation=/srv/jos\xE9/Solvenna.mdb\n\n[NLM]\nUserID=Ren\xE9\n"));
    // A value the file's code page cannot hold is refused, and the file stays as it was.
    const QByteArray before = PlatformRig::readBytes(path);
    QVERIFY_THROWS_EXCEPTION(FileError, setNlm(rig, "UserID", QStringLiteral("\u0416")));
    QCOMPARE(PlatformRig::readBytes(path), before);
}

void TestSettings::fileEncoding_data()
{
    QTest::addColumn<QByteArray>("before");  // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // null: the entry is removed
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("readKey");  // a "section/key" that then reads as readValue
    QTest::addColumn<QString>("readValue");

    const QString mueller = QStringLiteral("M\u00FCller");
    // Solvenna's own Location holding the five bytes Windows-1252 leaves undefined.
    const QByteArray undefined("[Database]\r\nLocation=C:\\S\x81\x8D\x8F\x90\x9D\\S.mdb\r\n");
    // Each of the five bytes reads as the control character with the same number, U+0081 and so
    // on, and the write leaves them as they were.
    QTest::newRow("bytes the code page leaves undefined")
        << undefined << "NLM" << "SendPatronNumberOnly" << "False"
        << undefined + "\r\n[NLM]\r\nSendPatronNumberOnly=False\r\n" << "Database/Location"
        << QStringLiteral("C:\\S\u0081\u008D\u008F\u0090\u009D\\S.mdb");
    // A file of ASCII bytes alone is treated as Windows-1252, so ü is written as the one byte
    // 0xFC.
    QTest::newRow("ASCII file: Windows-1252")
        << QByteArray("[NLM]\nUserID=LIB1\n") << "NLM" << "UserID" << mueller
        << QByteArray("[NLM]\nUserID=M\xFCller\n") << "NLM/UserID" << mueller;
    // With no file before the write, the new file is Windows-1252 as well.
    QTest::newRow("new file: Windows-1252")
        << QByteArray() << "NLM" << "UserID" << mueller << QByteArray("[NLM]\nUserID=M\xFCller\n")
        << "NLM/UserID" << mueller;
    // A valid UTF-8 sequence, 0xC3 0xA9, marks the file as UTF-8, so the new ü goes out as 0xC3
    // 0xBC.
    QTest::newRow("UTF-8 file stays UTF-8")
        << QByteArray("[Database]\nLocation=/srv/jos\xC3\xA9/S.mdb\n") << "NLM" << "UserID"
        << mueller
        << QByteArray("[Database]\nLocation=/srv/jos\xC3\xA9/S.mdb\n\n[NLM]\nUserID=M\xC3\xBCller\n")
        << "Database/Location" << QStringLiteral("/srv/jos\u00E9/S.mdb");
    // A byte-order mark alone does not make the file UTF-8. The 0xE9 after it is not valid UTF-8,
    // so the new value is written as 0xE9 and the mark stays.
    QTest::newRow("byte-order mark before Windows-1252")
        << QByteArray("\xEF\xBB\xBF[Initialization]\r\nCDrive=/srv/jos\xE9/\r\n") << "Initialization"
        << "CDrive" << QStringLiteral("/srv/ren\u00E9/")
        << QByteArray("\xEF\xBB\xBF[Initialization]\r\nCDrive=/srv/ren\xE9/\r\n")
        << "Initialization/CDrive" << QStringLiteral("/srv/ren\u00E9/");
    // Once the only bytes that are not UTF-8 are gone, the rest still reads as Windows-1252.
    QTest::newRow("encoding kept when its only sign is removed")
        << QByteArray("[Database]\nLocation=/srv/jos\xE9/S.mdb\n[NLM]\nUserID=\xC3\xBC\n")
        << "Database" << "Location" << QString()
        << QByteArray("[Database]\n[NLM]\nUserID=\xC3\xBC\n") << "NLM/UserID"
        << QStringLiteral("\u00C3\u00BC");
}

void TestSettings::fileEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QFETCH(QString, readKey);
    QFETCH(QString, readValue);
    PlatformRig rig;
    const QString path = rig.settings.filePath(kSolvenna);
    // A null before leaves no file at all, which the new-file row needs.
    if (!before.isNull())
        PlatformRig::writeBytes(path, before);
    if (value.isNull())
        rig.settings.remove(kSolvenna, section, key);
    else
        rig.settings.write(kSolvenna, section, key, value);
    QCOMPARE(PlatformRig::readBytes(path), after);
    // readKey is split at '/' into section and key, so neither name may contain one.
    const QStringList read = readKey.split(u'/');
    QCOMPARE(rig.settings.read(kSolvenna, read.at(0), read.at(1)), readValue);
    // Reading the written entry back shows that the chosen encoding decodes what it just encoded.
    if (!value.isNull())
        QCOMPARE(rig.settings.read(kSolvenna, section, key), value);
}

void TestSettings::removeDeletesOnlyTheEntry()
{
    PlatformRig rig;
    rig.settings.write(kSolvenna, "Database", "Location", "/x/y.mdb");
    rig.settings.write(kSolvenna, "Database", "Other", "1");
    // Removal finds section and key without regard to case, as reading does.
    rig.settings.remove(kSolvenna, "DATABASE", "location");
    QCOMPARE(rig.settings.read(kSolvenna, "Database", "Location"), QString());
    QCOMPARE(rig.settings.read(kSolvenna, "Database", "Other"), QStringLiteral("1"));
    rig.settings.remove(kSolvenna, "Database", "Location");  // missing: nothing happens
    rig.settings.remove("NoSuchApp", "Database", "Location");
    // Removing from a product that has no file does not create one.
    QVERIFY(!QFile::exists(rig.settings.filePath("NoSuchApp")));
}

void TestSettings::lineBreakValueIsRefused()
{
    PlatformRig rig;
    setNlm(rig, "UserID", "LIB1");
    const QByteArray before = PlatformRig::readBytes(rig.settings.filePath(kSolvenna));
    // A value with a line break could add a new section to the file, so the write throws and
    // leaves the file byte for byte as it was.
    QVERIFY_THROWS_EXCEPTION(FileError, setNlm(rig, "UserID", "A\r\n[Database]"));
    QCOMPARE(PlatformRig::readBytes(rig.settings.filePath(kSolvenna)), before);
}

void TestSettings::writeChangesOnlyItsEntry_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");  // null: the entry is removed
    QTest::addColumn<QByteArray>("after");

    // Mixed line ends, a lone CR, a second byte-order mark, another program's entries.
    const QByteArray damaged("\xEF\xBB\xBF\xEF\xBB\xBF; Solvenna\r\n[Database]\nLocation=C:\\S.mdb\r"
                             "[NLM]\r\nUserID=LIB1\nLIBID=MDUABC\r\n\r\n[Other]\nX=1");
    // Lookup ignores case, and only the value bytes change, so the LF that ends this line stays
    // LF.
    QTest::newRow("value of an entry") << damaged << "nlm" << "userid" << "LIB2"
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; Solvenna\r\n[Database]\nLocation=C:\\S.mdb\r"
                      "[NLM]\r\nUserID=LIB2\nLIBID=MDUABC\r\n\r\n[Other]\nX=1");
    // The Location line ends with a lone CR, which counts as a line end. Backup is placed after
    // it, at the end of [Database], and is written with CRLF.
    QTest::newRow("new entry in a section")
        << damaged << "Database" << "Backup" << "/b"
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; Solvenna\r\n[Database]\nLocation=C:\\S.mdb\r"
                      "Backup=/b\r\n[NLM]\r\nUserID=LIB1\nLIBID=MDUABC\r\n\r\n[Other]\nX=1");
    // The last line "X=1" has no line end, so the write first ends it with CRLF, then adds a blank
    // line and the new section.
    QTest::newRow("new section after a last line without an end")
        << damaged << "Solvenna Options" << "Printer" << "Lab 2"
        << damaged + "\r\n\r\n[Solvenna Options]\r\nPrinter=Lab 2\r\n";
    // The LIBID line goes together with its CRLF, and the blank line after it stays.
    QTest::newRow("entry removed") << damaged << "NLM" << "LIBID" << QString()
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; Solvenna\r\n[Database]\nLocation=C:\\S.mdb\r"
                      "[NLM]\r\nUserID=LIB1\n\r\n[Other]\nX=1");
    // The key's own bytes stay as written: its case and the blanks around it.
    QTest::newRow("key written in its own way") << QByteArray("[nlm]\n  userID =LIB1 \n")
                                                << "NLM" << "UserID" << "LIB2"
                                                << QByteArray("[nlm]\n  userID =LIB2\n");
    // A line before any section header belongs to no section, so [NLM] gets its own UserID line
    // and the earlier one is kept unchanged.
    QTest::newRow("first line, after a second byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFUserID=LIB1\r\n[NLM]\r\n") << "NLM" << "UserID"
        << "LIB2"
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFUserID=LIB1\r\n[NLM]\r\nUserID=LIB2\r\n");
}

void TestSettings::writeChangesOnlyItsEntry()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    PlatformRig rig;
    const QString path = rig.settings.filePath(kSolvenna);
    PlatformRig::writeBytes(path, before);
    if (value.isNull())
        rig.settings.remove(kSolvenna, section, key);
    else
        rig.settings.write(kSolvenna, section, key, value);
    QCOMPARE(PlatformRig::readBytes(path), after);
    // A second write of the same entry changes its value alone again.
    if (!value.isNull()) {
        // The second write must find the entry as the first left it, even when the key keeps odd
        // case or blanks around it.
        rig.settings.write(kSolvenna, section, key, value + u'9');
        QCOMPARE(rig.settings.read(kSolvenna, section, key), value + u'9');
    }
}

void TestSettings::loadSettingsComplete()
{
    PlatformRig rig;
    setNlm(rig, "UserID", "LIB1");
    // The password is stored protected, and LoadSettings must undo that and give back the plain
    // text.
    setNlm(rig, "Password", rig.protector.protect("pw"));
    setNlm(rig, "LIBID", "MDUABC");
    setNlm(rig, "NNADays", "21");
    setNlm(rig, "DOCLINE_HTTP", "https://docline.example/");
    setNlm(rig, "DefaultRP", "MDUXYZ");
    // The flag is compared without regard to case, so "tRUE" counts as true.
    setNlm(rig, "SendPatronNumberOnly", "tRUE");
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(mod.LoadSettings());
    QCOMPARE(mod.gUserID, QStringLiteral("LIB1"));
    QCOMPARE(mod.gPassword, QStringLiteral("pw"));
    QCOMPARE(mod.gLIBID, QStringLiteral("MDUABC"));
    QCOMPARE(mod.gNNADays, QStringLiteral("21"));
    QCOMPARE(mod.gDoclineHTTP, QStringLiteral("https://docline.example/"));
    QCOMPARE(mod.gDefaultRP, QStringLiteral("MDUXYZ"));
    QVERIFY(mod.gSendPatronNumberOnly);
    QCOMPARE(mod.gAppPath, rig.appFolder());
    QCOMPARE(mod.gNNADate, QString());  // the rule runs when the main window loads
    // A successful load records the app folder in this program's own file under
    // Initialization/Location.
    QCOMPARE(rig.settings.read("ZIDadoza", "Initialization", "Location"), rig.appFolder());
}

void TestSettings::loadSettingsStopsAtFirstMissing_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("loaded");  // values read before the stop
    // Keys are read in the order UserID, Password, LIBID, NNADays, DOCLINE_HTTP, DefaultRP. The
    // values read before a missing required key are kept, and the rest stay empty: with LIBID
    // missing, NNADays is set in the file yet not loaded.
    QTest::newRow("UserID") << "UserID" << QStringList();
    QTest::newRow("LIBID") << "LIBID" << QStringList({"UserID", "Password"});
    QTest::newRow("DOCLINE_HTTP") << "DOCLINE_HTTP"
                                  << QStringList({"UserID", "Password", "LIBID", "NNADays"});
}

void TestSettings::loadSettingsStopsAtFirstMissing()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, loaded);
    PlatformRig rig;
    const QStringList keys = {"UserID", "Password", "LIBID", "NNADays", "DOCLINE_HTTP", "DefaultRP"};
    for (const QString& key : keys) {
        if (key != missing)
            setNlm(rig, key, "v-" + key);
    }
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(!mod.LoadSettings());
    const QString* values[] = {&mod.gUserID, &mod.gPassword, &mod.gLIBID,
                               &mod.gNNADays, &mod.gDoclineHTTP, &mod.gDefaultRP};
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(*values[i], loaded.contains(keys[i]) ? "v-" + keys[i] : QString());
    // After a failed load the later steps did not run: the flag stays false, no app path is set,
    // no SendPatronNumberOnly default is written and this program's file is not created.
    QVERIFY(!mod.gSendPatronNumberOnly);
    QCOMPARE(mod.gAppPath, QString());
    QCOMPARE(rig.settings.read(kSolvenna, "NLM", "SendPatronNumberOnly"), QString());
    QVERIFY(!QFile::exists(rig.settings.filePath("ZIDadoza")));
}

void TestSettings::patronNumberOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("afterwards");
    // Only "true" in any case sets the flag, so "yes" and "-1" do not, and a stored value is left
    // as it was.
    QTest::newRow("True") << "True" << true << "True";
    QTest::newRow("upper") << "TRUE" << true << "TRUE";
    QTest::newRow("False") << "False" << false << "False";
    QTest::newRow("yes") << "yes" << false << "yes";
    QTest::newRow("-1") << "-1" << false << "-1";
    // A missing entry reads as false, and LoadSettings writes "False" for it.
    QTest::newRow("missing") << "" << false << "False";
}

void TestSettings::patronNumberOnly()
{
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    QFETCH(QString, afterwards);
    PlatformRig rig;
    // Password, NNADays and DefaultRP are not set, yet LoadSettings succeeds, so none of those
    // three is required.
    setNlm(rig, "UserID", " ");  // a blank is a value
    setNlm(rig, "LIBID", "MDUABC");
    setNlm(rig, "DOCLINE_HTTP", "https://docline.example/");
    if (!stored.isEmpty())
        setNlm(rig, "SendPatronNumberOnly", stored);
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    QVERIFY(mod.LoadSettings());
    QCOMPARE(mod.gSendPatronNumberOnly, expected);
    QCOMPARE(rig.settings.read(kSolvenna, "NLM", "SendPatronNumberOnly"), afterwards);
}

void TestSettings::storedPassword_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("protected") << "protected" << "Pa55 w\u00F6rd";
    QTest::newRow("plain") << "plain" << "Pa55 w\u00F6rd";
    QTest::newRow("damaged") << "damaged" << "";
    QTest::newRow("empty") << "empty" << "";
}

void TestSettings::storedPassword()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    PlatformRig rig;
    const QString secret = QStringLiteral("Pa55 w\u00F6rd");
    QString stored;
    // The damaged value swaps the last four characters of a protected value for "AAAA".
    if (kind == "protected")
        stored = rig.protector.protect(secret);
    else if (kind == "plain")
        stored = secret;
    else if (kind == "damaged")
        stored = rig.protector.protect(secret).chopped(4) + "AAAA";
    setNlm(rig, "UserID", "LIB1");
    setNlm(rig, "Password", stored);
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    // The result is ignored: LIBID is missing, so the load stops, but only after UserID and
    // Password are read. A protected value is decoded, a plain one is kept as is, and a damaged or
    // empty one gives an empty password.
    mod.LoadSettings();
    QCOMPARE(mod.gPassword, expected);
}

void TestSettings::iniNeverHoldsPasswordInClear()
{
    PlatformRig rig;
    const QString secret = QStringLiteral("VerySecret42");
    setNlm(rig, "Password", rig.protector.protect(secret));
    const QByteArray ini = PlatformRig::readBytes(rig.settings.filePath(kSolvenna));
    // A protected value begins with "ZPW1:", and the file is new, so this entry is its first.
    QVERIFY(ini.startsWith("[NLM]\nPassword=ZPW1:"));
    QVERIFY(!ini.contains("VerySecret42"));
    // The key file the protector keeps must not hold the secret either.
    QVERIFY(!PlatformRig::readBytes(rig.protector.keyFilePath()).contains("VerySecret42"));
}

void TestSettings::nnaDate_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    const QDate aug18(2023, 8, 18);
    // The date is today plus the days, written MMddyyyy: 18 August 2023 plus 21 days is 8
    // September, "09082023".
    QTest::newRow("month end") << "21" << aug18 << "09082023";
    // 20 December 2023 plus 21 days crosses into the next year, giving 10 January 2024,
    // "01102024".
    QTest::newRow("year end") << "21" << QDate(2023, 12, 20) << "01102024";
    QTest::newRow("leap day") << "1" << QDate(2024, 2, 28) << "02292024";
    QTest::newRow("blanks around") << "  21  " << aug18 << "09082023";
    // A fraction is rounded, so 1.6 becomes 2 days: 20 August, "08202023".
    QTest::newRow("fraction rounds") << "1.6" << aug18 << "08202023";
    // Zero or negative days, empty text, letters, a number with a word after it, and a count so
    // large that the date would pass year 9999 all give an empty date.
    QTest::newRow("zero") << "0" << aug18 << "";
    QTest::newRow("negative") << "-5" << aug18 << "";
    QTest::newRow("empty") << "" << aug18 << "";
    QTest::newRow("letters") << "abc" << aug18 << "";
    QTest::newRow("number and word") << "21 days" << aug18 << "";
    QTest::newRow("past four-digit years") << "1e9" << aug18 << "";
}

void TestSettings::nnaDate()
{
    QFETCH(QString, days);
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    PlatformRig rig;
    core::modZIDadoza mod(rig.platform(), rig.appFolder());
    // "stale" must be replaced, which shows that a rejected count clears the old date and does not
    // leave it.
    mod.gNNADate = "stale";
    mod.gNNADays = days;
    mod.ComputeNNADate(today);
    QCOMPARE(mod.gNNADate, expected);
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
