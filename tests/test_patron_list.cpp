// The patron list: its file "SVPPats.txt" in a temporary program folder, a real list widget.
#include "platform/Text.h"
#include "platform/posix/PosixFileSystem.h"
#include "portal/PatronList.h"
#include "support/RecordingPortalUi.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects the item texts from top to bottom, so a comparison checks the displayed order as well
// as the contents.
QStringList entries(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare alike.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes exactly as given, with no line-end or code page conversion, so each test
// controls what the patron list reads.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Text that each added patron appends to the tips, with the name in place of %1; one copy follows
// another after whatever text was already shown.
const QString kAdded = QStringLiteral("  Added  %1  To List of Patrons...");

}  // namespace

class TestPatronList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadsSortedIgnoringCase();
    void listBoxOrder_data();
    void listBoxOrder();
    void loadsEveryLineOfALargeFile();
    void missingFileLeavesListEmpty();
    void routedPatrons_data();
    void routedPatrons();
    void routedPatronWithoutFileGoesToListOnly();
    void appendStartsNewLineAfterUnterminatedLastLine_data();
    void appendStartsNewLineAfterUnterminatedLastLine();
    void appendStoresWhatTheCodePageCannotHold();
    void routedPatronOutsideCodePageKeptOnce();
    void selectedForFill_data();
    void selectedForFill();
    void selectionChangeShowsHowToUseList();

private:
    // Each test gets a fresh folder, so the file at m_path is missing until a test writes it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    platform::PosixFileSystem m_fs;
    std::unique_ptr<QListWidget> m_list;
    testsupport::RecordingPortalUi m_ui;
    // Built last in init on the widget, file system, path and recorder, and released first in
    // cleanup.
    std::unique_ptr<portal::PatronList> m_patrons;
};

void TestPatronList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("SVPPats.txt"));
    m_list = std::make_unique<QListWidget>();
    // Assigning a fresh recorder drops whatever an earlier test recorded.
    m_ui = testsupport::RecordingPortalUi();
    // The tips start with unrelated text, so a test can tell whether an operation replaced them,
    // added to them or left them alone.
    m_ui.tips = QStringLiteral("Logging Onto DOCLINE...\r\nPlease Wait....");
    m_patrons = std::make_unique<portal::PatronList>(*m_list, m_fs, m_path, m_ui);
}

void TestPatronList::cleanup()
{
    // The patron list goes before the widget and the folder it was built on.
    m_patrons.reset();
    m_list.reset();
    m_dir.reset();
}

void TestPatronList::loadsSortedIgnoringCase()
{
    // The last line has no line end; an empty line is an entry of its own.
    writeBytes(m_path, "bob [2]\r\nAlice [1]\r\n\r\nalan [3]\r\nZoe\r\nCarl [4]");
    m_patrons->LoadPatronList();

    // The sort ignores case, so "alan" < "Alice" < "bob" < "Carl", and the empty entry comes
    // first.
    QCOMPARE(entries(*m_list),
             (QStringList{"", "alan [3]", "Alice [1]", "bob [2]", "Carl [4]", "Zoe"}));
    // The count takes in every line, the empty one included, so six lines give 6.
    QCOMPARE(m_ui.tips, QStringLiteral("Imported  6 Patrons For Patrons List."));

    // A later entry takes its sorted place.
    m_patrons->addSorted(QStringLiteral("BEN"));
    m_patrons->addSorted(QStringLiteral("zed"));
    QCOMPARE(entries(*m_list), (QStringList{"", "alan [3]", "Alice [1]", "BEN", "bob [2]",
                                            "Carl [4]", "zed", "Zoe"}));
}

void TestPatronList::listBoxOrder_data()
{
    QTest::addColumn<QString>("locale");  // the user's; "": the system's (C here)
    QTest::addColumn<QStringList>("sorted");
    // Expected order: ü sorts after "ue" and before "z", so "Müller" falls between "Mueller" and
    // "Mz", and "smith" in lower case still precedes "Smithers".
    const QStringList names{"\u00C5berg, Ha", "Mueller, Bo", "M\u00FCller, Cy", "Mz, Al", "Oakley",
                            "O'Neil", "smith, Zoe", "Smithers, Bo", "Zimmer"};
    QTest::newRow("no language: alphabetical") << "" << names;
    QTest::newRow("English") << "en_US" << names;
    // The user's language decides: in Swedish the A with a ring comes after Z.
    QStringList swedish = names.mid(1);
    swedish << names.first();
    QTest::newRow("Swedish") << "sv_SE" << swedish;
}

