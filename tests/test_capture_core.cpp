// The capture core: dispatch, the walk to the main frame, the request number, the exchange-file
// writer with SafeWriteText and CleanText, and a save whose folder is gone.
#include "capture/CaptureCore.h"
#include "capture/ExchangeFiles.h"
#include "support/CaptureRig.h"
#include "support/FailingFileSystem.h"

#include <QDir>
#include <QTest>

using namespace capture;
using pages::FrameSpec;

class TestCaptureCore : public QObject {
    Q_OBJECT

private slots:
    void kindsWithoutCapture_data();
    void kindsWithoutCapture();
    void mainFrameNameAnyCase_data();
    void mainFrameNameAnyCase();
    void readRequestNumber_data();
    void readRequestNumber();
    void safeWriteText_data();
    void safeWriteText();
    void safeWriteTextFileFailure();
    void cleanText();
    void missingExchangeFolderIsReportedAsFailure();
};

namespace {

// Builds a page whose first table has the row "*<number>* BORROW", the shape ReadRequestNumber
// cuts between asterisks, followed by a title row.
std::shared_ptr<dom::Document> requestPage(const QString& number)
{
    return pages::tablesPage({{{QStringLiteral("*") + number + QStringLiteral("* BORROW")},
                               {QStringLiteral("Title: Demo")}}});
}

}  // namespace

// Kinds 0, 2, 10 and -1 are all expected to do nothing, a negative value included.
void TestCaptureCore::kindsWithoutCapture_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("0") << 0;
    QTest::newRow("2") << 2;
    QTest::newRow("10") << 10;
    QTest::newRow("-1") << -1;
}

// A kind that captures nothing must leave every trace untouched: no exchange file, the tips still
// "before", and no dialog box, even though the framed request page would otherwise be saved.
void TestCaptureCore::kindsWithoutCapture()
{
    QFETCH(int, kind);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("before");
    rig.save(pages::frameset({pages::mainOwn(requestPage(QStringLiteral("12345678")))}), kind,
             {false, QStringLiteral("123")});
    QCOMPARE(rig.exchangeFiles(), QStringList());
    QCOMPARE(rig.ui.tips, QStringLiteral("before"));
    QCOMPARE(rig.platform.dialogs.boxes.size(), 0);
}

// The main frame is matched by its whole name in any letter case; a longer name or a shorter
// prefix of it does not count.
void TestCaptureCore::mainFrameNameAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("MAINFRAME") << "MAINFRAME" << true;
    QTest::newRow("MainFrame") << "MainFrame" << true;
    QTest::newRow("mainframe") << "mainframe" << true;
    QTest::newRow("MAINFRAME2") << "MAINFRAME2" << false;
    QTest::newRow("MAIN") << "MAIN" << false;
}

void TestCaptureCore::mainFrameNameAnyCase()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    CaptureRig rig;
    rig.ui.tips = QStringLiteral("before");
    rig.save(pages::frameset({FrameSpec{QStringLiteral("NAVBAR"), pages::page().doc},
                              pages::mainOwn(requestPage(QStringLiteral("12345678")), name)}),
             skFullRequest);
    QCOMPARE(rig.exchangeFiles(),
             saved ? QStringList{QStringLiteral("DIVizera/SVPBData.txt")} : QStringList());
    // Changed tips are the visible sign of a save, so they must change exactly when the file was
    // written.
    QCOMPARE(rig.ui.tips != QLatin1String("before"), saved);

    // A page without frames has nothing to capture.
    CaptureRig plain;
    plain.save(requestPage(QStringLiteral("12345678")), skFullRequest);
    QCOMPARE(plain.exchangeFiles(), QStringList());
}

void TestCaptureCore::readRequestNumber_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("number");
    QTest::newRow("between asterisks")
        << QList<QStringList>{{"*12345678* Journal of Demonstration"}, {"*87654321*"}}
        << "12345678";
    QTest::newRow("no asterisk, not numeric: second row decides")
        << QList<QStringList>{{"Request details"}, {"*87654321* more"}} << "87654321";
    QTest::newRow("no asterisk, numeric: whole row") << QList<QStringList>{{"12345678"}}
                                                      << "12345678";
    QTest::newRow("two asterisks first: second row decides")
        << QList<QStringList>{{"**12345678"}, {"*555* x"}} << "555";
    QTest::newRow("asterisk only at the start: whole row, then the second row")
        << QList<QStringList>{{"*12345678"}, {"Status"}} << "Status";
    QTest::newRow("no second row: first row's cut stays")
        << QList<QStringList>{{"*ABC* text"}} << "ABC";
    QTest::newRow("no table") << QList<QStringList>{} << "";
}

