// The record of saves: where it lies, its lines for saves, failed saves, refusals and failures
// passed over, and its bounded size.
#include "capture/ExchangeFiles.h"
#include "capture/SaveRequestPage.h"
#include "platform/SaveRecord.h"
#include "core/Steps.h"
#include "html/FixtureSite.h"
#include "support/CaptureRig.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using platform::SaveRecord;

namespace {

// The record is pointed two folders below the temporary folder, and no test makes those folders,
// so a save that writes the record has to create them itself.
QString recordPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("state/ZIDadoza/saves.log"));
}

// The record's lines without their time, each checked to begin with one.
QStringList lines(const QString& path)
{
    // A stamp is the date, the time to the second and two blanks, such as "2026-12-16 09:05:07  ":
    // 21 characters, which mid() then cuts off.
    static const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "));
    QStringList out;
    const QString text = QString::fromUtf8(PlatformRig::readBytes(path));
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = time.match(line);
        // One bad line replaces the whole result with a single entry naming it, so the caller's
        // comparison fails and prints that line.
        if (!m.hasMatch())
            return {QStringLiteral("line without its time: ") + line};
        out.append(line.mid(m.capturedLength()));
    }
    return out;
}

// A step that catches a failure writes a "passed over" line; dropping those leaves only the lines
// the save itself wrote.
QStringList withoutPassedOver(const QStringList& all)
{
    QStringList out;
    for (const QString& line : all) {
        if (!line.startsWith(QLatin1String("passed over")))
            out.append(line);
    }
    return out;
}

// The browser is built from the clipboard, so the clipboard must stay declared first, because
// members are constructed in declaration order.
struct Button {
    explicit Button(const QString& text) { browser.pageText = text; }
    MemoryClipboard clipboard;
    ScriptedBrowser browser{clipboard};
};

}  // namespace

// init runs before each test function and cleanup after it, so every test writes into its own new
// record file.
class TestSaveRecord : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placeInTheStateFolder_data();
    void placeInTheStateFolder();
    void lineHasTheTimeAndOneLine();
    void offWithoutAFile();
    void keptToItsLimit();
    void capturesAndButtons_data();
    void capturesAndButtons();
    void refusalAsTheCapturesRecordIt();
    void failurePassedOverByAStep_data();
    void failurePassedOverByAStep();

private:
    // Held by pointer so that init can make a new, empty temporary folder for each test and
    // cleanup can delete it.
    std::unique_ptr<QTemporaryDir> m_dir;
    html::FixtureSite m_site{QStringLiteral(ZID_STANDIN_PAGES),
                             QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt")};
};

void TestSaveRecord::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    SaveRecord::setFile(recordPath(*m_dir));
}

void TestSaveRecord::cleanup()
{
    // The record is turned off before the folder is removed, so later writes do not aim at a
    // deleted path.
    SaveRecord::setFile(QString());
    m_dir.reset();
}

void TestSaveRecord::placeInTheStateFolder_data()
{
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("expected");
    // An absolute XDG_STATE_HOME is used as it stands. An unset or relative one falls back to HOME
    // plus ".local/state", and the app name and "saves.log" follow either way.
    QTest::newRow("XDG_STATE_HOME") << QByteArray("/srv/u/state") << "/srv/u/state/ZIDadoza/saves.log";
    QTest::newRow("unset") << QByteArray() << "/home/clerk/.local/state/ZIDadoza/saves.log";
    QTest::newRow("relative, not to be used") << QByteArray("state") << "/home/clerk/.local/state/ZIDadoza/saves.log";
}

void TestSaveRecord::placeInTheStateFolder()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, expected);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("HOME", "/home/clerk");
    if (stateHome.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);
    // The environment is put back before QCOMPARE, because a failed QCOMPARE returns at once and
    // would leave HOME and XDG_STATE_HOME changed for later tests.
    const QString path = SaveRecord::defaultPath(QStringLiteral("ZIDadoza"));
    qputenv("HOME", oldHome);
    if (oldState.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", oldState);
    QCOMPARE(path, expected);
}

void TestSaveRecord::lineHasTheTimeAndOneLine()
{
    // Each line end, CRLF or a lone LF, becomes a single blank, so the call adds just one line to
    // the record.
    SaveRecord::line(QStringLiteral("first\r\nsecond\nthird"),
                     QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
    QCOMPARE(PlatformRig::readBytes(recordPath(*m_dir)),
             QByteArray("2026-12-16 09:05:07  first second third\n"));
}

void TestSaveRecord::offWithoutAFile()
{
    // With an empty path the record is off, and a save reported now leaves no file at all.
    SaveRecord::setFile(QString());
    platform::recordSaved(QStringLiteral("/data/DIVizera/SVPBData.txt"), QStringLiteral("1"));
    QVERIFY(!QFile::exists(recordPath(*m_dir)));
}

void TestSaveRecord::keptToItsLimit()
{
    // Lines of 28 bytes, a limit of 100: three lines fit, the fourth moves them aside.
    SaveRecord::setFile(recordPath(*m_dir), 100);
    const QDateTime when(QDate(2026, 12, 16), QTime(9, 5, 7));
    for (int i = 1; i <= 7; ++i)
        SaveRecord::line(QStringLiteral("line %1").arg(i), when);
    QCOMPARE(PlatformRig::readBytes(recordPath(*m_dir)),
             QByteArray("2026-12-16 09:05:07  line 7\n"));
    QCOMPARE(PlatformRig::readBytes(recordPath(*m_dir) + ".1"),
             QByteArray("2026-12-16 09:05:07  line 4\n"
                        "2026-12-16 09:05:07  line 5\n"
                        "2026-12-16 09:05:07  line 6\n"));
    // The oldest lines are dropped instead of being moved on to a second older file.
    QVERIFY(!QFile::exists(recordPath(*m_dir) + ".2"));
}

void TestSaveRecord::capturesAndButtons_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("folderGone");
    QTest::addColumn<QString>("expected");  // <root>: the data root
    QTest::newRow("capture saved") << "capture" << false
        << "saved        request 12345678  <root>DIVizera/SVPBData.txt";
    QTest::newRow("capture failed") << "capture" << true
        << "NOT SAVED    request 12345678  <root>DIVizera/SVPBData.txt  No such file or directory";
    QTest::newRow("button saved") << "button" << false
        << "saved        request 62345678  <root>DIVizera/62345678.txt";
    QTest::newRow("button failed") << "button" << true
        << "NOT SAVED    request 62345678  <root>DIVizera/62345678.txt  No such file or directory";
    QTest::newRow("button refused by the browser") << "browser refuses" << false
        << "NOT SAVED    manual save: command refused";
    QTest::newRow("capture refused") << "refused" << false
        << "refused      Full request page: access to the document is denied at the NLM server.";
    QTest::newRow("cancel saved") << "cancel" << false
        << "saved        request 12345678  <root>DIVizera/Cancel.txt";
}