void TestPatronList::listBoxOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, sorted);
    // The locale is set only around the two constructors and restored right after, so each list
    // must keep the order that was in force when it was built.
    if (!locale.isEmpty())
        QLocale::setDefault(QLocale(locale));
    QListWidget loaded;
    QListWidget added;
    portal::PatronList fromFile(loaded, m_fs, m_path, m_ui);
    portal::PatronList oneByOne(added, m_fs, m_path, m_ui);
    QLocale::setDefault(QLocale::system());

    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reversing and then rotating by four gives a start order that is neither sorted nor reversed;
    // for the alphabetical rows it begins "Oakley", "Mz", "Müller".
    std::rotate(shuffled.begin(), shuffled.begin() + 4, shuffled.end());
    // The names hold Å and ü, so the file is written in the code page the list reads; these names
    // all fit it, so value() holds bytes.
    writeBytes(m_path, platform::encodeCp1252(shuffled.join("\r\n")).value());
    fromFile.LoadPatronList();
    QCOMPARE(entries(loaded), sorted);
    // Adding the same names one by one, in file order, must reach the same order as loading them.
    for (const QString& name : shuffled)
        oneByOne.addSorted(name);
    QCOMPARE(entries(added), sorted);
}

void TestPatronList::loadsEveryLineOfALargeFile()
{
    const int lines = 40000;
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "Patron " + QByteArray::number(i) + " [" + QByteArray::number(i) + "]\r\n";
    writeBytes(m_path, bytes);

    m_patrons->LoadPatronList();

    QCOMPARE(m_list->count(), lines);
    QCOMPARE(m_ui.tips, QStringLiteral("Imported  40000 Patrons For Patrons List."));
    // Entries sort as text, not by number: no five-digit number here starts with 9, the largest
    // being 39999. Among 9, 99, 999 and 9999, each shorter one has a blank where the longer has a
    // digit, so "Patron 9999 [9999]" is last.
    QCOMPARE(m_list->item(lines - 1)->text(), QStringLiteral("Patron 9999 [9999]"));
}

void TestPatronList::missingFileLeavesListEmpty()
{
    const QString before = m_ui.tips;
    m_patrons->LoadPatronList();
    QCOMPARE(m_list->count(), 0);
    // With no file there is no import message, so the tips stay as they were.
    QCOMPARE(m_ui.tips, before);
    // Loading does not create the file.
    QVERIFY(!QFile::exists(m_path));
}