// Each data row names the rule it checks. With the single row "*ABC* text", the cut "ABC" is kept
// even though it is not numeric, because there is no second row to decide.
void TestCaptureCore::readRequestNumber()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, number);
    pages::Page p = pages::page();
    if (!rows.isEmpty())
        p.table(rows);
    // A second table with a different number is added after the rows, so a result of 99999999
    // would show that the reader looked past the first table.
    p.table({{QStringLiteral("*99999999*")}});  // only the first table counts
    // With no rows, the added table would become the first table, so the page is rebuilt empty to
    // test a page with no table at all.
    if (rows.isEmpty())
        p = pages::page();
    QCOMPARE(ReadRequestNumber(p.doc.get()), number);
    // A null document gives an empty string rather than failing.
    QCOMPARE(ReadRequestNumber(nullptr), QString());
}

void TestCaptureCore::safeWriteText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("code page text in one piece")
        << QString::fromUtf8("Caf\u00e9 \u2013 #1\r\nline 2") << QByteArray("Caf\xe9 \x96 #1\r\nline 2");
    QTest::newRow("two lines, one CR LF: the last line too")
        << QString::fromUtf8("Title \u03a9 #1\r\nsecond") << QByteArray("Title  1\r\nsecond");
    // An empty line and a final CR LF survive the split: after "ab: c" both line ends are kept,
    // and "d.e" keeps its dot because that line needed no cleaning.
    QTest::newRow("line, empty line, line, each ended")
        << QString::fromUtf8("a\u03a9-b: c\r\n\r\nd.e\r\n") << QByteArray("ab: c\r\n\r\nd.e\r\n");
    QTest::newRow("no CR LF at all") << QString::fromUtf8("Mu\u0142ti #2-3: x.")
                                     << QByteArray("Muti 23: x");
    QTest::newRow("good lines stay whole")
        << QString::fromUtf8("ok, fine.\r\n\u4e2d\r\nend.") << QByteArray("ok, fine.\r\n\r\nend.");
}

// The expected bytes show how SafeWriteText works. Text the code page fully holds is written in
// one piece. Otherwise the text is split at CR LF, and only the lines that fail are cleaned. For
// example, "Title Ω #1" loses Ω and '#' to become "Title  1", while "second" stays whole.
void TestCaptureCore::safeWriteText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    CaptureRig rig;
    const QString path = rig.borrowPath(QStringLiteral("out.txt"));
    {
        auto file = rig.platform.fs.openForWriting(path, platform::FileSystem::WriteMode::Replace);
        SafeWriteText(*file, text);
        file->close();
    }
    QCOMPARE(PlatformRig::readBytes(path), bytes);
}

void TestCaptureCore::safeWriteTextFileFailure()
{
    // The disk fails half-way through a text it could hold, then has room again: the failure is
    // the file's, and the text is not written a second time line by line.
    CaptureRig rig;
    const QString path = rig.borrowPath(QStringLiteral("out.txt"));
    FailingFileSystem fs(rig.platform.fs);
    fs.failAt = 1;
    fs.recovers = true;
    auto file = fs.openForWriting(path, platform::FileSystem::WriteMode::Append);
    QVERIFY_THROWS_EXCEPTION(platform::FileError,
                             SafeWriteText(*file, QStringLiteral("first\r\nsecond")));
    file->close();
    QCOMPARE(PlatformRig::readBytes(path), QByteArray("first\r\n"));
}

void TestCaptureCore::cleanText()
{
    // Cleaning drops '#', '-' and the final '.' here, while keeping digits, spaces and the colon.
    QCOMPARE(CleanText(QStringLiteral("Volume #12-3: Issue.")), QStringLiteral("Volume 123: Issue"));
    // Accented letters the code page holds stay; the tab and the Ω are dropped.
    QCOMPARE(CleanText(QString::fromUtf8("\u00c9t\u00e9\t\u03a9:")), QString::fromUtf8("\u00c9t\u00e9:"));
    QCOMPARE(CleanText(QString()), QString());
}

void TestCaptureCore::missingExchangeFolderIsReportedAsFailure()
{
    CaptureRig rig;
    // With the exchange folder removed, the save has nowhere to put SVPBData.txt.
    QVERIFY(QDir(rig.mod.gBorrowFolder).removeRecursively());
    // The colour starts black, so turning red can only come from the failure report.
    rig.ui.color = QColor(0, 0, 0);
    rig.save(pages::frameset({pages::mainOwn(requestPage(QStringLiteral("12345678")))}),
             skFullRequest);
    const QString path = rig.borrowPath(QStringLiteral("SVPBData.txt"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(rig.ui.color, QColor(255, 0, 0));
    // The tips begin with the failure text for this path, and a reason follows it. The success
    // wording "Saved to:" must not appear.
    QVERIFY2(rig.ui.tips.startsWith(saveFailureText(path, QString())), qPrintable(rig.ui.tips));
    QVERIFY(!rig.ui.tips.contains(QLatin1String("Saved to:")));
    QVERIFY(rig.ui.tips.size() > saveFailureText(path, QString()).size());  // the reason
}

QTEST_GUILESS_MAIN(TestCaptureCore)
#include "test_capture_core.moc"
