// The platform layer: text rules, the file system, the registry view, password protection and
// the clipboard, on real files in temporary folders.
#include "platform/Text.h"
#include "platform/qt/QtClipboard.h"
#include "support/PlatformRig.h"

#include <QFile>
#include <QtTest>
#include <sys/stat.h>

using platform::FileError;
using platform::FileSystem;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void numeric_data();
    void numeric();
    void cp1252RoundTrip();
    void cp1252Unencodable_data();
    void cp1252Unencodable();
    void cp1252BestFit_data();
    void cp1252BestFit();
    void alphaNumeric_data();
    void alphaNumeric();

    void readsEveryLineEnd();
    void readPastEndFails();
    void writesCrLfAndAppends();
    void unencodableWriteLeavesFileUnchanged();
    void deletesReadOnlyFile();
    void failuresCarryPathAndReason();
    void createsLastLevelOnly();
    void parentFolder_data();
    void parentFolder();

    void registryAnswersEngineVersion();
    void registryReadsMachineFile();

    void passwordRoundTrips();
    void passwordPlainAndDamaged();
    void passwordOfAnotherKeyReadsEmpty();
    void keyFileIsPrivate();

    void clipboardText();
};

void TestPlatform::numeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow("digits") << "12345678" << true << 12345678.0;
    // Thirty nines make 10^30 − 1, which a double can hold only as 1e30, so that is the value
    // expected.
    QTest::newRow("long digits") << QString(30, u'9') << true << 1e30;
    // Blanks around the number are ignored, but a word after it or a second number makes the text
    // not numeric.
    QTest::newRow("blanks around") << "  21 " << true << 21.0;
    QTest::newRow("sign") << "-5" << true << -5.0;
    QTest::newRow("plus") << "+7" << true << 7.0;
    QTest::newRow("decimal") << "12.5" << true << 12.5;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    // A comma group separator is accepted, so "1,000" reads as 1000.
    QTest::newRow("group separator") << "1,000" << true << 1000.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("number and word") << "21 days" << false << 0.0;
    // inf and nan are refused, although both parse as doubles.
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("two numbers") << "1 2" << false << 0.0;
}

void TestPlatform::numeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    // isNumeric and toNumber must agree on every row, and toNumber holds a value only when the
    // text is numeric.
    QCOMPARE(platform::isNumeric(text), numeric);
    const auto number = platform::toNumber(text);
    QCOMPARE(number.has_value(), numeric);
    if (numeric)
        QCOMPARE(*number, value);
}

void TestPlatform::cp1252RoundTrip()
{
    // Every byte survives decode then encode, the five the code page leaves undefined included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Each byte decodes to exactly one character, so 256 bytes give 256 characters.
    const QString text = platform::decodeCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));  // €
    QCOMPARE(text.at(0x9F), QChar(0x0178));  // Ÿ
    QCOMPARE(text.at(0xFF), QChar(0x00FF));  // ÿ
    // The five undefined bytes decode to the C1 characters with the same numbers, which lets
    // encoding turn them back into the same bytes.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(text.at(undefined), QChar(undefined));
    QCOMPARE(platform::encodeCp1252(text).value(), all);
}

void TestPlatform::cp1252Unencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("cyrillic") << QStringLiteral("ab\u0416");
    QTest::newRow("snowman") << QStringLiteral("\u2603");
    // U+0080 has no byte, because byte 0x80 decodes to the euro sign, as the round trip shows.
    QTest::newRow("C1 control the code page gives to the euro") << QStringLiteral("\u0080");
    // The emoji takes two UTF-16 units, and neither of them has a byte.
    QTest::newRow("emoji") << QStringLiteral("x\U0001F600");
}

void TestPlatform::cp1252Unencodable()
{
    QFETCH(QString, text);
    QVERIFY(!platform::encodeCp1252(text).has_value());
}