void TestPatronList::routedPatrons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("added");

    // Each row's receipt text; on a line holding "was routed to", the patron is the text after the
    // "for " that follows it, trimmed.
    const QString route = QStringLiteral("Request 123 was routed to OHUZIM ");
    QTest::newRow("name after for") << route + "for Doe, John [77]\r\n"
                                    << QStringList{"Doe, John [77]"};
    QTest::newRow("blanks around the name") << route + "for   Poe, Ed   \r\n"
                                            << QStringList{"Poe, Ed"};
    // Only pieces ended by CR LF are examined, so the text after the last CR LF is left out even
    // when it names a patron.
    QTest::newRow("last piece not examined")
        << route + "for Doe, John\r\n" + route + "for Lee, Kim" << QStringList{"Doe, John"};
    QTest::newRow("no line end at all") << route + "for Doe, John" << QStringList{};
    QTest::newRow("WAS ROUTED TO in capitals") << "Req WAS ROUTED TO ABCDEF for Kay, Al\r\n"
                                               << QStringList{"Kay, Al"};
    // "was routed to" counts only from the 4th character on: here it starts at the 4th and is
    // taken, while in the next row it starts at the 3rd and is not.
    QTest::newRow("was routed to at character 4") << "12 was routed to ABCDEF for Kay, Al\r\n"
                                                  << QStringList{"Kay, Al"};
    QTest::newRow("was routed to at character 3") << "1 was routed to ABCDEF for Kay, Al\r\n"
                                                  << QStringList{};
    // The "for " at the 5th character, before "was routed to", is passed over, and the name comes
    // from the later one.
    QTest::newRow("for before character 20 is not the one")
        << "Req for a was routed to ABCDEF for Kay, Al\r\n" << QStringList{"Kay, Al"};
    // With no lower-case "for ", the name runs from the 4th character to the line end, trimmed:
    // "12 " is dropped and so is the trailing blank.
    QTest::newRow("For with a capital: from the 4th character")
        << "12 Item was routed to ABCDEF For Kay, Al \r\n"
        << QStringList{"Item was routed to ABCDEF For Kay, Al"};
    // A name that is only a bracketed number is not added.
    QTest::newRow("bare patron number") << route + "for [4711]\r\n" << QStringList{};
    // Matching against known entries ignores case, so this equals the loaded "Smith, Ann [1]" and
    // adds nothing.
    QTest::newRow("known in other capitals") << route + "for SMITH, ANN [1]\r\n" << QStringList{};
    // The second line differs only in case from the name the first line just added, so it is
    // skipped.
    QTest::newRow("same name twice") << route + "for Lee, Kim\r\n" + route + "for lee, kim\r\n"
                                     << QStringList{"Lee, Kim"};
    // An empty name is still added, as an empty line in the file and an empty entry in the list.
    QTest::newRow("empty name") << route + "for \r\n" << QStringList{""};
    // Lines without "was routed to" add nothing, even one that holds "for ".
    QTest::newRow("other lines") << "Brief receipt\r\n\r\nfor Doe\r\n" << QStringList{};
}

void TestPatronList::routedPatrons()
{
    QFETCH(QString, text);
    QFETCH(QStringList, added);

    writeBytes(m_path, "Smith, Ann [1]\r\n");
    m_patrons->LoadPatronList();
    // Replacing the tips after loading gives the expected text a known start.
    m_ui.tips = QStringLiteral("Saved To /data/DIVizera/123.txt");

    m_patrons->AddRoutedPatrons(text);

    // Builds the expected results: each added name appends kAdded to the tips, a CR LF-ended line
    // to the file and an entry to the list, which is then sorted ignoring case. The names are
    // plain ASCII, so toLatin1 gives the file's bytes.
    QString tips = QStringLiteral("Saved To /data/DIVizera/123.txt");
    QByteArray file = "Smith, Ann [1]\r\n";
    QStringList list{"Smith, Ann [1]"};
    for (const QString& name : added) {
        tips += kAdded.arg(name);
        file += name.toLatin1() + "\r\n";
        list << name;
    }
    list.sort(Qt::CaseInsensitive);
    QCOMPARE(m_ui.tips, tips);
    QCOMPARE(readBytes(m_path), file);
    QCOMPARE(entries(*m_list), list);
}

void TestPatronList::routedPatronWithoutFileGoesToListOnly()
{
    // With no file and no LoadPatronList, the patron still reaches the list and the tips, but no
    // file is created.
    m_patrons->AddRoutedPatrons(QStringLiteral("Req 5 was routed to OHUZIM for Doe, Jo\r\n"));
    QCOMPARE(entries(*m_list), QStringList{"Doe, Jo"});
    QVERIFY(m_ui.tips.endsWith(kAdded.arg("Doe, Jo")));
    QVERIFY(!QFile::exists(m_path));
}

void TestPatronList::appendStartsNewLineAfterUnterminatedLastLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // A last line with no line end gets CR LF before the new line, so "Roe, Rich" and "Poe, Ed" do
    // not run together; an empty file gets only the new line.
    QTest::newRow("unterminated") << QByteArray("Doe, Jo\r\nRoe, Rich")
                                  << QByteArray("Doe, Jo\r\nRoe, Rich\r\nPoe, Ed\r\n");
    QTest::newRow("terminated") << QByteArray("Doe, Jo\r\n")
                                << QByteArray("Doe, Jo\r\nPoe, Ed\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("Poe, Ed\r\n");
}

void TestPatronList::appendStartsNewLineAfterUnterminatedLastLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    writeBytes(m_path, before);

    m_patrons->AppendPatronToFile(QStringLiteral("Poe, Ed"));

    QCOMPARE(readBytes(m_path), after);
}

