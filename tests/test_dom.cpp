// The document model's operations as the program uses them, over parsed snippets.
#include "support/FixtureWriteSink.h"
#include "browser/Dom.h"
#include "html/HtmlDocument.h"

#include <QtTest>

using dom::DomError;

namespace {

// Wraps a body snippet in a full document with an empty head, parsed with the given address as the
// document's url.
std::shared_ptr<dom::Document> page(const QString& body, const QString& url = "http://standin.test/p.html")
{
    return html::parseDocument("<!DOCTYPE html><html><head></head><body>" + body + "</body></html>", url);
}

// Runs a read and returns the DomError code it throws, or 0 if it returns normally. Any other
// exception is not caught here and fails the test.
quint32 failureCode(const std::function<void()>& read)
{
    try {
        read();
    } catch (const DomError& e) {
        return e.code();
    }
    return 0;
}

// A top page with a MAINFRAME whose document has a sub-frame holding a form.
std::shared_ptr<dom::Document> framedPage()
{
    const QHash<QString, QString> pages{
        {"http://standin.test/main.html",
         "<body><p>main</p><iframe name=SUB src=\"sub.html\"></iframe></body>"},
        {"http://standin.test/sub.html",
         "<body><form name=other></form><form name=ROUTING><input name=PREFIX_LIBID value=old>"
         "<input name=PNAME></form></body>"},
    };
    html::FrameResolver resolver;
    // The resolver passes itself to parseDocument, so frames inside a frame's document resolve
    // through the same map, with the nesting depth passed on. Hosts other than standin.test get
    // kAccessDenied, known addresses get a parsed document, and any other address gets content
    // with neither.
    resolver = [&pages, &resolver](const QUrl& url, int depth) {
        html::FrameContent content;
        const QString address = url.toString();
        if (url.host() != "standin.test")
            content.failCode = dom::kAccessDenied;
        else if (pages.contains(address))
            content.document = html::parseDocument(pages[address], address, resolver, depth);
        return content;
    };
    // "MainFrame" has a relative source that resolves against the top address to main.html.
    // LOCATOR points off the host, so it is refused.
    return html::parseDocument(
        "<html><frameset rows=\"*,*,*\"><frame name=NAV src=\"about:blank\">"
        "<frame name=\"MainFrame\" src=\"/main.html\"><frame name=LOCATOR src=\"http://other.invalid/x\">"
        "</frameset></html>",
        "http://standin.test/top.html", resolver);
}

}  // namespace

class TestDom : public QObject {
    Q_OBJECT
private slots:
    void framesHaveNamesAndDocuments();
    void refusedFrameFailsWithAccessDenied();
    void frameDocumentKeepsSnapshotAlive();
    void collectionsByTagAndName();
    void formsAndSubmit();
    void rowsAndCells();
    void descendantsInDocumentOrder();
    void valuesOfControls();
    void writesReachTheSinkInOrder();
    void writesToWrongElementsFail();
    void copyIsItsOwnDocument();
};

void TestDom::framesHaveNamesAndDocuments()
{
    const auto top = framedPage();
    QVERIFY(top->isHtml());
    QCOMPARE(top->url(), QString("http://standin.test/top.html"));
    QCOMPARE(top->body()->tagName(), QString("FRAMESET"));
    const dom::FrameList frames = top->frames();
    QCOMPARE(frames.length(), 3);
    QCOMPARE(frames.item(0).name(), QString("NAV"));
    QCOMPARE(frames.item(0).document()->url(), QString("about:blank"));
    QCOMPARE(frames.item(1).name().toUpper(), QString("MAINFRAME"));
    const auto main = frames.item(1).document();
    QCOMPARE(main->url(), QString("http://standin.test/main.html"));
    QCOMPARE(main->parentDocument(), top.get());
    QCOMPARE(main->frames().length(), 1);
    const auto sub = main->frames().item(0).document();
    // framePath lists frame indexes from the top down: 1 is MainFrame among the top frames, and 0
    // is SUB inside it.
    QCOMPARE(sub->framePath(), QList<int>({1, 0}));
    QCOMPARE(sub->topDocument(), top.get());
    QCOMPARE(frames.item(1).frameElement()->tagName(), QString("FRAME"));
    // One past the last frame fails with kObjectRequired rather than giving an empty frame.
    QCOMPARE(failureCode([&] { frames.item(3); }), dom::kObjectRequired);
}