void TestPlatform::cp1252BestFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // Text the code page holds, U+0081 included, comes back unchanged.
    QTest::newRow("held as it is") << QStringLiteral("M\u00FCller \u20AC\u0081") << "M\u00FCller \u20AC\u0081";
    // ř loses its caron and becomes r, while á, which the code page holds, stays.
    QTest::newRow("accent dropped") << QStringLiteral("Dvo\u0159\u00E1k, Jan [9]")
                                    << QStringLiteral("Dvor\u00E1k, Jan [9]");
    // ễ carries two marks; the result ê keeps the circumflex, which the code page has.
    QTest::newRow("one of two accents kept") << QStringLiteral("Nguy\u1EC5n")
                                             << QStringLiteral("Nguy\u00EAn");
    QTest::newRow("letter with a stroke") << QStringLiteral("\u0141\u00F3d\u017A")
                                          << QStringLiteral("L\u00F3dz");
    // The ligature becomes the two letters f and i, so the result can be longer than the input;
    // the full-width A becomes a plain A.
    QTest::newRow("ligature and full-width letter") << QStringLiteral("\uFB01\uFF21") << "fiA";
    // A character with no nearer form becomes '?', and the emoji, though two UTF-16 units, gives a
    // single '?'.
    QTest::newRow("no nearer character") << QStringLiteral("\u0416x\U0001F600") << "?x?";
}

void TestPlatform::cp1252BestFit()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(platform::bestFitCp1252(text), stored);
    // Every best-fit result must then encode without failure.
    QVERIFY(platform::encodeCp1252(stored).has_value());
}

void TestPlatform::alphaNumeric_data()
{
    QTest::addColumn<QString>("ch");
    QTest::addColumn<bool>("expected");
    QTest::newRow("a") << "a" << true;
    QTest::newRow("Z") << "Z" << true;
    QTest::newRow("7") << "7" << true;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("colon") << ":" << false;
    QTest::newRow("S caron") << QStringLiteral("\u0160") << true;
    QTest::newRow("oe") << QStringLiteral("\u0153") << true;
    QTest::newRow("f hook") << QStringLiteral("\u0192") << true;
    QTest::newRow("e acute") << QStringLiteral("\u00E9") << true;
    QTest::newRow("ordinal a") << QStringLiteral("\u00AA") << true;
    QTest::newRow("micro") << QStringLiteral("\u00B5") << true;
    // ª, µ and ² count as alphanumeric; ×, the euro sign and the no-break space do not.
    QTest::newRow("superscript two") << QStringLiteral("\u00B2") << true;
    QTest::newRow("times") << QStringLiteral("\u00D7") << false;
    QTest::newRow("euro") << QStringLiteral("\u20AC") << false;
    QTest::newRow("nbsp") << QStringLiteral("\u00A0") << false;
    // A letter the code page cannot hold counts as not alphanumeric.
    QTest::newRow("cyrillic letter") << QStringLiteral("\u0416") << false;
}

void TestPlatform::alphaNumeric()
{
    QFETCH(QString, ch);
    QFETCH(bool, expected);
    QCOMPARE(platform::isCharAlphaNumeric(ch.at(0)), expected);
}

void TestPlatform::readsEveryLineEnd()
{
    PlatformRig rig;
    const QString path = rig.dir.filePath("lines.txt");
    // One file mixes CR LF, a lone CR, a lone LF, a blank line and a last line with no end, all in
    // code page bytes.
    PlatformRig::writeBytes(path, "one\r\ntwo\rthree\nfour\r\n\r\n\xE9t\xE9");
    const auto reader = rig.fs.openForReading(path);
    QStringList lines;
    while (!reader->atEnd())
        lines << reader->readLine();
    reader->close();
    // Each kind of line end closes one line, with CR LF counting once, so "four\r\n\r\n" gives
    // "four" and one empty line; 0xE9 decodes to é.
    QCOMPARE(lines, QStringList({"one", "two", "three", "four", "", QStringLiteral("\u00E9t\u00E9")}));
}

