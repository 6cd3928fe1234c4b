// The request-form fills over the stand-in's request pages, and over documents built like
// DOCLINE's frame sets (top frames, MAINFRAME, its sub-frames and their forms) for the cases that
// no real page shows.
#include "browser/Dom.h"
#include "html/FixtureSite.h"
#include "portal/FormFill.h"
#include "support/FixtureWriteSink.h"
#include "support/RecordingPortalUi.h"

#include <QtTest>

#include <functional>

using dom::Document;
using dom::Element;

namespace {

// Every INPUT gets this text before a fill, so changedFields reports only the fields whose value a
// fill replaced.
const QString kOldText = QStringLiteral("typed before");
// Page::form gives every form all three names by default, so each of the three fills can find its
// own field in the same form.
const QStringList kAllFields = {QStringLiteral("PREFIX_LIBID"), QStringLiteral("NEED_BY_DATE"),
                                QStringLiteral("PNAME")};

// Builds a document with an HTML root holding one element tagged bodyTag. A FRAMESET body makes
// addFrame create FRAME elements in it; any other tag makes it create IFRAMEs.
std::shared_ptr<Document> frameDocument(const QString& url, const QString& bodyTag)
{
    auto doc = Document::create(url);
    Element* html = doc->createElement(QStringLiteral("HTML"), nullptr);
    doc->createElement(bodyTag, html);
    return doc;
}

// Adds a frame to parent's window and answers its document.
std::shared_ptr<Document> addFrame(Document& parent, const QString& name, quint32 failCode,
                                   const QString& bodyTag)
{
    // The frame element goes under parent's body, so its tag follows whatever frameDocument put
    // there.
    Element* holder = parent.body();
    Element* frame = parent.createElement(
        holder->tagName() == QLatin1String("FRAMESET") ? QStringLiteral("FRAME")
                                                       : QStringLiteral("IFRAME"),
        holder);
    frame->setAttribute(QStringLiteral("name"), name);
    auto doc = frameDocument(QStringLiteral("http://docline.test/") + name, bodyTag);
    // A non-zero failCode marks the frame as failed; typeBefore and changedFields skip such
    // frames, and the rows below use this to make frames unreadable.
    parent.addFrame(frame, name, doc->url(), doc, failCode);
    return doc;
}

// Each row's builder starts from a top document whose body is a FRAMESET, then adds frames to it
// or replaces it.
struct Page {
    std::shared_ptr<Document> top = frameDocument(QStringLiteral("http://docline.test/"),
                                                  QStringLiteral("FRAMESET"));

