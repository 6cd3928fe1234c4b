// A save that fails part-way: every capture kind and both buttons leave their exchange file as it
// was before the save and say so in red; nothing is reported as saved.
#include "capture/SaveRequestPage.h"
#include "html/FixtureSite.h"
#include "support/CaptureRig.h"
#include "support/FailingFileSystem.h"

#include <QTest>

using namespace capture;

// Each case makes a write fail or drops a writer, then checks that the file keeps exactly its
// earlier bytes and that nothing new appears beside it.
class TestSaveFailures : public QObject {
    Q_OBJECT

private slots:
    void failedWriteLeavesFileAsItWas_data();
    void failedWriteLeavesFileAsItWas();
    void appendedFileTakenBack();
    void replacedFileKeptUntilClose();
};

namespace {

// Kinds of save that are not page captures.
constexpr int kSaveLocatorButton = -1;
// Negative values keep both buttons apart from the capture kinds, which the rows give as 1 to 9.
constexpr int kSaveCancelButton = -2;

// Bytes placed in the exchange file before a save; a failed save must leave exactly these.
const QByteArray kEarlier("earlier record\r\n");

}  // namespace

void TestSaveFailures::failedWriteLeavesFileAsItWas_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("source");  // a stand-in address, or a button's page text
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before");  // empty: the file is not there
    // The number of the write at which FailingFileSystem fails; 1 is the first write.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QString>("report");  // what the red line says
    QTest::addColumn<bool>("routed");     // the routed patrons still taken

    const QString full = "/docline/requests/status/statusFrame.cfm?DOCID=32345678";
    // %1 is filled with the file's path at the comparison. The reason text comes from the failing
    // writes.
    const QString fullFailed = "Could NOT Save to:  %1  No space left on device";
    // The row names fit a three-table record written as in threeTablesInOrderAndAppended: write 1
    // is the opening line end, 2 the first table, 3 and 4 line ends, 5 the second table, and 9 the
    // final line end.
    QTest::newRow("full request, its first line end") << 1 << full << "DIVizera/SVPBData.txt"
                                                      << kEarlier << 1 << fullFailed << false;
    QTest::newRow("full request, its second table") << 1 << full << "DIVizera/SVPBData.txt"
                                                    << kEarlier << 5 << fullFailed << false;
    QTest::newRow("full request, its last line end") << 1 << full << "DIVizera/SVPBData.txt"
                                                     << kEarlier << 9 << fullFailed << false;
    // The brief receipt replaces its file. routed is true because the routed patrons are still
    // taken although the write fails.
    QTest::newRow("brief receipt replacing a file")
        << 3 << "/docline/requests/borrow/createJournalTransaction.cfm"
        << "DIVizera/62345678.txt" << kEarlier << 1 << fullFailed << true;
    // Starting with no file, the failed brief receipt must leave no file behind.
    QTest::newRow("brief receipt, new file")
        << 3 << "/docline/requests/borrow/createJournalTransaction.cfm"
        << "DIVizera/62345678.txt" << QByteArray() << 1 << fullFailed << true;
    QTest::newRow("request receipt") << 4 << "/docline/requests/receipt/receiptFrame.cfm?Program=Doc"
                                     << "ZUVudo/SVPLData.txt" << kEarlier << 2 << fullFailed
                                     << false;
    QTest::newRow("lend update") << 5 << "/docline/requests/lend/updateRequests.cfm?lend_TYPE=ill"
                                 << "ZUVudo/LendUpdt.txt" << kEarlier << 1 << fullFailed << false;
    QTest::newRow("LDX receipt") << 6 << "/docline/requests/receipt/receiptFrame.cfm?Program=LD"
                                 << "DIVizera/SVPLDX.txt" << kEarlier << 3 << fullFailed << false;
    QTest::newRow("LDX update") << 7 << "/docline/requests/lend/updateRequests.cfm?lend_TYPE=ld"
                                << "DIVizera/LDXUpdt.txt" << kEarlier << 1 << fullFailed << false;
    QTest::newRow("cancel list, its line end")
        << 8 << "/docline/requests/status/statuscancel.cfm?ReqNum=92345680"
        << "DIVizera/Cancel.txt" << kEarlier << 2 << fullFailed << false;
    QTest::newRow("cancel table") << 8 << "/docline/requests/status/statuscancel.cfm?ReqNum=92345678"
                                  << "DIVizera/Cancel.txt" << kEarlier << 1 << fullFailed << false;
    // The transfer takes no page: the source is empty and the library comes from a queued dialog
    // input.
    QTest::newRow("LDX transfer") << 9 << QString() << "DIVizera/LDXTrfer.txt" << kEarlier << 1
                                  << fullFailed << false;

    // Button failures put an instruction line before the same "Could NOT Save" line, joined by
    // CRLF.
    const QString locatorFailed =
        "There was an error while trying to save this Page.  You may need to enter data for this "
        "request manually in Solvenna.\r\nCould NOT Save to:  %1  No space left on device";
    // Page text the ScriptedBrowser hands to the button. Here a BORROW display goes to SVPBData
    // and the brief page to the number's own file.
    QTest::newRow("Save Locator+, outgoing display")
        << kSaveLocatorButton << "*12345678* BORROW Journal\r\nTitle:\tDemo\r\n"
        << "DIVizera/SVPBData.txt" << kEarlier << 2 << locatorFailed << false;
    QTest::newRow("Save Locator+, brief request page")
        << kSaveLocatorButton << "DOCLINE Request - Brief\r\n62345678 Routed to OTHRLB\r\n"
        << "DIVizera/62345678.txt" << kEarlier << 1 << locatorFailed << false;
    // The Save Cancel failure names Cancel.txt in its own instruction line.
    QTest::newRow("Save Cancel, its line end")
        << kSaveCancelButton << "DOCLINE Requests Updated\r\n92345670 Canceled\r\n"
        << "DIVizera/Cancel.txt" << kEarlier << 2
        << "There was an error while trying to save this Page to Cancel.txt.  You may need to "
           "update this request manually to Not Filled.\r\nCould NOT Save to:  %1  No space "
           "left on device"
        << false;
}

