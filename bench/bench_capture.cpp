// A full request capture of a 2,000-element page with ten tables, from the capture call to the
// closed exchange file (real file system, temporary exchange folders).
#include "support/CaptureRig.h"

#include <QFile>
#include <QTest>

// Times capture::SaveRequestPage on a framed page built once in initTestCase, and on a second page
// whose tables each hold one cell of text outside the code page.
class BenchCapture : public QObject {
    Q_OBJECT

private slots:
    // Each of the ten sections is a div plus a table of one header row and 22 rows of eight cells.
    // m_elements counts the working page before it is wrapped in the frameset.
    void initTestCase();
    void fullRequest_data();
    void fullRequest();

private:
    // The framed page shared by every row; fullRequest uses it as it is for the code-page row.
    std::shared_ptr<dom::Document> m_top;
    int m_elements = 0;
};

void BenchCapture::initTestCase()
{
    pages::Page p = pages::page();
    for (int t = 0; t < 10; ++t) {
        QList<QStringList> rows;
        rows.append({QStringLiteral("*%1* BORROW Journal Article").arg(12345678 + t)});
        for (int r = 1; r < 23; ++r) {
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells.append(QStringLiteral("Cell %1.%2.%3 text").arg(t).arg(r).arg(c));
            rows.append(cells);
        }
        p.add(QStringLiteral("div"), nullptr, QStringLiteral("Section %1").arg(t));
        p.table(rows);
    }
    m_elements = p.doc->all().length();
    m_top = pages::frameset({pages::mainWithSub(p.doc)});
    qInfo("working page: %d elements, 10 tables", m_elements);
}

void BenchCapture::fullRequest_data()
{
    // The outsideCodePage flag chooses which page fullRequest captures.
    QTest::addColumn<bool>("outsideCodePage");
    QTest::newRow("code page text") << false;
    QTest::newRow("one character outside the code page per table") << true;
}

void BenchCapture::fullRequest()
{
    QFETCH(bool, outsideCodePage);
    std::shared_ptr<dom::Document> top = m_top;
    // A fresh page is built outside the timed block: 19 rows of eight per table, and the cell at
    // row 10, column 0 holds the non-code-page text.
    if (outsideCodePage) {
        pages::Page p = pages::page();
        for (int t = 0; t < 10; ++t) {
            QList<QStringList> rows{{QStringLiteral("*%1* BORROW").arg(12345678 + t)}};
            for (int r = 1; r < 20; ++r) {
                QStringList cells;
                for (int c = 0; c < 8; ++c)
                    cells.append(r == 10 && c == 0 ? QString::fromUtf8("\u0141\u00f3d\u017a")
                                                   : QStringLiteral("Cell %1.%2").arg(r).arg(c));
                rows.append(cells);
            }
            p.add(QStringLiteral("div"), nullptr, QStringLiteral("Section %1").arg(t));
            p.table(rows);
        }
        top = pages::frameset({pages::mainWithSub(p.doc)});
    }
    // Each row gets its own rig, and borrowPath names the exchange file that the checks below
    // read.
    CaptureRig rig;
    const QString path = rig.borrowPath(QStringLiteral("SVPBData.txt"));
    QBENCHMARK {
        capture::SaveRequestPage(rig.env, top, core::skFullRequest, {false, QString()});
    }
    // The checks confirm that the capture reported saving and wrote a non-empty file, so a capture
    // that failed silently cannot pass as a fast one.
    QVERIFY(rig.ui.tips.contains(QLatin1String("Saved to:")));
    QVERIFY(QFile(path).size() > 0);
}

QTEST_GUILESS_MAIN(BenchCapture)
#include "bench_capture.moc"