void TestDom::refusedFrameFailsWithAccessDenied()
{
    const auto top = framedPage();
    const dom::Frame& locator = top->frames().item(2);
    // A refused frame fails with kAccessDenied when its own name or document is read.
    QCOMPARE(failureCode([&] { locator.name(); }), dom::kAccessDenied);
    QCOMPARE(failureCode([&] { locator.document(); }), dom::kAccessDenied);
    QCOMPARE(locator.frameElement()->name(), QString("LOCATOR"));  // the parent's element reads

    // A frame without a document fails otherwise, so callers can tell the two apart.
    const auto doc = page("<iframe name=lost src=\"gone.html\"></iframe>");
    const dom::Frame& lost = doc->frames().item(0);
    QCOMPARE(lost.name(), QString("lost"));
    const quint32 code = failureCode([&] { lost.document(); });
    QVERIFY(code != 0 && code != dom::kAccessDenied);
}

// The top document goes out of scope inside the block, yet the sub-frame's document still reports
// its path and the top url. So a frame's document keeps the tree above it alive.
void TestDom::frameDocumentKeepsSnapshotAlive()
{
    std::shared_ptr<dom::Document> sub;
    {
        auto top = framedPage();
        sub = top->frames().item(1).document()->frames().item(0).document();
    }
    QCOMPARE(sub->framePath(), QList<int>({1, 0}));
    QCOMPARE(sub->topDocument()->url(), QString("http://standin.test/top.html"));
}

void TestDom::collectionsByTagAndName()
{
    const auto doc = page("<input name=userid><INPUT name=mypassword type=password>"
                          "<input name=dup><input id=dup><div name=userid></div>");
    // Tag matching ignores case, so the upper-case INPUT counts. The DIV named userid is left out,
    // which gives 4.
    const dom::ElementList inputs = doc->all().tags("input");
    QCOMPARE(inputs.length(), 4);
    QCOMPARE(inputs.namedItem("userid")->tagName(), QString("INPUT"));
    QCOMPARE(doc->all().namedItems("userid").length(), 2);  // the DIV too
    QCOMPARE(inputs.namedItems("dup").length(), 2);         // name or id
    // namedItem needs exactly one match: two matches ("dup") and no match both fail with
    // kObjectRequired, while namedItems returns every match.
    QCOMPARE(failureCode([&] { inputs.namedItem("dup"); }), dom::kObjectRequired);
    QCOMPARE(failureCode([&] { inputs.namedItem("none"); }), dom::kObjectRequired);
    QCOMPARE(failureCode([&] { inputs.namedItem("USERID"); }), dom::kObjectRequired);  // exact
    QCOMPARE(failureCode([&] { inputs.item(4); }), dom::kObjectRequired);
    // The document's all() starts with the root HTML element.
    QCOMPARE(doc->all().item(0)->tagName(), QString("HTML"));
}

void TestDom::formsAndSubmit()
{
    const auto top = framedPage();
    const auto sub = top->frames().item(1).document()->frames().item(0).document();
    // The sink is set on the top document, yet it still receives the submit made in the
    // sub-frame's form, keyed by frame path and source index.
    auto sink = std::make_shared<RecordingWriteSink>();
    top->setWriteSink(sink);
    const dom::ElementList forms = sub->forms();
    QCOMPARE(forms.length(), 2);
    QCOMPARE(forms.item(1)->name(), QString("ROUTING"));
    QVERIFY(!forms.item(1)->wasSubmitted());
    forms.item(1)->submit();
    QVERIFY(forms.item(1)->wasSubmitted());
    QCOMPARE(sink->writes.size(), 1);
    QCOMPARE(sink->writes[0].kind, RecordedWrite::Kind::Submit);
    QCOMPARE(sink->writes[0].element, (dom::ElementPath{{1, 0}, forms.item(1)->sourceIndex()}));
    // submit on an element that is not a form fails with kInvalidCall.
    QCOMPARE(failureCode([&] { sub->body()->submit(); }), dom::kInvalidCall);
}