void TestPlatform::readPastEndFails()
{
    PlatformRig rig;
    const QString path = rig.dir.filePath("one.txt");
    PlatformRig::writeBytes(path, "only\r\n");
    const auto reader = rig.fs.openForReading(path);
    QCOMPARE(reader->readLine(), QStringLiteral("only"));
    QVERIFY(reader->atEnd());
    // Reading at the end throws FileError rather than returning an empty line.
    QVERIFY_THROWS_EXCEPTION(FileError, reader->readLine());
}

void TestPlatform::writesCrLfAndAppends()
{
    PlatformRig rig;
    const QString path = rig.dir.filePath("out.txt");
    auto writer = rig.fs.openForWriting(path, FileSystem::WriteMode::Replace);
    // writeLine encodes in the code page and adds CR LF: é becomes byte 0xE9 and € becomes 0x80.
    writer->writeLine(QStringLiteral("caf\u00E9 \u20AC"));
    // write adds no line end, and writeLineEnd adds a CR LF on its own.
    writer->write("x");
    writer->writeLineEnd();
    writer->close();
    // Append keeps the earlier bytes.
    writer = rig.fs.openForWriting(path, FileSystem::WriteMode::Append);
    writer->writeLine("more");
    writer->close();
    QCOMPARE(PlatformRig::readBytes(path), QByteArray("caf\xE9 \x80\r\nx\r\nmore\r\n"));
    // Replace empties the file even when nothing is written.
    writer = rig.fs.openForWriting(path, FileSystem::WriteMode::Replace);
    writer->close();
    QCOMPARE(PlatformRig::readBytes(path), QByteArray());
}

void TestPlatform::unencodableWriteLeavesFileUnchanged()
{
    PlatformRig rig;
    const QString path = rig.dir.filePath("exchange.txt");
    PlatformRig::writeBytes(path, "before\r\n");
    const auto writer = rig.fs.openForWriting(path, FileSystem::WriteMode::Append);
    writer->write("ok ");
    try {
        // The line fails as a whole: none of its text reaches the file, while "ok ", written
        // before it, stays.
        writer->writeLine(QStringLiteral("Smith \u042Fkov"));
        QFAIL("the write did not fail");
    } catch (const FileError& e) {
        QCOMPARE(e.path(), path);
        // The reason names the character that cannot be stored by its code point.
        QCOMPARE(e.reason(), QStringLiteral("The text holds a character (U+042F) that "
                                            "Windows-1252 cannot store."));
    }
    writer->close();
    QCOMPARE(PlatformRig::readBytes(path), QByteArray("before\r\nok "));
}

void TestPlatform::deletesReadOnlyFile()
{
    PlatformRig rig;
    const QString path = rig.dir.filePath("ro.txt");
    PlatformRig::writeBytes(path, "x");
    // Only the owner's read bit is left, and deleteFile still removes the file.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    QVERIFY(rig.fs.fileExists(path));
    rig.fs.deleteFile(path);
    QVERIFY(!rig.fs.fileExists(path));
    QVERIFY(!QFile::exists(path));
}

void TestPlatform::failuresCarryPathAndReason()
{
    PlatformRig rig;
    // The folder "nowhere" does not exist, so each call fails on this same path.
    const QString missing = rig.dir.filePath("nowhere/file.txt");
    // Runs the call, requires a FileError, and checks three things: it carries the missing path,
    // the system's message for a missing entry is its reason, and what() gives the same text.
    const auto expectReason = [&](auto&& call) {
        try {
            call();
            QFAIL("no failure");
        } catch (const FileError& e) {
            QCOMPARE(e.path(), missing);
            QCOMPARE(e.reason(), QStringLiteral("No such file or directory"));
            QCOMPARE(QString::fromStdString(e.what()), e.reason());
        }
    };
    // Opening for reading, opening for appending and deleting each report the failure by throwing.
    expectReason([&] { rig.fs.openForReading(missing); });
    expectReason([&] { rig.fs.openForWriting(missing, FileSystem::WriteMode::Append); });
    expectReason([&] { rig.fs.deleteFile(missing); });
    // The existence checks answer false instead of throwing.
    QVERIFY(!rig.fs.fileExists(missing));
    QVERIFY(!rig.fs.folderExists(rig.dir.filePath("nowhere")));
    // This file system does not report "C:" as a drive.
    QVERIFY(!rig.fs.driveExists("C:"));
}