void TestSaveRecord::capturesAndButtons()
{
    QFETCH(QString, what);
    QFETCH(bool, folderGone);
    QFETCH(QString, expected);
    CaptureRig rig;
    if (folderGone)
        QVERIFY(QDir(rig.mod.gBorrowFolder).removeRecursively());
    if (what == QLatin1String("capture")) {
        // The working page holds the request number between asterisks, and the record shows it
        // without them.
        const auto working = pages::tablesPage({{{QStringLiteral("*12345678*")}}});
        rig.save(pages::frameset({pages::mainWithSub(working)}), capture::skFullRequest);
    } else if (what == QLatin1String("refused")) {
        rig.save(m_site.load(QStringLiteral("/docline/requests/status/status.cfm?Type=locator")),
                 capture::skFullRequest);
    } else if (what == QLatin1String("cancel")) {
        const auto working = pages::tablesPage(
            {{{QStringLiteral("Request Number"), QStringLiteral("Action")},
              {QStringLiteral("12345678"), QStringLiteral("Canceled")}}});
        rig.save(pages::frameset({pages::mainWithSub(working)}), capture::skCancel);
    } else {
        // The request number is found in the page text across CRLF line ends, and the saved file
        // is named after it.
        Button b(QStringLiteral("DOCLINE Request - Journal\r\n62345678 routed\r\nend"));
        // With refuse set, the browser turns the command down, so nothing is saved and the line
        // carries no request or path.
        b.browser.refuse = what == QLatin1String("browser refuses");
        capture::SaveLocatorClicked(rig.env, b.browser, b.clipboard);
    }
    // The data root differs from rig to rig, so it is filled in here and not written into the
    // rows.
    expected.replace(QStringLiteral("<root>"), rig.mod.gHostRoot);
    QCOMPARE(withoutPassedOver(lines(recordPath(*m_dir))), QStringList{expected});
}

void TestSaveRecord::refusalAsTheCapturesRecordIt()
{
    CaptureRig rig;
    // The recorded refusal keeps the scheme, host and port of the page's address but drops its
    // path.
    capture::ReportNotDocline(rig.ui, QStringLiteral("https://ads.example.org:8443/receipt.cfm"));
    // Compared without dropping passed-over lines, so this refusal must be the record's only line.
    QCOMPARE(lines(recordPath(*m_dir)),
             QStringList{QStringLiteral("refused      Nothing Saved: This Page Comes From "
                                        "https://ads.example.org:8443, Not From DOCLINE.")});
}

void TestSaveRecord::failurePassedOverByAStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("document") << 0 << "error 91, no element at index 3";
    QTest::newRow("refused frame") << 1 << "error 0x80070005, frame name cannot be read";
    QTest::newRow("file") << 2 << "error 75, /data/DIVizera/SVPBData.txt: Permission denied";
}

void TestSaveRecord::failurePassedOverByAStep()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // step runs the lambda, catches the DOM or file error it throws, writes one passed-over line
    // naming where it ran and returns a non-zero code.
    const quint32 code = platform::step([&] {
        if (kind == 0)
            throw dom::DomError(dom::kObjectRequired, QStringLiteral("no element at index 3"));
        if (kind == 1)
            throw dom::DomError(dom::kAccessDenied, QStringLiteral("frame name cannot be read"));
        throw platform::FileError(QStringLiteral("/data/DIVizera/SVPBData.txt"),
                                  QStringLiteral("Permission denied"));
    });
    QVERIFY(code != 0);
    const QStringList all = lines(recordPath(*m_dir));
    QCOMPARE(all.size(), 1);
    // The line number is matched as any digits, so edits above the throw do not break the test,
    // while the function name and the error text must match exactly.
    static const QRegularExpression place(
        QStringLiteral("^passed over  test_save_record\\.cpp:\\d+ "
                       "TestSaveRecord::failurePassedOverByAStep: (.*)$"));
    const QRegularExpressionMatch m = place.match(all[0]);
    QVERIFY2(m.hasMatch(), qPrintable(all[0]));
    QCOMPARE(m.captured(1), expected);

    // A step that succeeds adds nothing.
    platform::step([] {});
    QCOMPARE(lines(recordPath(*m_dir)).size(), 1);
}

QTEST_GUILESS_MAIN(TestSaveRecord)
#include "test_save_record.moc"