    // A top frame; MAINFRAME's document is a frame set whose sub-frames hold the forms.
    std::shared_ptr<Document> topFrame(const QString& name, quint32 failCode = 0)
    {
        // The top frame's document is itself a FRAMESET, so frames added to it through subFrame
        // become FRAME elements.
        return addFrame(*top, name, failCode, QStringLiteral("FRAMESET"));
    }
    static std::shared_ptr<Document> subFrame(Document& mainDoc, const QString& name,
                                              quint32 failCode = 0)
    {
        // Sub-frames get a BODY so forms can be placed directly in them.
        return addFrame(mainDoc, name, failCode, QStringLiteral("BODY"));
    }
    // Creates a FORM under the body with one text INPUT per entry, in order; a list that repeats a
    // name gives that name twice in the form.
    static void form(Document& doc, const QString& name, const QStringList& fields = kAllFields)
    {
        Element* form = doc.createElement(QStringLiteral("FORM"), doc.body());
        form->setAttribute(QStringLiteral("name"), name);
        for (const QString& field : fields) {
            Element* input = doc.createElement(QStringLiteral("INPUT"), form);
            input->setAttribute(QStringLiteral("type"), QStringLiteral("text"));
            input->setAttribute(QStringLiteral("name"), field);
        }
    }
};

using PageBuilder = std::function<void(Page&)>;

// The builder replaces the top document with the fixture site's page for url, so the fill walks
// that page's real frames.
PageBuilder standInPage(const QString& url)
{
    return [url](Page& p) {
        // Static, so the site is built on the first call and then shared by every builder and row.
        static const html::FixtureSite site(QStringLiteral(ZID_STANDIN_PAGES),
                                            QStringLiteral(ZID_SOURCE_DIR "/standin/routes.txt"));
        p.top = site.load(url);
    };
}

// Every field starts with text of its own, which a fill must replace whole.
void typeBefore(Document& doc)
{
    // Each document's own INPUTs get the old text, then readable frames are visited recursively.
    // Frames that failed or have no document are skipped here and in changedFields alike.
    for (Element* input : doc.all().tags(QStringLiteral("INPUT")))
        input->setInitialValue(kOldText);
    for (int i = 0; i < doc.frames().length(); ++i)
        if (!doc.frames().item(i).failCode() && doc.frames().item(i).document())
            typeBefore(*doc.frames().item(i).document());
}

// Every INPUT whose text changed, as "frame path form.field=value".
QStringList changedFields(Document& doc)
{
    // The path comes from framePath joined with slashes, so frame indices 1 then 0 give "1/0". A
    // frame path is needed to tell apart two sub-frames holding forms of the same name.
    QStringList out;
    QStringList path;
    for (int f : doc.framePath())
        path << QString::number(f);
    // Only INPUTs inside forms are read; an empty fill value still differs from kOldText and shows
    // as "...=".
    for (Element* form : doc.forms())
        for (Element* input : form->all().tags(QStringLiteral("INPUT")))
            if (input->value() != kOldText)
                out << QStringLiteral("%1 %2.%3=%4")
                           .arg(path.join(u'/'), form->name(), input->name(), input->value());
    for (int i = 0; i < doc.frames().length(); ++i)
        if (!doc.frames().item(i).failCode() && doc.frames().item(i).document())
            out << changedFields(*doc.frames().item(i).document());
    return out;
}

// A page whose field refuses the focus.
class FocusRefusingSink : public RecordingWriteSink {
public:
    // Records the focus before throwing, so the sink's list still shows a focus attempt even
    // though the field refused it.
    void focus(const dom::ElementPath& e) override
    {
        RecordingWriteSink::focus(e);
        throw dom::DomError(dom::kInvalidCall, QStringLiteral("cannot take the focus"));
    }
};

// The enumerators' order must match both kFills and the routingAt, dateAt, patronAt columns,
// because int(c.fill) indexes the expected cells.
enum class Fill { RoutingPrefix, NeedByDate, PatronName };

struct FillCase {
    Fill fill;
    QString field;
    QString value;
    QString noField;  // lblTips when nothing was typed for want of the field
};

// One entry per fill, listed in Fill's order; value is what the fill types and noField the tip it
// must leave when nothing was typed.
const FillCase kFills[] = {
    {Fill::RoutingPrefix, QStringLiteral("PREFIX_LIBID"), QStringLiteral("OHUZIM"),
     QStringLiteral("The routing prefix could not be typed: this page shows no request form "
                    "with its field.")},
    {Fill::NeedByDate, QStringLiteral("NEED_BY_DATE"), QStringLiteral("03152027"),
     QStringLiteral("The need-by date could not be typed: this page shows no request form "
                    "with its field.")},
    {Fill::PatronName, QStringLiteral("PNAME"), QStringLiteral("Roe, Rich [4711]"),
     QStringLiteral("The patron could not be typed: this page shows no request form with its "
                    "field.")},
};

// Maps a Fill to its portal function, so one loop can run all three fills over every row.
portal::FillResult runFill(Fill fill, Document& doc, const QString& value,
                           testsupport::RecordingPortalUi& ui)
{
    switch (fill) {
    case Fill::RoutingPrefix:
        return portal::FillRoutingPrefix(doc, value, ui);
    case Fill::NeedByDate:
        return portal::FillNeedByDate(doc, value, ui);
    case Fill::PatronName:
        return portal::FillPatronName(doc, value, ui);
    }
    // Reached only for a value outside the three enumerators.
    return portal::FillResult::NoField;
}

// The tip expected when the patron fill is Refused on a Locator+ page.
const QString kLocatorMessage = QStringLiteral(
    "Since this request is being made on a form from Locator+, We aren't permitted to enter data "
    "automatically here.  Instead, right-click on the chosen Patron Number,  Choose 'Copy' from "
    "the Context Menu, and then right-click in the Patron Name Box below and choose 'Paste'.");

}  // namespace

