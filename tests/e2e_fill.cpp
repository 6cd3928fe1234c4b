// The request-form fills of the whole program with the real browser engine: the fill buttons and
// the patron list type into the stand-in's request form, two frames down. Runs on an X display:
// mouse and keys go to the window and reach whichever control has the keyboard.
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

#include <QDate>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using enginetest::waitUntil;

namespace {

const QString kFormPath = QStringLiteral("/docline/requests/borrow/uniquekey/frame.cfm?UI=9901");
// The same form, drawn again by the page's script 300 ms after its load; with Redraw=gone the
// script draws no form at all.
const QString kRedrawnPath =
    QStringLiteral("/docline/requests/borrow/uniquekey/frame.cfm?UI=9902&Redraw=same");
const QString kGonePath =
    QStringLiteral("/docline/requests/borrow/uniquekey/frame.cfm?UI=9902&Redraw=gone");

// The form's fields as the page holds them, "PNAME|NEED_BY_DATE|PREFIX_LIBID"; empty while the
// form is not there.
QString formFields(ProgramRig& p)
{
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    return enginetest::evaluate(browser->page(), QStringLiteral(R"((function () {
        try {
            var f = window.frames['MAINFRAME'].frames['ROUTINGFORM'].document.forms['ROUTING'];
            return [f.PNAME.value, f.NEED_BY_DATE.value, f.PREFIX_LIBID.value].join('|');
        } catch (e) { return ''; }
    })())"))
        .toString();
}

// Whether a form page that draws itself again after its load has done so (true for others).
bool formDrawn(ProgramRig& p)
{
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    return enginetest::evaluate(browser->page(), QStringLiteral(R"((function () {
        try {
            var area = window.frames['MAINFRAME'].frames['ROUTINGFORM'].document
                           .getElementById('area');
            return !area || area.getAttribute('data-drawn') === '2';
        } catch (e) { return false; }
    })())"))
        .toBool();
}

// Starts the program on the stand-in with the given patron-number setting and opens the request
// form at path once the log-on is through; the form's fields are then as given (empty when the
// form is not there). What went wrong, empty when they are.
QString openRequestForm(ProgramRig& p, const QString& sendPatronNumberOnly,
                        const QString& path = kFormPath, const QString& fields = "||")
{
    const bool started = p.startOnHome([&] {
        p.rig.settings.write(core::kHostApp, core::kSectionNLM,
                             QStringLiteral("SendPatronNumberOnly"), sendPatronNumberOnly);
    });
    if (!started)
        return p.error();
    p.windows->browser()->navigate(p.url(path));
    // The form is filled only once the program has recognised the page and shown its tools.
    if (!waitUntil(
            [&] {
                return p.portal()->toolVisible(core::Tool::PatronList) && formDrawn(p)
                       && formFields(p) == fields;
            },
            30000))
        return QStringLiteral("request form not ready: ") + p.portal()->tipsText();
    return QString();
}

QRect itemRect(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    return items.size() == 1 ? list->visualItemRect(items.first()) : QRect();
}

// openRequestForm, then the main window over the screen and active, as the user has it (there
// is no window manager to maximise it), once the freshly loaded frameset has settled: the engine
// drops key input for a moment after such a load.
QString openRequestFormInActiveWindow(ProgramRig& p)
{
    const QString failure = openRequestForm(p, QStringLiteral("False"));
    if (!failure.isEmpty())
        return failure;
    portal::frmPortal* w = p.portal();
    if (!waitUntil([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }))
        return QStringLiteral("main window not shown");
    w->setGeometry(w->screen()->availableGeometry());
    w->activateWindow();
    if (!waitUntil([&] { return w->isActiveWindow(); }))
        return QStringLiteral("main window not active");
    QEventLoop settle;
    QTimer::singleShot(600, &settle, &QEventLoop::quit);
    settle.exec();
    return QString();
}

