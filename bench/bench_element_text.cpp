// Element text of a large table, and parse and build of a large framed fixture page.
#include "browser/Dom.h"
#include "html/HtmlDocument.h"

#include <QtTest>

// Times innerText on a large table, and the parse of a framed page whose frames are parsed through
// a resolver.
class BenchElementText : public QObject {
    Q_OBJECT
private slots:
    void tableOf200Rows();
    void parseFramedPageOf2000Elements();
};

// Each row mixes bold markup, runs of spaces, an &nbsp; entity and a <br>, so the timed text has
// inline and line-break content throughout.
void BenchElementText::tableOf200Rows()
{
    QString html = "<body><table>";
    for (int i = 0; i < 200; ++i)
        html += QString("<tr><td><b>Label %1:</b></td><td>  value &nbsp; %1 </td><td>x<br>y</td></tr>\n").arg(i);
    html += "</table></body>";
    const auto doc = html::parseDocument(html, "http://standin.test/");
    // tags() uppercases the name, and item(0) throws DomError if the parse produced no table.
    dom::Element* table = doc->all().tags("TABLE").item(0);
    QString text;
    QBENCHMARK {
        text = table->innerText();
    }
    // A lower bound of 4,000 characters: 200 rows of at least 20 characters each.
    QVERIFY(text.size() > 200 * 20);
}

// A frameset whose two frames hold about 1,000 elements each (table rows, cells and inline markup).
void BenchElementText::parseFramedPageOf2000Elements()
{
    QString frame = "<body><div><table>";
    for (int i = 0; i < 250; ++i)
        frame += QString("<tr><td>Item %1</td><td><b>%1</b></td></tr>").arg(i);
    frame += "</table></div></body>";
    const QString top = "<html><frameset rows=\"*,*\"><frame name=A src=\"/a\"><frame name=MAINFRAME src=\"/b\">"
                        "</frameset></html>";
    // Every frame, whatever its address, gets the same frame markup, parsed at the depth the
    // parser passes.
    const html::FrameResolver resolver = [&](const QUrl& url, int depth) {
        return html::FrameContent{html::parseDocument(frame, url.toString(), {}, depth), 0};
    };
    int elements = 0;
    // The top page and both frames are parsed inside each timed pass.
    QBENCHMARK {
        const auto doc = html::parseDocument(top, "http://standin.test/top", resolver);
        elements = doc->all().length() + doc->frames().item(0).document()->all().length()
            + doc->frames().item(1).document()->all().length();
    }
    // Each frame's 250 rows give 1,000 elements (tr, two td, b), plus the surrounding elements, so
    // two frames exceed 2,000.
    QVERIFY(elements > 2000);
}

QTEST_GUILESS_MAIN(BenchElementText)
#include "bench_element_text.moc"