// Registers PageBuilder with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(PageBuilder)

class TestFormFill : public QObject {
    Q_OBJECT
private slots:
    void fillsTypeIntoRequestForm_data();
    void fillsTypeIntoRequestForm();
    void emptyValueEmptiesField();
    void fieldThatRefusesFocusStillGetsValue();
    void nonHtmlDocumentIsLeftAlone();
};

void TestFormFill::fillsTypeIntoRequestForm_data()
{
    // Each row builds its page from scratch through this builder, once per fill.
    QTest::addColumn<PageBuilder>("page");
    // Where each fill types: "top/sub form", or empty when it types nothing.
    QTest::addColumn<QString>("routingAt");
    QTest::addColumn<QString>("dateAt");
    QTest::addColumn<QString>("patronAt");
    QTest::addColumn<bool>("patronReportsLocator");

    // Two failure codes: rows with a refused (denied) top frame make the patron fill report
    // Refused, while a frame failing with the other code is merely passed over.
    const quint32 denied = dom::kAccessDenied;
    const quint32 other = dom::kObjectRequired;

    QTest::newRow("stand-in: unique key, ROUTING in the first sub-frame")
        << standInPage("/docline/requests/borrow/uniquekey/frame.cfm")
        << "1/0 ROUTING" << "1/0 ROUTING" << "1/0 ROUTING" << false;
    QTest::newRow("stand-in: PubMed, mainframe, lower-case routing passed over")
        << standInPage("/docline/requests/borrow/pubmed/pubmed.cfm")
        << "1/1 RouteForm" << "1/1 RouteForm" << "1/1 RouteForm" << false;
    // The expected cells show the routing prefix typed in ROUTING of the second sub-frame while
    // the date and patron go to theform in the first.
    QTest::newRow("stand-in: manual entry, theform before ROUTING")
        << standInPage("/docline/requests/borrow/pubmed/pubmedManual.cfm")
        << "1/1 ROUTING" << "1/0 theform" << "1/0 theform" << false;
    // The routing prefix and date are still typed, but the refused frame ahead of MAINFRAME makes
    // the patron fill return Refused with the Locator+ tip.
    QTest::newRow("stand-in: Locator+ request, refused top frame first")
        << standInPage("/docline/requests/borrow/locatorplusRequest.cfm")
        << "1/0 ROUTING" << "1/0 ROUTING" << "" << true;
    QTest::newRow("stand-in: Locator+ frames, every top frame refused")
        << standInPage("/docline/requests/borrow/locatorplus.cfm") << "" << "" << "" << true;
    QTest::newRow("stand-in: home page") << standInPage("/docline/home/home.cfm") << "" << ""
                                         << "" << false;

    // Frame names match whatever their case ("MainFrame"), but none of the first sub-frame's form
    // names does, so every fill moves on to ROUTING in sub-frame b.
    QTest::newRow("form names compared with case")
        << PageBuilder([](Page& p) {
               auto main = p.topFrame("MainFrame");
               auto first = Page::subFrame(*main, "a");
               Page::form(*first, "routing");
               Page::form(*first, "ROUTEFORM");
               Page::form(*first, "TheForm");
               Page::form(*Page::subFrame(*main, "b"), "ROUTING");
           })
        << "0/1 ROUTING" << "0/1 ROUTING" << "0/1 ROUTING" << false;
    // The denied sub-frame is skipped and its index still counts, so the form found in b is at
    // "0/1".
    QTest::newRow("unreadable first sub-frame")
        << PageBuilder([denied](Page& p) {
               auto main = p.topFrame("MAINFRAME");
               Page::form(*Page::subFrame(*main, "a", denied), "ROUTING");
               Page::form(*Page::subFrame(*main, "b"), "ROUTING");
           })
        << "0/1 ROUTING" << "0/1 ROUTING" << "0/1 ROUTING" << false;
    // "search" is passed over even though it holds every field; RouteForm is accepted but lacks
    // the field, so the walk stops there with NoField and the later ROUTING forms are never
    // reached.
    QTest::newRow("walk ends at the first accepted form, even without the field")
        << PageBuilder([](Page& p) {
               auto main = p.topFrame("MAINFRAME");
               auto first = Page::subFrame(*main, "a");
               Page::form(*first, "search", kAllFields);
               Page::form(*first, "RouteForm", {QStringLiteral("OTHER")});
               Page::form(*first, "ROUTING");
               Page::form(*Page::subFrame(*main, "b"), "ROUTING");
           })
        << "" << "" << "" << false;
    // A form with two fields of the same name counts as having no usable field; nothing is typed
    // and sub-frame b is not tried.
    QTest::newRow("the field's name borne twice")
        << PageBuilder([](Page& p) {
               auto main = p.topFrame("MAINFRAME");
               Page::form(*Page::subFrame(*main, "a"), "ROUTING", kAllFields + kAllFields);
               Page::form(*Page::subFrame(*main, "b"), "ROUTING");
           })
        << "" << "" << "" << false;
    // MAINFRAME's document has the form but no sub-frames, and the fills look only in the
    // sub-frames, so nothing is typed.
    QTest::newRow("form only in MAINFRAME's own document")
        << PageBuilder([](Page& p) {
               auto main = frameDocument("http://docline.test/main", "BODY");
               Page::form(*main, "ROUTING");
               p.top->addFrame(nullptr, "MAINFRAME", main->url(), main);
           })
        << "" << "" << "" << false;
    // The first MAINFRAME's sub-frame has no accepted form, so the walk goes on to the second one
    // at top index 1, giving "1/0".
    QTest::newRow("second MAINFRAME searched when the first has no form")
        << PageBuilder([](Page& p) {
               Page::form(*Page::subFrame(*p.topFrame("MAINFRAME"), "a"), "search");
               Page::form(*Page::subFrame(*p.topFrame("mainFrame"), "a"), "ROUTING");
           })
        << "1/0 ROUTING" << "1/0 ROUTING" << "1/0 ROUTING" << false;
    // A refused frame after MAINFRAME changes nothing: the fills have already typed by then, so
    // the patron is not Refused.
    QTest::newRow("refused top frame after MAINFRAME")
        << PageBuilder([denied](Page& p) {
               Page::form(*Page::subFrame(*p.topFrame("MAINFRAME"), "a"), "ROUTING");
               p.topFrame("locator", denied);
           })
        << "0/0 ROUTING" << "0/0 ROUTING" << "0/0 ROUTING" << false;
    // The failed frame at index 0 is skipped, not counted as refused, and MAINFRAME at index 1
    // gives "1/0".
    QTest::newRow("top frame failing otherwise")
        << PageBuilder([other](Page& p) {
               p.topFrame("gone", other);
               Page::form(*Page::subFrame(*p.topFrame("MAINFRAME"), "a"), "RouteForm");
           })
        << "1/0 RouteForm" << "1/0 RouteForm" << "1/0 RouteForm" << false;
    // A top document with a BODY and no frames is not searched, so a ROUTING form there gets no
    // typing.
    QTest::newRow("no frames")
        << PageBuilder([](Page& p) {
               p.top = frameDocument("http://docline.test/", "BODY");
               Page::form(*p.top, "ROUTING");
           })
        << "" << "" << "" << false;
}

