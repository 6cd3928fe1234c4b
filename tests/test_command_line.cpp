// The program's command line: --version and --help answer and end before any window, so they
// work without a display.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("--version") << "--version" << QByteArray("ZIDadoza 1.1.5");
    QTest::newRow("-v") << "-v" << QByteArray("ZIDadoza 1.1.5");
    QTest::newRow("--help") << "--help" << QByteArray("Usage: ZIDadoza [--version | --help]");
    QTest::newRow("-h") << "-h" << QByteArray("Usage: ZIDadoza [--version | --help]");
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QString, argument);
    QFETCH(QByteArray, firstLine);
    // Removing every display variable starts the program as it would run with no graphical
    // session, so the options must answer before any window is needed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // The state home points at a folder that does not exist. This makes the log path printed by
    // the help text fixed: this folder plus ZIDadoza/saves.log.
    env.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("/nonexistent/state"));
    QProcess program;
    program.setProcessEnvironment(env);
    // ZID_PROGRAM_DIR comes from the build. The program runs as a separate process, so its real
    // exit code and both output streams can be checked.
    program.start(QStringLiteral(ZID_PROGRAM_DIR "/ZIDadoza"), {argument});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    const QList<QByteArray> out = program.readAllStandardOutput().split('\n');
    QCOMPARE(out.first(), firstLine);
    // Only "--help" and "-h" contain an h, so the log-path line is required for help and not
    // looked for with the version options.
    if (argument.contains(u'h'))
        QVERIFY(out.contains("Record of saves:  /nonexistent/state/ZIDadoza/saves.log"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
