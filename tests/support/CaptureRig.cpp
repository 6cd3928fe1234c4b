/*
 * Sets up the capture tests and builds small pages in memory. CaptureRig's members are initialized
 * in declaration order, so platform exists before mod is built from it, and env is built last from
 * mod, ui and the platform's dialogs and file system. env's callback appends each routed text to
 * routedTexts. The pages helpers build documents directly through the dom model, with no parsing.
 * add gives each element a display from a small tag table and a white-space derived from its text.
 * frameset attaches ready-made documents, or refusal codes, to frame elements.
 */
#include "support/CaptureRig.h"

#include <QDir>

CaptureRig::CaptureRig()
    : mod(platform.platform(), platform.appFolder()),
      env{mod, ui, platform.dialogs, platform.fs,
          [this](const QString& text) { routedTexts.append(text); }}
{
    // gHostRoot is assigned before PrepareFolders runs. exchangeFiles also reads it, joining it
    // directly to each folder name.
    mod.gHostRoot = platform.dataRoot();
    mod.PrepareFolders();
    mod.gLIBID = QStringLiteral("MDUNIV");
}

QByteArray CaptureRig::borrowFile(const QString& name) const
{
    return PlatformRig::readBytes(borrowPath(name));
}

QByteArray CaptureRig::loanFile(const QString& name) const
{
    return PlatformRig::readBytes(loanPath(name));
}

QStringList CaptureRig::exchangeFiles() const
{
    QStringList files;
    // The first folder is listed before the second, and each folder's files are sorted by name, so
    // the result has a stable order for comparisons.
    for (const QString& folder : {QStringLiteral("DIVizera"), QStringLiteral("ZUVudo")}) {
        const QDir dir(mod.gHostRoot + folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            files.append(folder + u'/' + name);
    }
    return files;
}

void CaptureRig::save(const std::shared_ptr<dom::Document>& top, int kind,
                      const core::RecognitionView& recognition)
{
    capture::SaveRequestPage(env, top, kind, recognition);
}

namespace pages {

namespace {

QString displayOf(const QString& tag)
{
    static const QHash<QString, QString> displays{
        {QStringLiteral("TABLE"), QStringLiteral("table")},
        {QStringLiteral("TBODY"), QStringLiteral("table-row-group")},
        {QStringLiteral("TR"), QStringLiteral("table-row")},
        {QStringLiteral("TD"), QStringLiteral("table-cell")},
        {QStringLiteral("TH"), QStringLiteral("table-cell")},
        {QStringLiteral("LI"), QStringLiteral("list-item")},
        {QStringLiteral("SPAN"), QStringLiteral("inline")},
        {QStringLiteral("B"), QStringLiteral("inline")},
        {QStringLiteral("A"), QStringLiteral("inline")},
        {QStringLiteral("FRAME"), QStringLiteral("block")},
    };
    // The lookup is case-insensitive through toUpper. Unlisted tags default to block, unlike the
    // parser's inline default, so "p" and "div" are block while "span" is inline.
    return displays.value(tag.toUpper(), QStringLiteral("block"));
}

}  // namespace

dom::Element* Page::add(const QString& tag, dom::Element* parent, const QString& text)
{
    // A null parent means the page body. Every page element except body itself therefore needs
    // body to exist first.
    dom::Element* e = doc->createElement(tag, parent ? parent : body);
    // Runs of blanks (DOCLINE's bill-to labels) are kept as a pre-formatted cell keeps them.
    const bool pre = text.contains(QLatin1String("  "));
    e->setLayout(displayOf(tag), pre ? QStringLiteral("pre") : QStringLiteral("normal"), true);
    // Empty text adds no text node, leaving the element childless.
    if (!text.isEmpty())
        doc->appendText(text, e);
    return e;
}

// Builds table, tbody, tr and td, with one td per string and one tr per list. An empty row list
// gives a table with an empty tbody.
dom::Element* Page::table(const QList<QStringList>& rows, dom::Element* parent)
{
    dom::Element* t = add(QStringLiteral("table"), parent);
    dom::Element* tbody = add(QStringLiteral("tbody"), t);
    for (const QStringList& cells : rows) {
        dom::Element* tr = add(QStringLiteral("tr"), tbody);
        for (const QString& cell : cells)
            add(QStringLiteral("td"), tr, cell);
    }
    return t;
}

Page page(const QString& url)
{
    Page p;
    p.doc = dom::Document::create(url);
    dom::Element* html = p.doc->createElement(QStringLiteral("html"), nullptr);
    html->setLayout(QStringLiteral("block"), QStringLiteral("normal"), true);
    // body is added with an explicit parent because p.body is still null at this point.
    p.body = p.add(QStringLiteral("body"), html);
    return p;
}

FrameSpec refused(quint32 code)
{
    // A refused frame carries no document, only its fail code, under the name LOCATOR.
    return FrameSpec{QStringLiteral("LOCATOR"), nullptr, code};
}

std::shared_ptr<dom::Document> frameset(const QList<FrameSpec>& frames)
{
    auto doc = dom::Document::create(QStringLiteral("https://docline.test/frames"));
    dom::Element* html = doc->createElement(QStringLiteral("html"), nullptr);
    dom::Element* set = doc->createElement(QStringLiteral("frameset"), html);
    for (const FrameSpec& f : frames) {
        dom::Element* e = doc->createElement(QStringLiteral("frame"), set);
        e->setAttribute(QStringLiteral("name"), f.name);
        // Every frame's src is recorded as about:blank whatever document it holds. Only f.doc and
        // f.failCode decide what it contains.
        doc->addFrame(e, f.name, QStringLiteral("about:blank"), f.doc, f.failCode);
    }
    return doc;
}

FrameSpec mainWithSub(const std::shared_ptr<dom::Document>& working, const QString& name)
{
    // The main frame is itself a frameset: its RECEIPT frame holds the working page, and its
    // ACTIONS frame holds an empty generated page.
    return FrameSpec{name, frameset({FrameSpec{QStringLiteral("RECEIPT"), working, 0},
                                     FrameSpec{QStringLiteral("ACTIONS"), page().doc, 0}}),
                     0};
}

FrameSpec mainOwn(const std::shared_ptr<dom::Document>& working, const QString& name)
{
    return FrameSpec{name, working, 0};
}

std::shared_ptr<dom::Document> tablesPage(const QList<QList<QStringList>>& tables)
{
    Page p = page();
    for (const auto& rows : tables)
        p.table(rows);
    return p.doc;
}

QByteArray tablesRecord(const dom::Document& working)
{
    QByteArray bytes;
    // Each TABLE's innerText is converted to Latin-1 and framed by CRLF on both sides, so a table
    // whose text is "a\tb" adds "\r\na\tb\r\n".
    for (dom::Element* t : working.all().tags(QStringLiteral("TABLE")))
        bytes += "\r\n" + t->innerText().toLatin1() + "\r\n";
    return bytes;
}

}  // namespace pages