void TestPlatform::createsLastLevelOnly()
{
    PlatformRig rig;
    const QString folder = rig.dir.filePath("new");
    rig.fs.createFolder(folder);
    QVERIFY(rig.fs.folderExists(folder));
    QVERIFY(!rig.fs.fileExists(folder));
    // createFolder makes only the last level: with "a" missing, "a/b" fails and "a" is not
    // created.
    QVERIFY_THROWS_EXCEPTION(FileError, rig.fs.createFolder(rig.dir.filePath("a/b")));
    QVERIFY(!rig.fs.folderExists(rig.dir.filePath("a")));
}

void TestPlatform::parentFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("file") << "/srv/solvenna/Solvenna.mdb" << "/srv/solvenna";
    // A trailing separator is dropped first, so the parent of "/srv/solvenna/" is "/srv".
    QTest::newRow("trailing separator") << "/srv/solvenna/" << "/srv";
    // A top-level file's parent is "/", and a bare name has an empty parent.
    QTest::newRow("top level") << "/Solvenna.mdb" << "/";
    QTest::newRow("bare name") << "Solvenna.mdb" << "";
    QTest::newRow("relative") << "data/Solvenna.mdb" << "data";
}

void TestPlatform::parentFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(platform::PosixFileSystem().parentFolder(path), parent);
}

void TestPlatform::registryAnswersEngineVersion()
{
    // The rig's argument is the version that the registry view reports for the engine key.
    PlatformRig rig("102.0.5005.177");
    const auto v = rig.registry.readString(platform::Registry::Root::LocalMachine,
                                           "software\\microsoft\\internet explorer", "Version");
    QVERIFY(v.keyOpened);
    QVERIFY(v.valueRead);
    // String values come back with their terminating NUL counted: 14 characters plus one NUL give
    // 15 bytes.
    QCOMPARE(v.bytes, QByteArray("102.0.5005.177\0", 15));
    QVERIFY(!platform::EngineRegistry::embeddedEngineVersion().isEmpty());
}

void TestPlatform::registryReadsMachineFile()
{
    PlatformRig rig;
    // The machine file holds a section named by the full machine key, followed by name=value
    // lines.
    PlatformRig::writeBytes(rig.machineFile(),
                            "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Tool]\nPath=C:\\Tool\\\nEmpty=\n");
    using Root = platform::Registry::Root;
    auto v = rig.registry.readString(Root::LocalMachine, "Software\\Maker\\Tool", "Path");
    QVERIFY(v.keyOpened && v.valueRead);
    // "C:\Tool\" is 8 characters plus a NUL, giving 9 bytes, and the trailing backslash is kept.
    QCOMPARE(v.bytes, QByteArray("C:\\Tool\\\0", 9));
    v = rig.registry.readString(Root::LocalMachine, "Software\\Maker\\Tool", "Empty");
    // An empty value reads as just the NUL.
    QCOMPARE(v.bytes, QByteArray(1, '\0'));
    v = rig.registry.readString(Root::LocalMachine, "Software\\Maker\\Tool", "Missing");
    // A missing value still opens the key; only valueRead is false.
    QVERIFY(v.keyOpened && !v.valueRead);
    v = rig.registry.readString(Root::CurrentUser, "Software\\Maker\\Tool", "Path");
    // Keys from the machine file are not seen under the current-user root.
    QVERIFY(!v.keyOpened);
}