// A point of a control in its window's coordinates, for input sent to the window.
QPoint inWindow(QWidget* control, const QPoint& at)
{
    return control->mapTo(control->window(), at);
}

// A point on a patron's row that the narrow list shows (the row runs on under its right edge).
QPoint onRow(QListWidget* list, const QRect& row)
{
    return inWindow(list->viewport(), QPoint(list->viewport()->width() / 2, row.center().y()));
}

QString selectedPatron(QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.size() == 1 ? items.first()->text() : QString();
}

}  // namespace

class TestFill : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndPatronDoubleClickFillTheForm_data();
    void buttonsAndPatronDoubleClickFillTheForm();
    void fillsFindingNoFieldSaySo();
    void enterOnPatronSendsNumberOnly();
    void typingAfterFillGoesToField();
    void doubleClicksBelowLastPatronKeepChoice();
};

void TestFill::buttonsAndPatronDoubleClickFillTheForm_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("as loaded") << kFormPath;
    QTest::newRow("drawn again after its load") << kRedrawnPath;
}

void TestFill::buttonsAndPatronDoubleClickFillTheForm()
{
    QFETCH(QString, path);
    ProgramRig p;
    const QString failure = openRequestForm(p, QStringLiteral("False"), path);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    portal::frmPortal* w = p.portal();
    const QString date = QDate::currentDate().addDays(21).toString(QStringLiteral("MMddyyyy"));
    QCOMPARE(p.mod().gNNADate, date);

    QTest::mouseClick(w->cmdRP, Qt::LeftButton);
    QVERIFY2(waitUntil([&] { return formFields(p) == QLatin1String("||OTHRLB"); }),
             qPrintable(formFields(p)));

    QTest::mouseClick(w->cmdNNADate, Qt::LeftButton);
    QVERIFY2(waitUntil([&] { return formFields(p) == QStringLiteral("|%1|OTHRLB").arg(date); }),
             qPrintable(formFields(p)));

    const QRect jane = itemRect(w->List1, QStringLiteral("Doe, Jane [1001]"));
    QVERIFY(jane.isValid());
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, jane.center());
    QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, jane.center());
    QVERIFY2(waitUntil([&] {
                 return formFields(p) == QStringLiteral("Doe, Jane [1001]|%1|OTHRLB").arg(date);
             }),
             qPrintable(formFields(p)));
    QCOMPARE(w->selectedPatron(), QStringLiteral("Doe, Jane [1001]"));
    QVERIFY(p.rig.dialogs.boxes.isEmpty());
    QVERIFY2(w->tipsColor() != QColor(255, 0, 0), qPrintable(w->tipsText()));
}

// The form was there at the load and has gone since: each fill tells the user, in red, that it
// typed nothing.
void TestFill::fillsFindingNoFieldSaySo()
{
    ProgramRig p;
    const QString failure = openRequestForm(p, QStringLiteral("False"), kGonePath, QString());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    portal::frmPortal* w = p.portal();
    const auto tipsBecome = [&](const QString& text) {
        return waitUntil([&] { return w->tipsText() == text; });
    };

    QTest::mouseClick(w->cmdNNADate, Qt::LeftButton);
    QVERIFY2(tipsBecome("The need-by date could not be typed: this page shows no request form "
                        "with its field."),
             qPrintable(w->tipsText()));
    QCOMPARE(w->tipsColor(), QColor(255, 0, 0));

    QTest::mouseClick(w->cmdRP, Qt::LeftButton);
    QVERIFY2(tipsBecome("The routing prefix could not be typed: this page shows no request form "
                        "with its field."),
             qPrintable(w->tipsText()));

    const QRect jane = itemRect(w->List1, QStringLiteral("Doe, Jane [1001]"));
    QVERIFY(jane.isValid());
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, jane.center());
    QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, jane.center());
    QVERIFY2(tipsBecome("The patron could not be typed: this page shows no request form with its "
                        "field."),
             qPrintable(w->tipsText()));
    QCOMPARE(w->tipsColor(), QColor(255, 0, 0));
}

