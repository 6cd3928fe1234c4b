#include "browser/ElementText.h"

#include "browser/Dom.h"

#include <vector>

// The text of an element as the engine's innerText gives it: the rendered text collection of
// the HTML standard, with CSS white-space processing done on the way, then CR LF line ends.
namespace dom {

namespace {

bool is(const QString& value, const char* literal)
{
    return value == QLatin1String(literal);
}

enum class Space { Collapse, Preserve, PreserveLines };

Space spaceMode(const QString& whiteSpace)
{
    if (is(whiteSpace, "pre") || is(whiteSpace, "pre-wrap") || is(whiteSpace, "break-spaces"))
        return Space::Preserve;
    if (is(whiteSpace, "pre-line"))
        return Space::PreserveLines;
    return Space::Collapse;
}

bool isInlineLevel(const QString& display)
{
    return display.isEmpty() || is(display, "inline") || is(display, "contents")
        || display.startsWith(QLatin1String("inline-")) || display.startsWith(QLatin1String("ruby"));
}

// Inline boxes whose contents are a formatting context of their own (inline-block…).
bool isInlineContainer(const QString& display)
{
    return display.startsWith(QLatin1String("inline-"));
}

bool isBlockLevel(const QString& display)
{
    return is(display, "block") || is(display, "list-item") || is(display, "table")
        || is(display, "flex") || is(display, "grid") || is(display, "flow-root")
        || is(display, "table-caption");
}

// Replaced and form-control elements: a box in the line, but no text of their own.
bool isAtomic(const QString& tag)
{
    static const char* const tags[] = {"INPUT", "TEXTAREA", "IMG", "IFRAME", "FRAME",
                                       "OBJECT", "EMBED", "VIDEO", "AUDIO", "CANVAS", "METER",
                                       "PROGRESS", "SVG", "MATH"};
    for (const char* t : tags)
        if (tag == QLatin1String(t))
            return true;
    return false;
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

const Element* asElement(const Node* n)
{
    return n->isElement() ? static_cast<const Element*>(n) : nullptr;
}

// Another rendered box of the given display follows e among its siblings.
bool followedBy(const Element& e, const char* display)
{
    const auto& siblings = e.parent()->childNodes();
    bool after = false;
    for (const Node* n : siblings) {
        if (n == &e) {
            after = true;
            continue;
        }
        if (const Element* s = after ? asElement(n) : nullptr)
            if (is(s->display(), display))
                return true;
    }
    return false;
}

bool isRowGroup(const QString& display)
{
    return is(display, "table-row-group") || is(display, "table-header-group")
        || is(display, "table-footer-group");
}

bool isLastCell(const Element& cell)
{
    return !cell.parent() || !followedBy(cell, "table-cell");
}

bool isLastRow(const Element& row)
{
    const Element* parent = row.parent();
    if (!parent)
        return true;
    if (followedBy(row, "table-row"))
        return false;
    if (!isRowGroup(parent->display()) || !parent->parent())
        return true;
    // Rows in a later row group of the same table.
    bool after = false;
    for (const Node* n : parent->parent()->childNodes()) {
        if (n == parent) {
            after = true;
            continue;
        }
        const Element* group = after ? asElement(n) : nullptr;
        if (group && isRowGroup(group->display()))
            for (const Node* m : group->childNodes())
                if (const Element* r = asElement(m); r && is(r->display(), "table-row"))
                    return false;
    }
    return true;
}

void appendTextContent(const Element& e, QString& out)
{
    for (const Node* n : e.childNodes()) {
        if (const Element* child = asElement(n))
            appendTextContent(*child, out);
        else
            out += n->data();
    }
}

// Collects the items of the rendered text: strings and required line break counts, with white
// space collapsed as the lines are laid out.
class Collector {
public:
    QString finish()
    {
        // Required line breaks at the start and the end go; a run of them becomes the largest.
        QString out;
        int pendingBreaks = 0;
        bool any = false;
        for (const Item& item : m_items) {
            if (item.breaks >= 0) {
                pendingBreaks = std::max(pendingBreaks, item.breaks);
                continue;
            }
            if (item.text.isEmpty())
                continue;
            if (any)
                for (int i = 0; i < pendingBreaks; ++i)
                    out += QLatin1String("\r\n");
            pendingBreaks = 0;
            any = true;
            for (QChar c : item.text) {
                if (c == QLatin1Char('\n'))
                    out += QLatin1String("\r\n");
                else
                    out += c;
            }
        }
        return out;
    }

    void walkChildren(const Element& e)
    {
        for (const Node* n : e.childNodes()) {
            if (const Element* child = asElement(n))
                walkElement(*child);
            else if (!is(e.tagName(), "FRAMESET"))  // a frameset lays out frames, never text
                text(n->data(), spaceMode(e.whiteSpace()), e.isVisible());
        }
    }

private:
    struct Item {
        QString text;
        int breaks = -1;  // a required line break count, or -1 for text
    };

    void walkElement(const Element& e)
    {
        const QString& display = e.display();
        if (is(display, "none"))
            return;
        const bool visible = e.isVisible();
        const QString& tag = e.tagName();
        if (isAtomic(tag)) {
            contentBox();
            return;
        }
        if (tag == QLatin1String("SELECT")) {
            // The engine gives each option's text on a line of its own.
            contentBox();
            if (visible)
                options(e);
            return;
        }
        if (tag == QLatin1String("BR")) {
            if (visible)
                literal(QStringLiteral("\n"));
            else
                lineBoundary();
            return;
        }
        if (isInlineLevel(display)) {
            if (isInlineContainer(display)) {
                flushSpace();
                lineBoundary();
            }
            walkChildren(e);
            if (isInlineContainer(display)) {
                lineBoundary();
                m_lineStart = false;
            }
            return;
        }
        int breaks = 0;
        if (visible && tag == QLatin1String("P"))
            breaks = 2;
        else if (visible && isBlockLevel(display))
            breaks = 1;
        boundary(breaks);
        walkChildren(e);
        if (visible && is(display, "table-cell") && !isLastCell(e))
            literal(QStringLiteral("\t"));
        else if (visible && is(display, "table-row") && !isLastRow(e))
            literal(QStringLiteral("\n"));
        boundary(breaks);
    }

    void options(const Element& select)
    {
        for (const Node* n : select.childNodes()) {
            const Element* child = asElement(n);
            if (!child)
                continue;
            if (child->tagName() == QLatin1String("OPTION")) {
                QString text;
                appendTextContent(*child, text);
                m_items.push_back(Item{QString(), 1});
                m_items.push_back(Item{text.simplified(), -1});
                m_items.push_back(Item{QString(), 1});
            } else if (child->tagName() == QLatin1String("OPTGROUP")) {
                m_items.push_back(Item{QString(), 1});
                options(*child);
                m_items.push_back(Item{QString(), 1});
            }
        }
    }

    // A run of text; hidden text is laid out (it takes its place in the line) but not collected.
    void text(const QString& data, Space mode, bool visible)
    {
        QString& out = current();
        for (QChar c : data) {
            const bool newline = c == QLatin1Char('\n');
            if (mode == Space::Preserve || (mode == Space::PreserveLines && newline)) {
                if (newline) {
                    m_pendingSpace = false;
                    m_lineStart = true;
                } else {
                    if (m_pendingSpace)
                        out += QLatin1Char(' ');
                    m_pendingSpace = false;
                    m_lineStart = false;
                }
                if (visible)
                    out += c;
                continue;
            }
            if (isSpace(c)) {
                if (!m_lineStart)
                    m_pendingSpace = true;
                continue;
            }
            if (m_pendingSpace)
                out += QLatin1Char(' ');
            m_pendingSpace = false;
            m_lineStart = false;
            if (visible)
                out += c;
        }
    }

    // A box in the line that shows no text: spaces on either side of it do not meet.
    void contentBox()
    {
        flushSpace();
        m_lineStart = false;
    }

    void flushSpace()
    {
        if (m_pendingSpace)
            current() += QLatin1Char(' ');
        m_pendingSpace = false;
    }

    // The edge of a block box: spaces at the ends of its lines go.
    void lineBoundary()
    {
        m_pendingSpace = false;
        m_lineStart = true;
    }

    void boundary(int breaks)
    {
        lineBoundary();
        if (breaks > 0)
            m_items.push_back(Item{QString(), breaks});
    }

    void literal(const QString& s)
    {
        lineBoundary();
        current() += s;
    }

    QString& current()
    {
        if (m_items.empty() || m_items.back().breaks >= 0)
            m_items.push_back(Item{});
        return m_items.back().text;
    }

    std::vector<Item> m_items;
    bool m_lineStart = true;
    bool m_pendingSpace = false;
};

bool isRendered(const Element& element)
{
    for (const Element* e = &element; e; e = e->parent())
        if (is(e->display(), "none"))
            return false;
    return true;
}

}  // namespace

QString elementText(const Element& element)
{
    if (element.tagName() == QLatin1String("FRAME") || element.tagName() == QLatin1String("IFRAME"))
        return QString();
    if (!isRendered(element)) {
        // As the engine does for an element without a box: its text content.
        QString raw;
        appendTextContent(element, raw);
        raw.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return raw;
    }
    Collector collector;
    collector.walkChildren(element);
    return collector.finish();
}

}  // namespace dom