void TestFormFill::fillsTypeIntoRequestForm()
{
    QFETCH(PageBuilder, page);
    QFETCH(QString, routingAt);
    QFETCH(QString, dateAt);
    QFETCH(QString, patronAt);
    QFETCH(bool, patronReportsLocator);
    // Indexed by int(c.fill), so kFills' order picks each fill's expected cell.
    const QString expectedAt[] = {routingAt, dateAt, patronAt};

    for (const FillCase& c : kFills) {
        // The page is rebuilt for each fill so one fill's typing never shows in the next one's
        // changedFields.
        Page p;
        page(p);
        typeBefore(*p.top);
        auto sink = std::make_shared<RecordingWriteSink>();
        p.top->setWriteSink(sink);
        testsupport::RecordingPortalUi ui;
        // Preset so that a successful fill can be checked to have written no tip at all.
        ui.tips = QStringLiteral("Borrow a document");

        const portal::FillResult result = runFill(c.fill, *p.top, c.value, ui);

        const QString& at = expectedAt[int(c.fill)];
        const bool locator = c.fill == Fill::PatronName && patronReportsLocator;
        // An empty cell expects Refused for the patron on a Locator+ row and NoField otherwise; a
        // filled cell expects Focused.
        QCOMPARE(result, at.isEmpty()  ? (locator ? portal::FillResult::Refused
                                                  : portal::FillResult::NoField)
                                       : portal::FillResult::Focused);
        const QStringList changed = changedFields(*p.top);
        if (at.isEmpty()) {
            QVERIFY2(changed.isEmpty(), qPrintable(c.field + u' ' + changed.join(u',')));
            QVERIFY(sink->writes.isEmpty());
            QVERIFY(!p.top->focusedElement());
        } else {
            // Exactly one field changes, e.g. "1/0 ROUTING.PNAME=Roe, Rich [4711]".
            QCOMPARE(changed, QStringList{at + u'.' + c.field + u'=' + c.value});
            // Focus first, then the typing, both handed on to the live page.
            Element* focused = p.top->focusedElement();
            QVERIFY(focused);
            QCOMPARE(focused->name(), c.field);
            // The path is taken from the field's own frame document, which is what the sink must
            // have received for both writes.
            const dom::ElementPath where = focused->ownerDocument()->pathOf(focused);
            QCOMPARE(sink->writes,
                     (QList<RecordedWrite>{{RecordedWrite::Kind::Focus, where, QString()},
                                           {RecordedWrite::Kind::RangeText, where, c.value}}));
        }

        // Failures colour the tip red (255, 0, 0); success leaves tipsWrites at 0 and the colour
        // black.
        if (locator) {
            QCOMPARE(ui.tips, kLocatorMessage);
            QCOMPARE(ui.color, QColor(255, 0, 0));
        } else if (at.isEmpty()) {
            QCOMPARE(ui.tips, c.noField);
            QCOMPARE(ui.color, QColor(255, 0, 0));
        } else {
            QCOMPARE(ui.tipsWrites, 0);
            QCOMPARE(ui.color, QColor(Qt::black));
        }
    }
}