void TestFill::enterOnPatronSendsNumberOnly()
{
    ProgramRig p;
    const QString failure = openRequestForm(p, QStringLiteral("True"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    portal::frmPortal* w = p.portal();

    const QRect richard = itemRect(w->List1, QStringLiteral("Roe, Richard [2002]"));
    QVERIFY(richard.isValid());
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, richard.center());
    QTest::keyClick(w->List1, Qt::Key_Return);
    QVERIFY2(waitUntil([&] { return formFields(p) == QLatin1String("[2002]||"); }),
             qPrintable(formFields(p)));
}

void TestFill::typingAfterFillGoesToField()
{
    ProgramRig p;
    const QString failure = openRequestFormInActiveWindow(p);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    portal::frmPortal* w = p.portal();
    QWindow* window = w->windowHandle();
    const auto fieldsBecome = [&](const QString& fields) {
        return waitUntil([&] { return formFields(p) == fields; });
    };

    // The routing button: a key typed next goes on in the field it filled.
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(w->cmdRP, w->cmdRP->rect().center()));
    QVERIFY2(fieldsBecome("||OTHRLB"), qPrintable(formFields(p)));
    QTest::keyClick(window, 'x');
    QVERIFY2(fieldsBecome("||OTHRLBx"), qPrintable(formFields(p)));

    // A patron's double-click: "r" lands in the name, not in the list (where it would move the
    // choice to Roe, and a following Enter would send him instead).
    const QRect jane = itemRect(w->List1, QStringLiteral("Doe, Jane [1001]"));
    QVERIFY(jane.isValid());
    QTest::mouseDClick(window, Qt::LeftButton, {}, onRow(w->List1, jane));
    QVERIFY2(fieldsBecome("Doe, Jane [1001]||OTHRLBx"), qPrintable(formFields(p)));
    QTest::keyClick(window, 'r');
    QVERIFY2(fieldsBecome("Doe, Jane [1001]r||OTHRLBx"), qPrintable(formFields(p)));
    QCOMPARE(selectedPatron(w->List1), QStringLiteral("Doe, Jane [1001]"));
}

void TestFill::doubleClicksBelowLastPatronKeepChoice()
{
    ProgramRig p;
    const QString failure = openRequestFormInActiveWindow(p);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    portal::frmPortal* w = p.portal();
    QWindow* window = w->windowHandle();
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());

    const QRect jane = itemRect(w->List1, QStringLiteral("Doe, Jane [1001]"));
    const QRect last = itemRect(w->List1, QStringLiteral("Roe, Richard [2002]"));
    QVERIFY(jane.isValid() && last.isValid());
    const int free = w->List1->viewport()->height() - last.bottom();
    QVERIFY2(free > 2, "no room below the last patron");
    QPoint below = onRow(w->List1, last);
    below.ry() += last.bottom() - last.center().y() + free / 2;
    QTest::mouseClick(window, Qt::LeftButton, {}, onRow(w->List1, jane));

    for (int round = 1; round <= 2; ++round) {
        enginetest::evaluate(browser->page(), QStringLiteral(
            "window.frames['MAINFRAME'].frames['ROUTINGFORM'].document.forms['ROUTING']"
            ".PNAME.value = 'typed by hand'"));
        QTest::mouseDClick(window, Qt::LeftButton, {}, below);
        QVERIFY2(waitUntil([&] { return formFields(p) == QLatin1String("Doe, Jane [1001]||"); }),
                 qPrintable(QStringLiteral("double-click %1: %2").arg(round).arg(formFields(p))));
        QCOMPARE(selectedPatron(w->List1), QStringLiteral("Doe, Jane [1001]"));
    }
}

ZID_ENGINE_TEST_MAIN(TestFill)
#include "e2e_fill.moc"