void TestDom::rowsAndCells()
{
    const auto doc = page("<table><tr><td>*1*</td><td>x</td></tr>"
                          "<tr><th>h</th><td><table><tr><td>inner</td></tr></table></td></tr></table>"
                          "<table><tfoot><tr><td>f</td></tr></tfoot><thead><tr><td>h</td></tr></thead>"
                          "<tbody><tr><td>b</td></tr></tbody></table>");
    const dom::ElementList tables = doc->all().tags("TABLE");
    // Three tables are found, because the table nested in a cell counts too.
    QCOMPARE(tables.length(), 3);
    const dom::ElementList rows = tables.item(0)->rows();  // through the parser's TBODY
    // The nested table's row does not belong to the outer table, so the outer table has only 2
    // rows.
    QCOMPARE(rows.length(), 2);
    QCOMPARE(rows.item(0)->cells().item(0)->innerText(), QString("*1*"));
    QCOMPARE(rows.item(1)->cells().length(), 2);
    QCOMPARE(rows.item(1)->cells().item(0)->tagName(), QString("TH"));
    // Rows come header first, then body, then footer, whatever the source order: the footer row is
    // written first but read last.
    const dom::ElementList grouped = tables.item(2)->rows();
    QCOMPARE(grouped.length(), 3);
    QCOMPARE(grouped.item(0)->innerText(), QString("h"));
    QCOMPARE(grouped.item(1)->innerText(), QString("b"));
    QCOMPARE(grouped.item(2)->innerText(), QString("f"));
    QCOMPARE(failureCode([&] { rows.item(2); }), dom::kObjectRequired);
    // rows() on an element that is not a table fails with kInvalidCall.
    QCOMPARE(failureCode([&] { doc->body()->rows(); }), dom::kInvalidCall);
}

void TestDom::descendantsInDocumentOrder()
{
    // The cancel list reads every third descendant of a list element.
    const auto doc = page("<div><p>x</p><div><ul><li><b>1</b><i>a</i></li><li><b>2</b></li></ul></div></div>");
    dom::Element* div = doc->all().tags("DIV").item(0);
    // all() on an element lists its descendants depth-first, without the element itself.
    const dom::ElementList d = div->all();
    QStringList tags;
    for (dom::Element* e : d)
        tags << e->tagName();
    QCOMPARE(tags, QStringList({"P", "DIV", "UL", "LI", "B", "I", "LI", "B"}));
    dom::Element* list = d.item(2);
    // Among the UL's descendants (LI, B, I, LI, B), index 1 is the first B and index 4 is the
    // second.
    QCOMPARE(list->all().item(1)->innerText(), QString("1"));
    QCOMPARE(list->all().item(4)->innerText(), QString("2"));
    // sourceIndex is the element's position in the document's all(), so it finds the same element
    // again.
    QCOMPARE(doc->all().item(list->sourceIndex()), list);
    // children() holds only the direct children: P and the inner DIV.
    QCOMPARE(div->children().length(), 2);
}

void TestDom::valuesOfControls()
{
    const auto doc = page("<input name=a value=\"1 \"><input name=b><textarea name=t>\nline</textarea>"
                          "<select name=s><option value=x>X<option selected>Why  not</select>");
    const dom::ElementList all = doc->all();
    // The value attribute is kept as written, trailing space included; an input with no value
    // attribute reads empty.
    QCOMPARE(all.namedItem("a")->value(), QString("1 "));
    QCOMPARE(all.namedItem("b")->value(), QString());
    // The newline right after the textarea's start tag is not part of its value.
    QCOMPARE(all.namedItem("t")->value(), QString("line"));
    // The selected option has no value attribute, so its text is used, with the double space
    // collapsed to one.
    QCOMPARE(all.namedItem("s")->value(), QString("Why not"));
    QCOMPARE(failureCode([&] { doc->body()->value(); }), dom::kInvalidCall);
}

