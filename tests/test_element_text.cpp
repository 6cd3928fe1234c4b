// Element text over parsed snippets: what the engine's innerText gives, with CR LF line ends.
#include "browser/Dom.h"
#include "html/HtmlDocument.h"

#include <QtTest>

// Each test parses HTML and compares innerText. In that text, line ends are CR LF and table cells
// are joined by tabs.
class TestElementText : public QObject {
    Q_OBJECT
private slots:
    void bodyText_data();
    void bodyText();
    void elementWithoutBoxGivesItsTextContent();
    void frameElementGivesNothing();
    void cellAndRowTexts();
};

void TestElementText::bodyText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    // Built from code point 0xA0 so the rows below can show that non-breaking spaces survive both
    // collapsing and trimming.
    const QString nbsp(QChar(0xA0));

    QTest::newRow("blocks") << "<div>a</div><div>b</div>" << "a\r\nb";
    QTest::newRow("text around a block") << "x<div>a</div>y" << "x\r\na\r\ny";
    // A paragraph asks for two line ends on each side, so the text around two paragraphs gets one
    // blank line at each boundary.
    QTest::newRow("paragraphs give two") << "x<p>a</p><p>b</p>y" << "x\r\n\r\na\r\n\r\nb\r\n\r\ny";
    // Where a paragraph's two line ends meet a div's one, they do not add up; the larger count,
    // two, is used.
    QTest::newRow("breaks meet: largest wins") << "<p>a</p><div>b</div>" << "a\r\n\r\nb";
    QTest::newRow("empty paragraphs") << "a<p></p><p> </p>b" << "a\r\n\r\nb";
    // Line ends that blocks request at the very start or end are dropped, unlike the trailing br
    // four rows down.
    QTest::newRow("leading and trailing breaks go") << "<p>a</p>" << "a";
    QTest::newRow("br") << "a<br>b" << "a\r\nb";
    QTest::newRow("br takes spaces at line ends") << "a  <br>  b" << "a\r\nb";
    QTest::newRow("two br") << "a<br><br>b" << "a\r\n\r\nb";
    QTest::newRow("br at the end stays") << "a<br>" << "a\r\n";
    // Cells in a row are separated by a tab and rows by one CR LF, with no tab after a row's last
    // cell.
    QTest::newRow("table") << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"
                           << "a\tb\r\nc\td";
    // White space between table tags gives no text, and the spaces and newlines inside each cell
    // are trimmed.
    QTest::newRow("table markup white space")
        << "<table>\n  <tr>\n    <td> a </td>\n    <td>\n b\n</td>\n  </tr>\n  <tr><td>c</td></tr>\n</table>"
        << "a\tb\r\nc";
    QTest::newRow("table between text") << "x<table><tr><td>a</td></tr></table>y" << "x\r\na\r\ny";
    QTest::newRow("row groups") << "<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>a</td></tr></tbody>"
                                   "<tfoot><tr><td>f</td></tr></tfoot></table>"
                                << "h\r\na\r\nf";
    // An empty first cell still gives its tab, so the column positions are kept.
    QTest::newRow("empty cell keeps its tab") << "<table><tr><td></td><td>b</td></tr></table>" << "\tb";
    // The inner table starts on a new line after 'a' and its tab. The expected text then has a
    // blank line between the inner table's last row and 'e'.
    QTest::newRow("nested table")
        << "<table><tr><td>a</td><td><table><tr><td>b</td><td>c</td></tr><tr><td>d</td></tr></table></td></tr>"
           "<tr><td>e</td></tr></table>"
        << "a\t\r\nb\tc\r\nd\r\n\r\ne";
    QTest::newRow("label and value cells") << "<table><tr><td><b>Bill to:</b></td><td>LIBABC</td></tr></table>"
                                           << "Bill to:\tLIBABC";
    QTest::newRow("display none") << "a<span style=\"display: none\">x</span>b" << "ab";
    QTest::newRow("hidden attribute") << "a<div hidden>x</div>b" << "ab";
    QTest::newRow("hidden input") << "a<input type=hidden value=x>b" << "ab";
    QTest::newRow("script, style, head skipped")
        << "<script>var x = 1;</script><style>p {}</style>a<noscript>n</noscript>" << "a";
    // A visible child inside a hidden element still gives its text, while the hidden parent's own
    // text does not.
    QTest::newRow("visibility hidden, visible child")
        << "<div style=\"visibility:hidden\">x<span style=\"visibility: visible\">y</span></div>z" << "yz";
    QTest::newRow("visibility inherited") << "<div style=\"visibility:hidden\"><span>x</span></div>z" << "z";
    QTest::newRow("pre keeps spaces and lines") << "<pre>a  b\n  c\tz</pre>" << "a  b\r\n  c\tz";
    // Only the newline right after the opening pre tag is dropped; later newlines become CR LF.
    QTest::newRow("pre drops its first newline") << "<pre>\nx</pre>" << "x";
    QTest::newRow("pre inherited by span") << "<pre><span>a   b</span></pre>" << "a   b";
    QTest::newRow("pre-wrap style") << "<div style=\"white-space: pre-wrap\"> a  b </div>" << " a  b ";
    // pre-line collapses runs of spaces but keeps the newline, and drops the spaces on either side
    // of it.
    QTest::newRow("pre-line") << "<div style=\"white-space:pre-line\">a   b  \n  c</div>" << "a b\r\nc";
    QTest::newRow("nobr collapses") << "<nobr>a   b</nobr>" << "a b";
    QTest::newRow("nbsp kept") << "a&nbsp;&nbsp;b" << "a" + nbsp + nbsp + "b";
    QTest::newRow("nbsp not trimmed") << "<div>&nbsp;x </div>" << nbsp + "x";
    QTest::newRow("white space collapsed") << "  a \n\t b  " << "a b";
    QTest::newRow("inline spans share spaces") << "<span>a </span> <span> b</span>" << "a b";
    QTest::newRow("inline formatting") << "<b>Request</b> <i>Number</i>:  <u>1</u>" << "Request Number: 1";
    QTest::newRow("span as block") << "<span style=\"display:block\">a</span>b" << "a\r\nb";
    QTest::newRow("div as inline") << "<div style=\"display:inline\">a</div> <div style=\"display:inline\">b</div>"
                                   << "a b";
    QTest::newRow("list") << "<ul>\n <li>one</li>\n <li>two</li>\n</ul>" << "one\r\ntwo";
    QTest::newRow("headings") << "<h1>Title</h1>text" << "Title\r\ntext";
    QTest::newRow("input gives nothing") << "<div>a<input value=\"x\">b</div>" << "ab";
    QTest::newRow("form in table") << "<form><table><tr><td>PNAME</td><td><input name=PNAME></td></tr></table></form>"
                                   << "PNAME\t";
    // Each option of a select goes on its own line with its spaces collapsed, while the spaces
    // beside the select stay at the line ends.
    QTest::newRow("select gives its options") << "a <select><option>x</option><optgroup><option> y  z</option></optgroup></select> b"
                                              << "a \r\nx\r\ny z\r\n b";
    // An input gives no text and does not merge the spaces on either side of it, so both spaces
    // remain.
    QTest::newRow("spaces meet no input") << "a <input> b" << "a  b";
    // The space between two iframes is kept as a lone space after the paragraph's two line ends.
    QTest::newRow("space between frames stays") << "<p>x</p><iframe></iframe> <iframe></iframe>"
                                                << "x\r\n\r\n ";
    QTest::newRow("button text") << "a <button>Go</button> b" << "a Go b";
    QTest::newRow("entities") << "&lt;a&gt; &amp; &quot;" << "<a> & \"";
}