void TestFormFill::emptyValueEmptiesField()
{
    for (const FillCase& c : kFills) {
        Page p;
        Page::form(*Page::subFrame(*p.topFrame("MAINFRAME"), "a"), "ROUTING");
        typeBefore(*p.top);
        testsupport::RecordingPortalUi ui;
        runFill(c.fill, *p.top, QString(), ui);
        // Empty text still replaces the old text whole, leaving "=" with nothing after it.
        QCOMPARE(changedFields(*p.top), QStringList{"0/0 ROUTING." + c.field + u'='});
    }
}

void TestFormFill::fieldThatRefusesFocusStillGetsValue()
{
    Page p;
    Page::form(*Page::subFrame(*p.topFrame("MAINFRAME"), "a"), "RouteForm");
    typeBefore(*p.top);
    auto sink = std::make_shared<FocusRefusingSink>();
    p.top->setWriteSink(sink);

    testsupport::RecordingPortalUi ui;

    // Because the focus threw, the result is Typed rather than Focused, yet the text still reaches
    // the field and no tip is written.
    QCOMPARE(portal::FillRoutingPrefix(*p.top, QStringLiteral("OHUZIM"), ui),
             portal::FillResult::Typed);
    QCOMPARE(ui.tipsWrites, 0);

    QCOMPARE(changedFields(*p.top), QStringList{"0/0 RouteForm.PREFIX_LIBID=OHUZIM"});
    // Both writes are recorded: the refused focus, then RangeText.
    QCOMPARE(sink->writes.size(), 2);
    QCOMPARE(sink->writes.at(1).kind, RecordedWrite::Kind::RangeText);
}

void TestFormFill::nonHtmlDocumentIsLeftAlone()
{
    // A document made with the second argument false, at a PDF address, gets NoField and the red
    // no-field tip from each fill.
    auto doc = Document::create(QStringLiteral("http://docline.test/report.pdf"), false);
    for (const FillCase& c : kFills) {
        testsupport::RecordingPortalUi ui;
        QCOMPARE(runFill(c.fill, *doc, c.value, ui), portal::FillResult::NoField);
        QCOMPARE(ui.tips, c.noField);
        QCOMPARE(ui.color, QColor(255, 0, 0));
    }
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestFormFill)
#include "test_form_fill.moc"