void TestDom::writesReachTheSinkInOrder()
{
    const auto top = framedPage();
    auto sink = std::make_shared<RecordingWriteSink>();
    top->setWriteSink(sink);
    const auto sub = top->frames().item(1).document()->frames().item(0).document();
    dom::Element* prefix = sub->forms().item(1)->all().tags("INPUT").namedItem("PREFIX_LIBID");
    const dom::ElementPath path{{1, 0}, prefix->sourceIndex()};
    QCOMPARE(sub->pathOf(prefix), path);

    // Each write is recorded in the order made, with the element's path. The range's "LIBXYZ" is
    // recorded even though setValue("") then empties the control.
    prefix->focus();
    prefix->createTextRange().setText("LIBXYZ");
    prefix->setValue("");
    QCOMPARE(prefix->value(), QString());
    // The focus set inside the sub-frame is reported by the top document.
    QCOMPARE(top->focusedElement(), prefix);
    QCOMPARE(sink->writes, (QList<RecordedWrite>{{RecordedWrite::Kind::Focus, path, {}},
                                                 {RecordedWrite::Kind::RangeText, path, "LIBXYZ"},
                                                 {RecordedWrite::Kind::Value, path, ""}}));

    // The top-level document's own elements have an empty frame path.
    const auto login = page("<form><input name=userid></form>");
    // The same sink is reused, so only its last record is checked.
    login->setWriteSink(sink);
    dom::Element* userid = login->all().namedItem("userid");
    userid->setValue("me");
    QCOMPARE(sink->writes.last().element, (dom::ElementPath{{}, userid->sourceIndex()}));
    QCOMPARE(userid->value(), QString("me"));
}

void TestDom::writesToWrongElementsFail()
{
    const auto doc = page("<div id=d></div><select id=s><option>a</select>");
    dom::Element* div = doc->all().namedItem("d");
    // setValue and createTextRange fail with kInvalidCall on a DIV, and a SELECT takes no text
    // range either.
    QCOMPARE(failureCode([&] { div->setValue("x"); }), dom::kInvalidCall);
    QCOMPARE(failureCode([&] { div->createTextRange(); }), dom::kInvalidCall);
    QCOMPARE(failureCode([&] { doc->all().namedItem("s")->createTextRange(); }), dom::kInvalidCall);
    div->focus();  // any element takes the focus; no sink, nothing sent
    QCOMPARE(doc->focusedElement(), div);
}

// A copy of a document's tree holds the same elements, text, layout and values, and nothing of
// the original's frames or writes; a write to either leaves the other as it was.
void TestDom::copyIsItsOwnDocument()
{
    const auto original = page("<form name=f><input name=a value=one><textarea name=t>x</textarea>"
                               "</form><p style='display:none'>Hidden <b>text</b></p>"
                               "<iframe name=F></iframe>");
    // setLayout and a typed value change the original before copying, to show that both carry
    // over.
    dom::Element* p = original->all().tags("P").item(0);
    p->setLayout("none", "pre", false);
    original->all().namedItem("a")->setValue("typed");
    // Elements are compared by index below, because the copy's all() is expected to list the same
    // elements in the same order.
    const auto copy = original->copyTree("http://standin.test/copy.html", false);

    QCOMPARE(copy->url(), QStringLiteral("http://standin.test/copy.html"));
    // The copy made here does not report itself as HTML.
    QVERIFY(!copy->isHtml());
    QCOMPARE(copy->all().length(), original->all().length());
    for (int i = 0; i < copy->all().length(); ++i) {
        const dom::Element* c = copy->all().item(i);
        const dom::Element* o = original->all().item(i);
        QCOMPARE(c->tagName(), o->tagName());
        QCOMPARE(c->attributes(), o->attributes());
        QCOMPARE(c->display(), o->display());
        QCOMPARE(c->whiteSpace(), o->whiteSpace());
        QCOMPARE(c->isVisible(), o->isVisible());
        QCOMPARE(c->innerText(), o->innerText());
        QCOMPARE(c->ownerDocument(), copy.get());
    }
    QCOMPARE(copy->all().namedItem("a")->value(), QStringLiteral("typed"));
    QCOMPARE(copy->frames().length(), 0);
    // The IFRAME element is copied, but no frame stands behind it.
    QCOMPARE(copy->all().namedItem("F")->contentFrame(), nullptr);

    // Writes in each direction check that the two trees share no values.
    copy->all().namedItem("a")->setValue("copy");
    QCOMPARE(original->all().namedItem("a")->value(), QStringLiteral("typed"));
    original->all().namedItem("t")->setValue("original");
    QCOMPARE(copy->all().namedItem("t")->value(), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(TestDom)
#include "test_dom.moc"
