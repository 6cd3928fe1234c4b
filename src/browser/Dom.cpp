/*
 * Holds the page model. A Document owns every Node and Element in m_nodes, and elements link to
 * parent and children by raw pointers, so element lists and pointers stay valid only while their
 * document lives. Writes through setValue, text ranges, focus and submit first change the model.
 * When the top-level document has a WriteSink, each write also goes to it as an element path: the
 * frame indices from the top plus the element's source index. Frames link child documents to their
 * parent, and createElement marks the source index stale so that ensureIndex rebuilds it lazily.
 */
#include "browser/Dom.h"

#include "browser/ElementText.h"

namespace dom {

// The numeric code goes with the message, so callers can tell refusals apart, such as
// kObjectRequired and kInvalidCall.
DomError::DomError(quint32 code, const QString& what)
    : std::runtime_error(what.toStdString()), m_code(code)
{
}

// ---- ElementList

Element* ElementList::item(int index) const
{
    // An index out of range throws kObjectRequired rather than reading past the vector.
    if (index < 0 || index >= length())
        throw DomError(kObjectRequired, QStringLiteral("no element at index %1").arg(index));
    return m_items[static_cast<size_t>(index)];
}

ElementList ElementList::tags(const QString& tagName) const
{
    // createElement stores tag names in upper case, so tags("table") matches TABLE elements.
    const QString tag = tagName.toUpper();
    std::vector<Element*> out;
    for (Element* e : m_items)
        if (e->tagName() == tag)
            out.push_back(e);
    return ElementList(std::move(out));
}

ElementList ElementList::namedItems(const QString& name) const
{
    std::vector<Element*> out;
    // Matches either name or id, case-sensitively. An element whose name and id are both equal to
    // the key is still added only once.
    for (Element* e : m_items)
        if (e->name() == name || e->id() == name)
            out.push_back(e);
    return ElementList(std::move(out));
}

Element* ElementList::namedItem(const QString& name) const
{
    // Requires exactly one match: zero or two matches throw, with the count in the message.
    const ElementList found = namedItems(name);
    if (found.length() != 1)
        throw DomError(kObjectRequired,
                       QStringLiteral("%1 elements named %2").arg(found.length()).arg(name));
    return found.item(0);
}

// ---- TextRange

void TextRange::setText(const QString& text)
{
    // As a range write, SELECT is refused here, and only INPUT and TEXTAREA accept text.
    m_element->writeValue(text, true);
}

// ---- Element

bool Element::hasAttribute(const QString& name) const
{
    // Attribute names compare case-insensitively, so "VALUE" finds an attribute stored as "value".
    for (const auto& a : m_attrs)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Element::attribute(const QString& name) const
{
    for (const auto& a : m_attrs)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    return QString();
}

void Element::setAttribute(const QString& name, const QString& value)
{
    for (auto& a : m_attrs)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0) {
            a.second = value;
            return;
        }
    // A new attribute is stored lower-cased at the end. An existing one keeps its stored spelling
    // and position, and only its value changes.
    m_attrs.append({name.toLower(), value});
}

ElementList Element::children() const
{
    std::vector<Element*> out;
    for (Node* n : m_children)
        if (n->isElement())
            out.push_back(static_cast<Element*>(n));
    return ElementList(std::move(out));
}

// Depth-first and parent before children, skipping text nodes. The recursion goes as deep as the
// tree.
static void collectDescendants(const Element* e, std::vector<Element*>& out)
{
    for (Node* n : e->childNodes())
        if (n->isElement()) {
            auto* child = static_cast<Element*>(n);
            out.push_back(child);
            collectDescendants(child, out);
        }
}

// The element itself is not included, only its descendants.
ElementList Element::all() const
{
    std::vector<Element*> out;
    collectDescendants(this, out);
    return ElementList(std::move(out));
}

// Rebuilds a stale index first, so the result is the element's position in the document's preorder
// list, with the root at 0.
int Element::sourceIndex() const
{
    ownerDocument()->ensureIndex();
    return m_sourceIndex;
}

QString Element::innerText() const
{
    return elementText(*this);
}

void Element::setLayout(const QString& display, const QString& whiteSpace, bool visible)
{
    m_display = display;
    m_whiteSpace = whiteSpace;
    m_visible = visible;
}

// A written value wins. Otherwise an INPUT falls back to its value attribute, TEXTAREA and SELECT
// give an empty string, and any other tag throws.
QString Element::value() const
{
    if (m_hasValue)
        return m_value;
    if (m_tag == QLatin1String("INPUT"))
        return attribute(QStringLiteral("value"));
    if (m_tag == QLatin1String("TEXTAREA") || m_tag == QLatin1String("SELECT"))
        return QString();
    throw DomError(kInvalidCall, QStringLiteral("%1 has no value").arg(m_tag));
}

void Element::writeValue(const QString& value, bool asRange)
{
    // INPUT and TEXTAREA always take text, and SELECT takes it only through setValue, not as a
    // range.
    if (m_tag != QLatin1String("INPUT") && m_tag != QLatin1String("TEXTAREA")
        && !(m_tag == QLatin1String("SELECT") && !asRange))
        throw DomError(kInvalidCall, QStringLiteral("%1 takes no text").arg(m_tag));
    // The model changes before the sink is told, so value() reflects the write even on a snapshot
    // with no sink.
    m_value = value;
    m_hasValue = true;
    Document* doc = ownerDocument();
    if (WriteSink* sink = doc->writeSink()) {
        // pathOf may rebuild the document's index to find the source index.
        const ElementPath path = doc->pathOf(this);
        if (asRange)
            sink->setRangeText(path, value);
        else
            sink->setValue(path, value);
    }
}

void Element::setValue(const QString& value)
{
    writeValue(value, false);
}

void Element::focus()
{
    Document* doc = ownerDocument();
    // Focus is kept on the top-level document, so focusedElement() called from any frame's
    // document finds it.
    doc->topDocument()->m_focused = this;
    if (WriteSink* sink = doc->writeSink())
        sink->focus(doc->pathOf(this));
}

TextRange Element::createTextRange()
{
    if (m_tag != QLatin1String("INPUT") && m_tag != QLatin1String("TEXTAREA"))
        throw DomError(kInvalidCall, QStringLiteral("%1 has no text range").arg(m_tag));
    return TextRange(this);
}

// Rows come out as head rows, then body rows, then foot rows. Direct TR children count as body
// rows, in order with TBODY rows: a table of TFOOT, TR gives the TR first and the footer row last.
ElementList Element::rows() const
{
    if (m_tag != QLatin1String("TABLE"))
        throw DomError(kInvalidCall, QStringLiteral("%1 has no rows").arg(m_tag));
    std::vector<Element*> head, body, foot;
    for (Element* child : children()) {
        const QString t = child->tagName();
        if (t == QLatin1String("TR")) {
            body.push_back(child);
            continue;
        }
        // Other children, such as CAPTION, add no rows.
        std::vector<Element*>* group = t == QLatin1String("THEAD") ? &head
            : t == QLatin1String("TBODY")                         ? &body
            : t == QLatin1String("TFOOT")                         ? &foot
                                                                   : nullptr;
        if (group)
            for (Element* row : child->children())
                if (row->tagName() == QLatin1String("TR"))
                    group->push_back(row);
    }
    head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), foot.begin(), foot.end());
    return ElementList(std::move(head));
}