// Wraps a snippet in a full document with a head and a title. body() then holds only the snippet,
// and the title can be read in another test. The second argument is the document's URL.
static std::shared_ptr<dom::Document> body(const QString& inner)
{
    return html::parseDocument("<!DOCTYPE html><html><head><title>t</title></head><body>" + inner
                                   + "</body></html>",
                               "http://standin.test/");
}

void TestElementText::bodyText()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    const auto doc = body(html);
    QCOMPARE(doc->body()->innerText(), expected);
}

void TestElementText::elementWithoutBoxGivesItsTextContent()
{
    const auto doc = body("<div id=d style=\"display:none\"><p>a</p>\n<p>b</p></div>");
    // The div is display none, so it has no box. Its text comes out as 'a', CR LF, 'b': the
    // markup's newline between the paragraphs, not a paragraph's blank line.
    QCOMPARE(doc->all().namedItem("d")->innerText(), QString("a\r\nb"));
    // The title sits in the head and also has no box, yet it still gives its text.
    QCOMPARE(doc->all().tags("TITLE").item(0)->innerText(), QString("t"));
}

void TestElementText::frameElementGivesNothing()
{
    const auto doc = body("<iframe src=\"about:blank\">fallback</iframe>x");
    // An iframe's fallback content never counts as the iframe's text, nor as part of the body's.
    QCOMPARE(doc->all().tags("IFRAME").item(0)->innerText(), QString());
    QCOMPARE(doc->body()->innerText(), QString("x"));

    // A frameset lays out frames only: the white space between them is no text.
    const auto frameset = html::parseDocument(
        "<html><frameset rows=\"50%,50%\">\n <frame name=a>\n <frame name=b>\n</frameset></html>",
        "http://x.test/");
    // In a frameset document, body() returns the FRAMESET element itself.
    QCOMPARE(frameset->body()->tagName(), QString("FRAMESET"));
    QCOMPARE(frameset->body()->innerText(), QString());
}

void TestElementText::cellAndRowTexts()
{
    const auto doc = body("<table><tr><td> *123* </td><td>x <br> y</td></tr></table>");
    dom::Element* row = doc->all().tags("TABLE").item(0)->rows().item(0);
    // A row's text trims each cell and joins the cells with a tab. The br inside the second cell
    // becomes CR LF, and the spaces around it are dropped.
    QCOMPARE(row->innerText(), QString("*123*\tx\r\ny"));
    QCOMPARE(row->cells().item(0)->innerText(), QString("*123*"));
}

QTEST_GUILESS_MAIN(TestElementText)
#include "test_element_text.moc"
