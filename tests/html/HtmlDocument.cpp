/*
 * Parses HTML with gumbo and rebuilds the result in the dom model through Builder, which walks
 * gumbo's tree depth-first from the root. Each element is created under its parent and given its
 * attributes and then its layout. Display comes from a default table, tag rules and the style
 * attribute, while white-space and visibility start from the parent's values, which are already
 * set. Frame and iframe elements are resolved as they are reached, before their children, by
 * handing the caller's FrameResolver the src resolved against the page URL and depth + 1. After
 * the children are built, textarea and select elements get initial values taken from their
 * content.
 */
#include "html/HtmlDocument.h"

#include "browser/Dom.h"

#include <QHash>

#include <gumbo.h>

namespace html {

namespace {

// The browser's default display of each element (its default style sheet), inline otherwise.
const QHash<QString, QString>& defaultDisplays()
{
    // The table is built once, on the first call, and is shared by every later parse.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto set = [&t](std::initializer_list<const char*> tags, const char* display) {
            for (const char* tag : tags)
                t.insert(QString::fromLatin1(tag), QString::fromLatin1(display));
        };
        set({"head", "script", "style", "title", "template", "meta", "link", "base", "noscript",
             "datalist", "param", "area", "noembed", "noframes", "rp", "source", "track"},
            "none");
        set({"html", "body", "address", "blockquote", "center", "div", "figure", "figcaption",
             "footer", "form", "header", "hr", "legend", "listing", "main", "p", "plaintext",
             "pre", "xmp", "details", "summary", "article", "aside", "h1", "h2", "h3", "h4", "h5",
             "h6", "hgroup", "nav", "section", "dir", "dd", "dl", "dt", "menu", "ol", "ul",
             "fieldset", "frameset", "frame", "optgroup", "option", "search"},
            "block");
        set({"li"}, "list-item");
        set({"table"}, "table");
        set({"caption"}, "table-caption");
        set({"colgroup"}, "table-column-group");
        set({"col"}, "table-column");
        set({"thead"}, "table-header-group");
        set({"tbody"}, "table-row-group");
        set({"tfoot"}, "table-footer-group");
        set({"tr"}, "table-row");
        set({"td", "th"}, "table-cell");
        set({"button", "input", "select", "textarea", "meter", "progress", "marquee"},
            "inline-block");
        set({"ruby"}, "ruby");
        set({"rt"}, "ruby-text");
        return t;
    }();
    return table;
}

// An empty result means the tag has no white-space of its own and inherits its parent's. nowrap on
// td or th counts only when the attribute is present, whatever its value.
QString defaultWhiteSpace(const QString& tag, const dom::Element& e)
{
    if (tag == QLatin1String("pre") || tag == QLatin1String("xmp") || tag == QLatin1String("listing")
        || tag == QLatin1String("plaintext"))
        return QStringLiteral("pre");
    if (tag == QLatin1String("textarea"))
        return QStringLiteral("pre-wrap");
    if (tag == QLatin1String("nobr")
        || ((tag == QLatin1String("td") || tag == QLatin1String("th")) && e.hasAttribute(QStringLiteral("nowrap"))))
        return QStringLiteral("nowrap");
    return QString();
}

struct Style {
    QString display;
    QString whiteSpace;
    QString visibility;
};

// The declarations of a style attribute that the element text needs.
Style inlineStyle(const QString& css)
{
    Style style;
    // Only display, white-space and visibility are kept, each lowercased, and a later declaration
    // overrides an earlier one. "Display: None !important; color:red" gives display "none".
    for (const QString& declaration : css.split(QLatin1Char(';'))) {
        // Pieces without a colon, such as the empty one after a trailing ';', are skipped.
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        QString value = declaration.mid(colon + 1).trimmed().toLower();
        // The priority flag is dropped and the rest is kept, so "none !important" becomes "none".
        // A value left empty is ignored.
        value.remove(QLatin1String("!important"));
        value = value.trimmed();
        if (value.isEmpty())
            continue;
        if (property == QLatin1String("display"))
            style.display = value;
        else if (property == QLatin1String("white-space"))
            style.whiteSpace = value;
        else if (property == QLatin1String("visibility"))
            style.visibility = value;
    }
    return style;
}