// Only direct TD and TH children count, and nested tables' cells are not included.
ElementList Element::cells() const
{
    if (m_tag != QLatin1String("TR"))
        throw DomError(kInvalidCall, QStringLiteral("%1 has no cells").arg(m_tag));
    std::vector<Element*> out;
    for (Element* child : children())
        if (child->tagName() == QLatin1String("TD") || child->tagName() == QLatin1String("TH"))
            out.push_back(child);
    return ElementList(std::move(out));
}

void Element::submit()
{
    if (m_tag != QLatin1String("FORM"))
        throw DomError(kInvalidCall, QStringLiteral("%1 cannot be submitted").arg(m_tag));
    // The flag is set whether or not a sink exists.
    m_submitted = true;
    Document* doc = ownerDocument();
    if (WriteSink* sink = doc->writeSink())
        sink->submit(doc->pathOf(this));
}

// ---- Frames

QString Frame::name() const
{
    // A frame given a fail code refuses both its name and its document with that code.
    if (m_failCode)
        throw DomError(m_failCode, QStringLiteral("frame name cannot be read"));
    return m_name;
}

std::shared_ptr<Document> Frame::document() const
{
    if (m_failCode)
        throw DomError(m_failCode, QStringLiteral("frame document cannot be read"));
    // A frame without a document throws kObjectRequired.
    if (!m_document)
        throw DomError(kObjectRequired, QStringLiteral("frame has no document"));
    // Share ownership with the top-level document, which owns every frame's document.
    if (m_owner)
        if (auto top = m_owner->topDocument()->weak_from_this().lock())
            return std::shared_ptr<Document>(top, m_document.get());
    return m_document;
}

// Unlike document(), ignores the fail code and returns null instead of throwing when there is no
// document.
std::shared_ptr<Document> Frame::privilegedDocument() const
{
    if (m_owner && m_document)
        if (auto top = m_owner->topDocument()->weak_from_this().lock())
            return std::shared_ptr<Document>(top, m_document.get());
    return m_document;
}

Frame& FrameList::item(int index) const
{
    if (index < 0 || index >= length())
        throw DomError(kObjectRequired, QStringLiteral("no frame at index %1").arg(index));
    return *(*m_frames)[static_cast<size_t>(index)];
}

// ---- Document

std::shared_ptr<Document> Document::create(const QString& url, bool isHtml)
{
    // Documents are built only here, always under a shared_ptr, which weak_from_this in Frame
    // relies on.
    return std::shared_ptr<Document>(new Document(url, isHtml));
}

Document::~Document() = default;

