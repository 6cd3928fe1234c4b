// The Edit pop-up menu over the application's clipboard.
#include "platform/qt/QtClipboard.h"
#include "portal/PatronList.h"

#include <QtTest>

namespace {
// Three distinct values, so the clipboard text alone shows whether a Copy took the date, the
// routing value or the list entry.
const QString kNNADate = QStringLiteral("03152027");
const QString kDefaultRP = QStringLiteral("OHUZIM");
const QString kPatron = QStringLiteral("Doe, Jo [12]");
}  // namespace

class TestEditMenu : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function. The shared clipboard starts each test with
    // known text, so a test can tell a Copy that empties it from one that never wrote.
    void init() { m_clipboard.setText(QStringLiteral("from before")); }

    void buttonFlagOutlivesClosedMenu();
    void otherButtonTakesOverFlag();
    void listCopiesSelectedEntryWhole();
    void copyWithNothingLeavesClipboardEmpty();
    void opening_data();
    void opening();

private:
    platform::QtClipboard m_clipboard;
};

void TestEditMenu::buttonFlagOutlivesClosedMenu()
{
    portal::EditMenu menu;
    menu.rightClickNNADate();
    // After the right-click, Copy is still enabled when the menu opens with the list inactive.
    // Opening the menu does not clear the date flag.
    QVERIFY(menu.opening(false, m_clipboard).copyEnabled);  // closed without Copy

    // Select a patron, right-click the list, Copy: the date still wins, once.
    menu.copy(m_clipboard, kNNADate, kDefaultRP, true, &kPatron);
    QCOMPARE(m_clipboard.text(), kNNADate);
    // Copy clears the flag it used. So the same call, made again, falls through to the selected
    // list entry.
    QVERIFY(!menu.m_bCopyNNADate);

    menu.copy(m_clipboard, kNNADate, kDefaultRP, true, &kPatron);
    QCOMPARE(m_clipboard.text(), kPatron);
}

void TestEditMenu::otherButtonTakesOverFlag()
{
    portal::EditMenu menu;
    menu.rightClickNNADate();
    menu.rightClickRP();
    // With both buttons right-clicked, Copy takes the routing value. Afterwards neither flag is
    // set, so opening away from the list disables Copy again.
    menu.copy(m_clipboard, kNNADate, kDefaultRP, false, nullptr);
    QCOMPARE(m_clipboard.text(), kDefaultRP);
    QVERIFY(!menu.m_bCopyDefaultRP && !menu.m_bCopyNNADate);
    QVERIFY(!menu.opening(false, m_clipboard).copyEnabled);
}

void TestEditMenu::listCopiesSelectedEntryWhole()
{
    portal::EditMenu menu;
    // The entry has two bracketed groups. Copy keeps the text whole rather than cutting it at the
    // first group.
    const QString entry = QStringLiteral("Doe, Jo [12] [34]");
    menu.copy(m_clipboard, kNNADate, kDefaultRP, true, &entry);
    QCOMPARE(m_clipboard.text(), entry);
}

void TestEditMenu::copyWithNothingLeavesClipboardEmpty()
{
    portal::EditMenu menu;
    menu.copy(m_clipboard, kNNADate, kDefaultRP, true, nullptr);  // no entry selected
    // With no entry to copy, Copy clears the clipboard instead of leaving the text from init.
    QVERIFY(!m_clipboard.hasText());
    // Restored so that the second case also starts with text on the clipboard.
    m_clipboard.setText(QStringLiteral("from before"));
    menu.copy(m_clipboard, kNNADate, kDefaultRP, false, &kPatron);  // the list is not active
    QVERIFY(!m_clipboard.hasText());
}

void TestEditMenu::opening_data()
{
    QTest::addColumn<bool>("listActive");
    QTest::addColumn<bool>("clipboardHasText");
    QTest::addColumn<int>("flag");  // 0 none, 1 date, 2 routing
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("paste");
    // Paste is enabled only when the list is active and the clipboard has text. Copy is enabled
    // when the list is active or a button flag is set.
    QTest::newRow("list, text on the clipboard") << true << true << 0 << true << true;
    QTest::newRow("list, empty clipboard") << true << false << 0 << true << false;
    QTest::newRow("button, date flag") << false << true << 1 << true << false;
    QTest::newRow("button, routing flag") << false << true << 2 << true << false;
    QTest::newRow("no flag elsewhere") << false << true << 0 << false << false;
}

void TestEditMenu::opening()
{
    QFETCH(bool, listActive);
    QFETCH(bool, clipboardHasText);
    QFETCH(int, flag);
    QFETCH(bool, copy);
    QFETCH(bool, paste);

    // init has just put text on the clipboard, so only the empty-clipboard row needs to clear it.
    if (!clipboardHasText)
        m_clipboard.clear();
    portal::EditMenu menu;
    if (flag == 1)
        menu.rightClickNNADate();
    else if (flag == 2)
        menu.rightClickRP();

    const portal::EditMenu::Items items = menu.opening(listActive, m_clipboard);
    QCOMPARE(items.copyEnabled, copy);
    QCOMPARE(items.pasteEnabled, paste);
}

QTEST_MAIN(TestEditMenu)
#include "test_edit_menu.moc"