QString fromPiece(const char* data, size_t length)
{
    return QString::fromUtf8(data, static_cast<qsizetype>(length));
}

// Known tags use gumbo's lowercase normalized name. Unknown tags are cut down from their original
// source text to the bare name and lowercased, so "<My-Widget x=1>" gives "my-widget".
QString tagNameOf(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return fromPiece(piece.data, piece.length).toLower();
}

// Appends the text of all descendant non-element nodes in document order, recursing through child
// elements.
void textOf(const dom::Element& e, QString& out)
{
    for (const dom::Node* n : e.childNodes()) {
        if (n->isElement())
            textOf(static_cast<const dom::Element&>(*n), out);
        else
            out += n->data();
    }
}

class Builder {
public:
    // m_base is the document's own address, against which relative frame src values are resolved.
    Builder(dom::Document& doc, const FrameResolver& resolver, int depth)
        : m_doc(doc), m_resolver(resolver), m_depth(depth), m_base(QUrl(doc.url()))
    {
    }

    void element(const GumboNode* node, dom::Element* parent)
    {
        const GumboElement& g = node->v.element;
        const QString tag = tagNameOf(g);
        dom::Element* e = m_doc.createElement(tag, parent);
        for (unsigned i = 0; i < g.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(g.attributes.data[i]);
            e->setAttribute(QString::fromUtf8(a->name), QString::fromUtf8(a->value));
        }
        // Layout is set before the children are built because each child reads its parent's
        // white-space and visibility.
        layout(tag, *e, parent);
        if (tag == QLatin1String("frame") || tag == QLatin1String("iframe"))
            frame(*e);
        for (unsigned i = 0; i < g.children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(g.children.data[i]);
            switch (child->type) {
            case GUMBO_NODE_ELEMENT:
            // Template nodes are built like ordinary elements, so their content becomes children
            // in the model.
            case GUMBO_NODE_TEMPLATE:
                element(child, e);
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                m_doc.appendText(QString::fromUtf8(child->v.text.text), e);
                break;
            // Comment and document nodes are dropped.
            default:
                break;
            }
        }
        // These run after the loop because the value depends on text and option children that must
        // already exist.
        if (tag == QLatin1String("textarea")) {
            QString text;
            textOf(*e, text);
            e->setInitialValue(text);
        } else if (tag == QLatin1String("select")) {
            selectValue(*e);
        }
    }

private:
    void layout(const QString& tag, dom::Element& e, const dom::Element* parent)
    {
        // A tag missing from the table defaults to inline.
        QString display = defaultDisplays().value(tag, QStringLiteral("inline"));
        // A hidden attribute, input type=hidden (in any case) and a dialog without open all force
        // display none. An open dialog is block.
        if (e.hasAttribute(QStringLiteral("hidden"))
            || (tag == QLatin1String("input")
                && e.attribute(QStringLiteral("type")).compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0)
            || (tag == QLatin1String("dialog") && !e.hasAttribute(QStringLiteral("open"))))
            display = QStringLiteral("none");
        else if (tag == QLatin1String("dialog"))
            display = QStringLiteral("block");
        // The root has no parent, so it starts from white-space normal and visible.
        QString whiteSpace = parent ? parent->whiteSpace() : QStringLiteral("normal");
        bool visible = parent ? parent->isVisible() : true;
        if (const QString ws = defaultWhiteSpace(tag, e); !ws.isEmpty())
            whiteSpace = ws;
        if (e.hasAttribute(QStringLiteral("style"))) {
            const Style style = inlineStyle(e.attribute(QStringLiteral("style")));
            // "inherit" leaves the tag default in place rather than copying the parent's display,
            // and "initial" means inline. A div with style="display:initial" therefore becomes
            // inline.
            if (!style.display.isEmpty() && style.display != QLatin1String("inherit"))
                display = style.display == QLatin1String("initial") ? QStringLiteral("inline") : style.display;
            if (!style.whiteSpace.isEmpty() && style.whiteSpace != QLatin1String("inherit"))
                whiteSpace = style.whiteSpace == QLatin1String("initial") ? QStringLiteral("normal") : style.whiteSpace;
            // Visibility is inherited, but a child with visibility:visible shows again inside a
            // hidden parent. Display none does not change this flag.
            if (style.visibility == QLatin1String("hidden") || style.visibility == QLatin1String("collapse"))
                visible = false;
            else if (style.visibility == QLatin1String("visible") || style.visibility == QLatin1String("initial"))
                visible = true;
        }
        e.setLayout(display, whiteSpace, visible);
    }