void TestPatronList::appendStoresWhatTheCodePageCannotHold()
{
    // Stored as the system's single-byte conversion stores it, never dropped.
    writeBytes(m_path, "Doe, Jo\r\n");
    m_patrons->AppendPatronToFile(QStringLiteral("Nguy\u1EC5n, An"));
    // The ễ is stored as byte 0xEA, the ê that the best-fit conversion in the platform tests gives
    // for it.
    QCOMPARE(readBytes(m_path), QByteArray("Doe, Jo\r\nNguy\xEAn, An\r\n"));
}

void TestPatronList::routedPatronOutsideCodePageKeptOnce()
{
    writeBytes(m_path, "Smith, Ann [1]\r\n");
    m_patrons->LoadPatronList();
    const QString receipt =
        QStringLiteral("Request 123 was routed to OTHRLB for Dvo\u0159\u00E1k, Jan [9]\r\n");
    m_patrons->AddRoutedPatrons(receipt);
    // The tips show the name as received, while the file holds the best-fit form, with r in place
    // of ř.
    QVERIFY(m_ui.tips.endsWith(kAdded.arg(QStringLiteral("Dvo\u0159\u00E1k, Jan [9]"))));
    QCOMPARE(readBytes(m_path), QByteArray("Smith, Ann [1]\r\nDvor\xE1k, Jan [9]\r\n"));

    // At the next start the stored form is known, so the same receipt adds nothing.
    QListWidget list;
    // A second PatronList on the same file stands in for the next start of the program.
    portal::PatronList next(list, m_fs, m_path, m_ui);
    next.LoadPatronList();
    // The loaded entry is the stored form, and it sorts before "Smith".
    QCOMPARE(entries(list), (QStringList{QStringLiteral("Dvor\u00E1k, Jan [9]"), "Smith, Ann [1]"}));
    next.AddRoutedPatrons(receipt);
    // The count stays at two and the file is unchanged, so the received name was matched in its
    // stored form.
    QCOMPARE(list.count(), 2);
    QCOMPARE(readBytes(m_path), QByteArray("Smith, Ann [1]\r\nDvor\xE1k, Jan [9]\r\n"));
}

void TestPatronList::selectedForFill_data()
{
    QTest::addColumn<QString>("entry");  // null: nothing selected
    QTest::addColumn<bool>("numberOnly");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole entry") << "Doe, Jo [12] [34]" << false << "Doe, Jo [12] [34]";
    // With numberOnly set, the result runs from the second '[' to the end of the entry.
    QTest::newRow("second bracket wins") << "Doe, Jo [12] [34]" << true << "[34]";
    // Only the second bracket marks the start, so a third one stays in the result.
    QTest::newRow("not a third one") << "Doe [1] [2] [3]" << true << "[2] [3]";
    // With one '[' the result starts there; with none it is the whole entry.
    QTest::newRow("one bracket") << "Doe, Jo [12] x" << true << "[12] x";
    QTest::newRow("no bracket") << "Doe, Jo" << true << "Doe, Jo";
    // With nothing selected the result is empty.
    QTest::newRow("nothing selected") << QString() << true << "";
}

void TestPatronList::selectedForFill()
{
    QFETCH(QString, entry);
    QFETCH(bool, numberOnly);
    QFETCH(QString, expected);
    // "Aaron [9]" is always present and never selected, so the result must come from the selected
    // entry and not from the first one or an empty list.
    m_patrons->addSorted(QStringLiteral("Aaron [9]"));
    if (!entry.isNull()) {
        m_patrons->addSorted(entry);
        // An exact match finds the entry just added; first() relies on it being there.
        m_list->findItems(entry, Qt::MatchExactly).first()->setSelected(true);
    }
    QCOMPARE(m_patrons->selectedForFill(numberOnly), expected);
}

void TestPatronList::selectionChangeShowsHowToUseList()
{
    // A selection change replaces the tips with the usage hint, dropping the text set in init.
    m_patrons->selectionChanged();
    QCOMPARE(m_ui.tips, QStringLiteral("Press the Initial Letter in Patron Name to Skip Down The "
                                       "List.    Double-Click on Patron To Select"));
}

QTEST_MAIN(TestPatronList)
#include "test_patron_list.moc"