void TestPlatform::passwordRoundTrips()
{
    PlatformRig rig;
    // The secret holds non-ASCII characters, an equals sign, a backslash and a blank, and all must
    // survive.
    const QString secret = QStringLiteral("s3cr\u00E9t=\\ \u20AC");
    const QString stored = rig.protector.protect(secret);
    // The stored form carries the "ZPW1:" prefix and not the plain text.
    QVERIFY(stored.startsWith("ZPW1:"));
    QVERIFY(!stored.contains("s3cr"));
    QVERIFY(stored != rig.protector.protect(secret));  // a fresh nonce every time
    QCOMPARE(rig.protector.unprotect(stored), secret);
    // An empty secret round-trips to an empty string.
    QCOMPARE(rig.protector.unprotect(rig.protector.protect(QString())), QString());
}

void TestPlatform::passwordPlainAndDamaged()
{
    PlatformRig rig;
    // A value without the prefix is returned unchanged, so plain values still read.
    QCOMPARE(rig.protector.unprotect("plainOld1"), QStringLiteral("plainOld1"));
    QCOMPARE(rig.protector.unprotect(""), QString());
    // Without a key file a protected value cannot be read, and reading creates no key.
    QCOMPARE(rig.protector.unprotect("ZPW1:AAAA"), QString());
    QVERIFY(!QFile::exists(rig.protector.keyFilePath()));

    QString stored = rig.protector.protect("secret");
    const qsizetype mid = stored.size() / 2;
    // The middle character always changes ('A' becomes 'B', anything else becomes 'A'), and the
    // damaged value reads as empty rather than as wrong text.
    stored[mid] = stored.at(mid) == u'A' ? u'B' : u'A';
    QCOMPARE(rig.protector.unprotect(stored), QString());
    // Text after the prefix that is not base64, or no text at all, also reads as empty.
    QCOMPARE(rig.protector.unprotect("ZPW1:not base64!"), QString());
    QCOMPARE(rig.protector.unprotect("ZPW1:"), QString());
}

void TestPlatform::passwordOfAnotherKeyReadsEmpty()
{
    // Each rig has its own folders and so its own key, so a value protected with one key reads as
    // empty with the other.
    PlatformRig mine;
    PlatformRig theirs;
    QCOMPARE(mine.protector.unprotect(theirs.protector.protect("secret")), QString());
}

void TestPlatform::keyFileIsPrivate()
{
    PlatformRig rig;
    // The key file does not exist until the first protect call.
    QVERIFY(!QFile::exists(rig.protector.keyFilePath()));
    rig.protector.protect("secret");
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(rig.protector.keyFilePath()).constData(), &st), 0);
    // Only the owner may read and write it: permission bits 0600.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // It lies in the rig's configuration folder, under a fixed name.
    QCOMPARE(rig.protector.keyFilePath(), rig.configFolder() + "/ZIDadoza.key");

    // A damaged key file is reported, not replaced.
    PlatformRig::writeBytes(rig.protector.keyFilePath(), "short");
    // protect fails with FileError instead of using or rewriting the five-byte file.
    QVERIFY_THROWS_EXCEPTION(FileError, rig.protector.protect("secret"));
    QCOMPARE(PlatformRig::readBytes(rig.protector.keyFilePath()), QByteArray("short"));
}

void TestPlatform::clipboardText()
{
    platform::QtClipboard clipboard;
    clipboard.setText("Request 12345678");
    QVERIFY(clipboard.hasText());
    QCOMPARE(clipboard.text(), QStringLiteral("Request 12345678"));
    // Copied page text comes with bare LF; it is read with CR LF, whatever it had.
    clipboard.setText("\nRequest 12345678\r\nStatus\tRouted\n\nend\n");
    // The leading LF and the double LF each become CR LF, while the CR LF after the request number
    // stays single.
    QCOMPARE(clipboard.text(),
             QStringLiteral("\r\nRequest 12345678\r\nStatus\tRouted\r\n\r\nend\r\n"));
    // After clear the clipboard holds no text.
    clipboard.clear();
    QVERIFY(!clipboard.hasText());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