    void frame(dom::Element& e)
    {
        const QString src = e.attribute(QStringLiteral("src")).trimmed();
        const QString name = e.attribute(QStringLiteral("name"));
        // An empty src or about:blank gets a blank document at once and never reaches the
        // resolver. Its fail code stays 0.
        if (src.isEmpty() || src == QLatin1String("about:blank")) {
            m_doc.addFrame(&e, name, src, blankDocument());
            return;
        }
        FrameContent content;
        // Without a resolver the frame is added with a null document and fail code 0.
        if (m_resolver)
            content = m_resolver(m_base.resolved(QUrl(src)), m_depth + 1);
        m_doc.addFrame(&e, name, src, std::move(content.document), content.failCode);
    }

    void selectValue(dom::Element& select)
    {
        const dom::ElementList options = select.all().tags(QStringLiteral("OPTION"));
        if (options.isEmpty())
            return;
        // The first option that carries a selected attribute wins; if none does, the first option
        // is used. Options inside optgroups are included because the search covers all
        // descendants.
        dom::Element* chosen = options.item(0);
        for (dom::Element* o : options)
            if (o->hasAttribute(QStringLiteral("selected"))) {
                chosen = o;
                break;
            }
        // A value attribute, even an empty one, takes precedence over the text. Without it, the
        // text is whitespace-simplified, so " Two  items " gives "Two items".
        if (chosen->hasAttribute(QStringLiteral("value"))) {
            select.setInitialValue(chosen->attribute(QStringLiteral("value")));
        } else {
            QString text;
            textOf(*chosen, text);
            select.setInitialValue(text.simplified());
        }
    }

    dom::Document& m_doc;
    // Kept as a reference: the Builder exists only inside parseDocument, where the caller's
    // resolver is alive.
    const FrameResolver& m_resolver;
    int m_depth;
    QUrl m_base;
};

}  // namespace

std::shared_ptr<dom::Document> parseDocument(const QString& html, const QString& url,
                                             const FrameResolver& resolver, int depth)
{
    auto doc = dom::Document::create(url, true);
    // The byte buffer must outlive the gumbo output, because tagNameOf reads original_tag pieces
    // that point into it while the tree is built.
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(),
                                                   static_cast<size_t>(utf8.size()));
    // Builder starts only from an element root. Any other root leaves the document empty.
    if (output->root && output->root->type == GUMBO_NODE_ELEMENT) {
        Builder builder(*doc, resolver, depth);
        builder.element(output->root, nullptr);
    }
    // The gumbo tree is freed only after the build. The model holds its own QString copies of
    // names, attributes and text.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return doc;
}

std::shared_ptr<dom::Document> blankDocument(const QString& url)
{
    // HTML5 parsing of empty input still yields html, head and body, so a blank document has those
    // three elements.
    return parseDocument(QString(), url);
}

}  // namespace html
