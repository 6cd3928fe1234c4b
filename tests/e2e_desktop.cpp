// The program among the other programs of a desktop, on an X display with the real browser
// engine: a clipboard manager that refills the emptied clipboard, and printing the page from its
// context menu (the print dialog answered by the test, the rest as the user meets it).
#include "browser/qt/WebEngineBrowser.h"
#include "portal/frmPortal.h"
#include "portal/frmWB.h"
#include "support/EngineTest.h"
#include "support/ProgramRig.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextStream>
#include <QWindow>

using enginetest::waitUntil;

namespace {

constexpr const char* kManagerSwitch = "--clipboard-manager";

// Another program that keeps the clipboard filled, as many desktops' clipboard managers do: when
// the clipboard is emptied it puts the last text back, and says so on its output.
int runClipboardManager(int argc, char** argv, const QString& firstText)
{
    QTextStream out(stdout);
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString last = firstText;
    QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
        const QMimeData* data = clipboard->mimeData();
        if (data && data->hasText() && !data->text().isEmpty())
            last = data->text();
        else {
            clipboard->setText(last);
            out << "refilled" << Qt::endl;
        }
    });
    clipboard->setText(last);
    return app.exec();
}

// The text of a PDF file, as poppler's pdftotext reads it.
QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return QStringLiteral("(pdftotext did not run)");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Right-clicks the page and chooses Print in the menu that opens, with the mouse. The engine
// drops mouse input for a moment after a load: the click is repeated until the menu opens.
bool printFromContextMenu(QWidget* view)
{
    if (!waitUntil([&] { return view->window()->windowHandle()->isExposed(); }))
        return false;
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QMenu* menu = nullptr;
    for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
        QTest::mouseClick(target, Qt::RightButton, {}, view->rect().center());
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                  2000);
    }
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("&Print...")) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
    }
    menu->close();
    return false;
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void saveCancelIgnoresRefilledClipboard();
    void printFromPageMenu_data();
    void printFromPageMenu();
};

void TestDesktop::saveCancelIgnoresRefilledClipboard()
{
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    QVERIFY2(p.load(QStringLiteral("/docline/requests/status/statuscancel.cfm?Updated=1")),
             qPrintable(p.error()));

    // What an earlier page left on the clipboard, itself a cancel confirmation.
    const QString stale = QStringLiteral("DOCLINE Requests Updated\nRequest Number\tAction\n"
                                         "11111111\tCanceled\n");
    QProcess manager;
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kManagerSwitch), stale});
    QVERIFY(manager.waitForStarted());
    QVERIFY2(waitUntil([&] { return QGuiApplication::clipboard()->text() == stale; }),
             qPrintable(QGuiApplication::clipboard()->text()));
    // A page slow to copy (a large page, a busy machine): the manager's refill comes first.
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    enginetest::evaluate(browser->page(), QStringLiteral(R"(
        document.addEventListener('copy', function () {
            for (var start = Date.now(); Date.now() - start < 500;) {}
        }))"));

    p.portal()->cmdSaveCancel->click();

    QCOMPARE(PlatformRig::readBytes(p.borrowFile(QStringLiteral("Cancel.txt"))),
             QByteArray("DOCLINE Requests Updated\r\n"
                        "Request Number\tAction\r\n"
                        "92345670\tCanceled\r\n"
                        "92345671\tCanceled\r\n"));
    QCOMPARE(p.portal()->tipsText(),
             QStringLiteral("Cancel Has Been Recorded For Items on This Page!"));
    // The manager did put the old text back when the save emptied the clipboard.
    QVERIFY(waitUntil([&] { return manager.canReadLine(); }));
    QCOMPARE(manager.readLine(), QByteArray("refilled\n"));
    manager.kill();
    manager.waitForFinished();
}

void TestDesktop::printFromPageMenu_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("main window") << false << "page.pdf" << "92345671";
    QTest::newRow("pop-up window") << true << "page.pdf" << "Search window";
    QTest::newRow("file that cannot be written") << false << "missing/page.pdf" << "";
}

void TestDesktop::printFromPageMenu()
{
    QFETCH(bool, popup);
    QFETCH(QString, file);
    QFETCH(QString, text);
    ProgramRig p;
    QVERIFY2(p.startOnHome(), qPrintable(p.error()));
    auto* browser = static_cast<platform::WebEngineBrowser*>(p.windows->browser());
    if (popup) {
        QVERIFY2(p.load(QStringLiteral("/docline/home/links.cfm")), qPrintable(p.error()));
        enginetest::evaluate(browser->page(),
                             QStringLiteral("document.getElementById('openLink').click()"));
        portal::frmWB* window = nullptr;
        QVERIFY(waitUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if ((window = qobject_cast<portal::frmWB*>(w)) && window->isVisible())
                        return true;
                return false;
            },
            30000));
        browser = static_cast<platform::WebEngineBrowser*>(&window->browser());
        QVERIFY(waitUntil(
            [&] {
                return browser->page()->url().path() == QLatin1String("/docline/popup/search.cfm")
                       && !browser->page()->isLoading();
            },
            30000));
    } else {
        QVERIFY2(p.load(QStringLiteral("/docline/requests/status/statuscancel.cfm?Updated=1")),
             qPrintable(p.error()));
    }
    const QString path = p.rig.dir.filePath(file);
    p.rig.dialogs.printToFile = path;
    p.rig.dialogs.boxes.clear();
    QSignalSpy printed(browser, &platform::WebEngineBrowser::printFinished);

    QVERIFY(printFromContextMenu(browser->view()));
    QVERIFY(printed.wait(30000));

    QCOMPARE(p.rig.dialogs.boxes.first().kind, ScriptedDialogs::Box::Kind::Print);
    if (text.isEmpty()) {
        QCOMPARE(printed.first().first().toBool(), false);
        QVERIFY(waitUntil([&] { return p.rig.dialogs.boxes.size() == 2; }));
        QCOMPARE(p.rig.dialogs.boxes.at(1).text, QStringLiteral("The page could not be printed."));
        QVERIFY(!QFile::exists(path));
    } else {
        QCOMPARE(printed.first().first().toBool(), true);
        const QString printedText = pdfText(path);
        QVERIFY2(printedText.contains(text), qPrintable(printedText));
        QCOMPARE(p.rig.dialogs.boxes.size(), 1);
    }
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kManagerSwitch) == 0)
        return runClipboardManager(argc, argv, QString::fromLocal8Bit(argv[2]));
    enginetest::EngineEnvironment environment;
    QApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_desktop.moc"
