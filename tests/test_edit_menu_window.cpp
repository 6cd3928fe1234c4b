// The Edit pop-up menu in the main window: which control is active when it opens.
#define QTEST_QPA_MOUSE_HANDLING  // clicks arrive through the window, as a user's do
#include "test_portal_doubles.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

class TestEditMenuWindow : public QObject {
    Q_OBJECT
private slots:
    void rightClickOnButtonLeavesActiveControl_data();
    void rightClickOnButtonLeavesActiveControl();
    void clickBelowLastPatronKeepsTheChoice();
};

void TestEditMenuWindow::rightClickOnButtonLeavesActiveControl_data()
{
    QTest::addColumn<bool>("dateButton");
    QTest::newRow("date button") << true;
    QTest::newRow("routing button") << false;
}

void TestEditMenuWindow::rightClickOnButtonLeavesActiveControl()
{
    QFETCH(bool, dateButton);
    Portal p(false, [](core::modZIDadoza& mod) {
        PlatformRig::writeBytes(mod.programFile(portal::kPatronListFile), "Doe, Jane [17]\r\n");
    });
    portal::frmPortal& w = *p.window;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ShowFillTools();
    QPushButton* button = dateButton ? w.cmdNNADate : w.cmdRP;

    // A patron chosen in the list: the list is the active control.
    w.List1->setCurrentRow(0);
    w.List1->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), w.List1);
    p.clipboard.setText(QStringLiteral("on the clipboard"));

    // A right-click on a fill button does not take the focus, as a left click does.
    QTest::mouseClick(button, Qt::RightButton);
    QVERIFY(w.mnuEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.List1);
    QVERIFY(w.mnuEditCopy->isEnabled());
    QVERIFY(w.mnuEditPaste->isEnabled());
    w.mnuEditCopy->trigger();
    w.mnuEdit->close();
    QCOMPARE(p.clipboard.text(), dateButton ? p.mod.gNNADate : p.mod.gDefaultRP);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), button);
    w.close();
}

void TestEditMenuWindow::clickBelowLastPatronKeepsTheChoice()
{
    Portal p(false, [](core::modZIDadoza& mod) {
        PlatformRig::writeBytes(mod.programFile(portal::kPatronListFile), "Doe, Jane [17]\r\n");
    });
    portal::frmPortal& w = *p.window;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.ShowFillTools();
    w.List1->setCurrentRow(0);

    QWidget* viewport = w.List1->viewport();
    const QPoint blank(viewport->width() / 2, viewport->height() - 2);
    QVERIFY(!w.List1->itemAt(blank));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, blank);
    QCOMPARE(w.List1->selectedItems().size(), 1);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, blank);
    QCOMPARE(w.selectedPatron(), QStringLiteral("Doe, Jane [17]"));
    w.close();
}

QTEST_MAIN(TestEditMenuWindow)
#include "test_edit_menu_window.moc"