// Returns the first BODY or FRAMESET child of the root, and null when there is no root or neither
// is found.
Element* Document::body() const
{
    if (!m_root)
        return nullptr;
    for (Element* e : m_root->children())
        if (e->tagName() == QLatin1String("BODY") || e->tagName() == QLatin1String("FRAMESET"))
            return e;
    return nullptr;
}

// The list puts the root at 0 and then its descendants in preorder, and each element caches its
// position. Only createElement marks the index stale.
void Document::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_all.clear();
    if (m_root) {
        m_all.push_back(m_root);
        collectDescendants(m_root, m_all);
    }
    for (size_t i = 0; i < m_all.size(); ++i)
        m_all[i]->m_sourceIndex = static_cast<int>(i);
    m_indexValid = true;
}

ElementList Document::all() const
{
    ensureIndex();
    return ElementList(m_all);
}

Document* Document::topDocument()
{
    Document* d = this;
    while (d->m_parentDoc)
        d = d->m_parentDoc;
    return d;
}

// Frame indices run from the top down. A document in the second frame of the top's first frame
// gives [0, 1], and the top-level document gives an empty list.
QList<int> Document::framePath() const
{
    QList<int> path;
    for (const Document* d = this; d->m_parentDoc; d = d->m_parentDoc)
        path.prepend(d->m_indexInParent);
    return path;
}

ElementPath Document::pathOf(const Element* element) const
{
    return ElementPath{framePath(), element->sourceIndex()};
}

Element* Document::focusedElement() const
{
    const Document* d = this;
    while (d->m_parentDoc)
        d = d->m_parentDoc;
    return d->m_focused;
}

WriteSink* Document::writeSink()
{
    // The sink belongs to the top-level document, so writes from every frame go through one sink.
    return topDocument()->m_sink.get();
}

Element* Document::createElement(const QString& tagName, Element* parent)
{
    auto owned = std::unique_ptr<Element>(new Element(this, tagName.toUpper()));
    Element* e = owned.get();
    m_nodes.push_back(std::move(owned));
    // With an explicit parent the element is appended to it. Otherwise the first element becomes
    // the root, and later ones go under the root.
    if (parent) {
        e->m_parent = parent;
        parent->m_children.push_back(e);
    } else if (!m_root) {
        m_root = e;
    } else {
        e->m_parent = m_root;
        m_root->m_children.push_back(e);
    }
    m_indexValid = false;
    return e;
}

void Document::appendText(const QString& text, Element* parent)
{
    // A null parent means the root; with no root yet, the text is dropped.
    if (!parent)
        parent = m_root;
    if (!parent)
        return;
    auto owned = std::unique_ptr<Node>(new Node(Node::Kind::Text, this));
    owned->m_data = text;
    owned->m_parent = parent;
    parent->m_children.push_back(owned.get());
    m_nodes.push_back(std::move(owned));
}

Frame* Document::addFrame(Element* frameElement, const QString& name, const QString& src,
                          std::shared_ptr<Document> document, quint32 failCode)
{
    auto frame = std::make_unique<Frame>();
    frame->m_owner = this;
    frame->m_element = frameElement;
    frame->m_name = name;
    frame->m_src = src;
    frame->m_failCode = failCode;
    // The index in the parent equals this frame's position among the document's frames, which
    // framePath uses. A frame without a document still takes up a position.
    if (document) {
        document->m_parentDoc = this;
        document->m_indexInParent = static_cast<int>(m_frames.size());
    }
    frame->m_document = std::move(document);
    if (frameElement)
        frameElement->m_frame = frame.get();
    m_frames.push_back(std::move(frame));
    return m_frames.back().get();
}

// Copies elements and text only: the copy has no frames, focus or sink. Reserving m_nodes is a
// size hint.
std::shared_ptr<Document> Document::copyTree(const QString& url, bool isHtml) const
{
    auto copy = create(url, isHtml);
    copy->m_nodes.reserve(m_nodes.size());
    if (m_root)
        copy->m_root = copy->copyElement(*m_root, nullptr);
    return copy;
}

Element* Document::copyElement(const Element& from, Element* parent)
{
    // Attributes, layout and any written value are copied, while the submitted flag and frame
    // links are not. Text nodes are duplicated into the new document.
    auto owned = std::unique_ptr<Element>(new Element(this, from.m_tag));
    Element* e = owned.get();
    m_nodes.push_back(std::move(owned));
    e->m_parent = parent;
    e->m_attrs = from.m_attrs;
    e->m_display = from.m_display;
    e->m_whiteSpace = from.m_whiteSpace;
    e->m_visible = from.m_visible;
    e->m_value = from.m_value;
    e->m_hasValue = from.m_hasValue;
    e->m_children.reserve(from.m_children.size());
    for (const Node* n : from.m_children) {
        if (n->isElement()) {
            e->m_children.push_back(copyElement(*static_cast<const Element*>(n), e));
            continue;
        }
        auto text = std::unique_ptr<Node>(new Node(Node::Kind::Text, this));
        text->m_data = n->m_data;
        text->m_parent = e;
        e->m_children.push_back(text.get());
        m_nodes.push_back(std::move(text));
    }
    return e;
}

}  // namespace dom