void TestSaveFailures::failedWriteLeavesFileAsItWas()
{
    QFETCH(int, kind);
    QFETCH(QString, source);
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    QFETCH(int, failAt);
    QFETCH(QString, report);
    QFETCH(bool, routed);

    CaptureRig rig;
    const QString path = rig.mod.gHostRoot + file;
    // Only a non-empty before creates the file; empty rows start with no file at all.
    if (!before.isEmpty())
        PlatformRig::writeBytes(path, before);
    // Wraps the rig's file system so that writes through it are counted and write number failAt
    // fails.
    FailingFileSystem fs(rig.platform.fs);
    fs.failAt = failAt;
    // The rig's environment with only the file system swapped. The save meets the failing writer,
    // while the routed-patron hook stays the rig's, whose results routedTexts holds.
    CaptureEnv env{rig.mod, rig.ui, rig.platform.dialogs, fs, rig.env.addRoutedPatrons};
    // Preset so the comparison proves the red line replaced it.
    rig.ui.tips = QStringLiteral("guidance");

    // The buttons read page text through a browser and clipboard instead of a document.
    if (kind == kSaveLocatorButton || kind == kSaveCancelButton) {
        MemoryClipboard clipboard;
        ScriptedBrowser browser(clipboard);
        browser.pageText = source;
        if (kind == kSaveLocatorButton)
            SaveLocatorClicked(env, browser, clipboard);
        else
            SaveCancelClicked(env, browser, clipboard);
    } else if (kind == skLDXTransfer) {
        // The next input the dialogs return: OTHRLB.
        rig.platform.dialogs.queueInput(QStringLiteral("OTHRLB"));
        // No page. The options pass false for the status flag and "123" as the transfer number.
        SaveRequestPage(env, nullptr, kind, {false, QStringLiteral("123")});
    } else {
        // Built here because this class holds no site member.
        const html::FixtureSite site(QStringLiteral(ZID_STANDIN_PAGES),
                                     QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt"));
        SaveRequestPage(env, site.load(source), kind, {false, QString()});
    }

    // Guards against a row whose failAt exceeds the writes the save makes, which would pass
    // without any failure.
    QVERIFY2(fs.writes >= failAt, "the save never reached the failing write");
    // For a new file, both sides are empty.
    QCOMPARE(PlatformRig::readBytes(path), before);
    // No other file either: not a new one, not a piece of one.
    QCOMPARE(rig.exchangeFiles(), before.isEmpty() ? QStringList() : QStringList{file});
    QCOMPARE(rig.ui.tips, report.arg(path));
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    // Compares whether any routed patron text was taken.
    QCOMPARE(!rig.routedTexts.isEmpty(), routed);
}

void TestSaveFailures::appendedFileTakenBack()
{
    CaptureRig rig;
    const QString path = rig.borrowPath(QStringLiteral("SVPBData.txt"));
    PlatformRig::writeBytes(path, kEarlier);
    auto& fs = rig.platform.fs;
    // Append mode: lines go after the existing bytes.
    auto file = fs.openForWriting(path, platform::FileSystem::WriteMode::Append);
    file->writeLine(QStringLiteral("part of a record"));
    // discard takes back the partial line, so the file again reads exactly kEarlier.
    file->discard();
    QCOMPARE(PlatformRig::readBytes(path), kEarlier);
    file->discard();  // once closed, nothing more happens
    QCOMPARE(PlatformRig::readBytes(path), kEarlier);

    // A writer that is closed keeps its line. writeLine ends it with CRLF, as the expected bytes
    // show.
    auto kept = fs.openForWriting(path, platform::FileSystem::WriteMode::Append);
    kept->writeLine(QStringLiteral("whole record"));
    kept->close();
    QCOMPARE(PlatformRig::readBytes(path), kEarlier + "whole record\r\n");
}

void TestSaveFailures::replacedFileKeptUntilClose()
{
    CaptureRig rig;
    const QString path = rig.borrowPath(QStringLiteral("62345678.txt"));
    PlatformRig::writeBytes(path, kEarlier);
    // Owner read and write plus group read only, so the last check can see whether replacing
    // changed the permissions.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    auto& fs = rig.platform.fs;
    {
        auto file = fs.openForWriting(path, platform::FileSystem::WriteMode::Replace);
        file->write(QStringLiteral("new receipt"));
        // Before close, the file on disk still has its old bytes.
        QCOMPARE(PlatformRig::readBytes(path), kEarlier);
        file->discard();
    }
    QCOMPARE(PlatformRig::readBytes(path), kEarlier);
    // Only the original file exists; the discarded writer left nothing else in the folder.
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345678.txt")});
    {
        // A writer dropped without closing keeps nothing either.
        auto file = fs.openForWriting(path, platform::FileSystem::WriteMode::Replace);
        file->write(QStringLiteral("new receipt"));
    }
    // Destroying a writer without close acts as discard.
    QCOMPARE(PlatformRig::readBytes(path), kEarlier);
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345678.txt")});

    auto file = fs.openForWriting(path, platform::FileSystem::WriteMode::Replace);
    file->write(QStringLiteral("new receipt"));
    file->close();
    // close puts the new bytes in place; write adds no line end.
    QCOMPARE(PlatformRig::readBytes(path), QByteArray("new receipt"));
    QCOMPARE(rig.exchangeFiles(), QStringList{QStringLiteral("DIVizera/62345678.txt")});
    // The replaced file keeps its permissions.
    QCOMPARE(QFile::permissions(path) & (QFile::WriteGroup | QFile::ReadGroup | QFile::ReadOther),
             QFile::ReadGroup);
}

// Test entry point without a GUI.
QTEST_GUILESS_MAIN(TestSaveFailures)
#include "test_save_failures.moc"
