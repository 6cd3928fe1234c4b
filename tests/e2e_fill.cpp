// The request-form fills of the whole program with the real browser engine: the fill buttons and
// the patron list type into the stand-in's request form, two frames down.
#include "platform/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

#include <QDate>
#include <QListWidget>
#include <QPushButton>

using enginetest::waitUntil;

namespace {

const QString kFormPath = QStringLiteral("/docline/requests/borrow/uniquekey/frame.cfm?UI=9901");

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

// Starts the program on the stand-in with the given patron-number setting and opens the request
// form once the log-on is through. What went wrong, empty when the form is there.
QString openRequestForm(ProgramRig& p, const QString& sendPatronNumberOnly)
{
    const bool started = p.startOnHome([&] {
        p.rig.settings.write(core::kHostApp, core::kSectionNLM,
                             QStringLiteral("SendPatronNumberOnly"), sendPatronNumberOnly);
    });
    if (!started)
        return p.error();
    p.windows->browser()->navigate(p.url(kFormPath));
    // The form is filled only once the program has recognised the page and shown its tools.
    if (!waitUntil(
            [&] {
                return p.portal()->toolVisible(core::Tool::PatronList)
                       && formFields(p) == QLatin1String("||");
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

}  // namespace

class TestFill : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndPatronDoubleClickFillTheForm();
    void enterOnPatronSendsNumberOnly();
};

void TestFill::buttonsAndPatronDoubleClickFillTheForm()
{
    ProgramRig p;
    const QString failure = openRequestForm(p, QStringLiteral("False"));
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

ZID_ENGINE_TEST_MAIN(TestFill)
#include "e2e_fill.moc"
