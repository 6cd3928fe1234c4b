#pragma once
// The HTML document model the program reads and writes: a snapshot of a page (the top-level
// document and every frame it may read) built from the live engine or from a parsed file.
// Reads that fail throw dom::DomError with a code; writes change the snapshot and are handed, in
// order, to the document's WriteSink, which applies them to the live page.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <stdexcept>
#include <vector>

namespace dom {

// Failure codes, as the program tests them.
inline constexpr quint32 kAccessDenied = 0x80070005u;  // a frame of another origin
inline constexpr quint32 kObjectRequired = 91;        // no element there (index out of range…)
inline constexpr quint32 kInvalidCall = 5;            // operation not supported on this node

class DomError : public std::runtime_error {
public:
    DomError(quint32 code, const QString& what);
    quint32 code() const { return m_code; }
private:
    quint32 m_code;
};

class Document;
class Element;
class Frame;

class Node {
public:
    enum class Kind { Element, Text };
    virtual ~Node() = default;
    Kind kind() const { return m_kind; }
    bool isElement() const { return m_kind == Kind::Element; }
    Element* parent() const { return m_parent; }
    Document* ownerDocument() const { return m_doc; }
    const QString& data() const { return m_data; }  // a text node's text

protected:
    Node(Kind kind, Document* doc) : m_kind(kind), m_doc(doc) {}

private:
    friend class Document;
    Kind m_kind;
    Document* m_doc;
    Element* m_parent = nullptr;
    QString m_data;
};

// An ordered collection of elements (the old model's collections).
class ElementList {
public:
    ElementList() = default;
    explicit ElementList(std::vector<Element*> items) : m_items(std::move(items)) {}
    int length() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Element* item(int index) const;  // throws DomError(kObjectRequired) when out of range
    ElementList tags(const QString& tagName) const;  // filter by tag, case ignored
    // Elements whose name or id equals name (exact).
    ElementList namedItems(const QString& name) const;
    // The one element of that name; throws DomError(kObjectRequired) when none or several.
    Element* namedItem(const QString& name) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Element*> m_items;
};

class TextRange {
public:
    explicit TextRange(Element* element) : m_element(element) {}
    void setText(const QString& text);  // replaces the whole text of the input it spans
private:
    Element* m_element;
};

class Element : public Node {
public:
    QString tagName() const { return m_tag; }  // upper case ("TABLE")
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;  // name case ignored; "" when absent
    QString name() const { return attribute(QStringLiteral("name")); }
    QString id() const { return attribute(QStringLiteral("id")); }
    const QList<QPair<QString, QString>>& attributes() const { return m_attrs; }

    const std::vector<Node*>& childNodes() const { return m_children; }
    ElementList children() const;  // child elements
    ElementList all() const;       // descendant elements in document order

    // Index in the owner document's collection of all elements.
    int sourceIndex() const;

    // Element text: the text of the element and its descendants as laid out, CR LF line ends.
    QString innerText() const;

    // Layout facts that the element text needs (from the live page's computed style, or from tag
    // defaults and inline styles for parsed files).
    const QString& display() const { return m_display; }        // "block", "none", "table-cell"…
    const QString& whiteSpace() const { return m_whiteSpace; }  // "normal", "pre"…
    bool isVisible() const { return m_visible; }                // visibility is not hidden
    void setLayout(const QString& display, const QString& whiteSpace, bool visible);

    // Form controls (INPUT, TEXTAREA, SELECT).
    QString value() const;
    void setValue(const QString& value);  // also sent to the live page
    void focus();                          // also sent to the live page
    TextRange createTextRange();           // INPUT and TEXTAREA; throws DomError(kInvalidCall)

    // Tables and forms.
    // TABLE: its rows as the DOM orders them: THEAD rows, then the table's own and TBODY rows,
    // then TFOOT rows, each in document order; rows of nested tables are not included.
    ElementList rows() const;
    ElementList cells() const;  // TR: its TD and TH cells
    void submit();              // FORM; also sent to the live page
    bool wasSubmitted() const { return m_submitted; }

    // The frame this FRAME/IFRAME element holds, or null.
    Frame* contentFrame() const { return m_frame; }

    // Building (parsers and snapshot readers).
    void setAttribute(const QString& name, const QString& value);
    void setInitialValue(const QString& value) { m_value = value; m_hasValue = true; }

private:
    friend class Document;
    friend class TextRange;
    Element(Document* doc, const QString& tag) : Node(Kind::Element, doc), m_tag(tag) {}
    void writeValue(const QString& value, bool asRange);

    QString m_tag;
    QList<QPair<QString, QString>> m_attrs;
    std::vector<Node*> m_children;
    QString m_display = QStringLiteral("inline");
    QString m_whiteSpace = QStringLiteral("normal");
    bool m_visible = true;
    QString m_value;
    bool m_hasValue = false;
    bool m_submitted = false;
    Frame* m_frame = nullptr;
    mutable int m_sourceIndex = -1;  // kept by the document's index
};

// A frame of a document's window. A frame of another origin refuses reads of its name and
// document with kAccessDenied, as the engine does; failCode says how a read fails (0: readable).
class Frame {
public:
    QString name() const;                                // throws DomError(failCode)
    // Throws DomError(failCode), or kObjectRequired when the frame has no document. The pointer
    // keeps the whole snapshot alive, so a frame's document outlives its parent's handle.
    std::shared_ptr<Document> document() const;
    Element* frameElement() const { return m_element; }  // in the parent document
    quint32 failCode() const { return m_failCode; }
    QString src() const { return m_src; }                // as written in the parent
    // The frame's document as the engine itself holds it, also for a frame of another origin
    // (null when none was loaded). Only for the engine's own commands (select-all, copy), never
    // for reads that the page's scripts could not make.
    std::shared_ptr<Document> privilegedDocument() const;

private:
    friend class Document;
    Document* m_owner = nullptr;
    Element* m_element = nullptr;
    QString m_name;
    QString m_src;
    std::shared_ptr<Document> m_document;
    quint32 m_failCode = 0;
};

class FrameList {
public:
    explicit FrameList(const std::vector<std::unique_ptr<Frame>>* frames) : m_frames(frames) {}
    int length() const { return static_cast<int>(m_frames->size()); }
    Frame& item(int index) const;  // throws DomError(kObjectRequired) when out of range
private:
    const std::vector<std::unique_ptr<Frame>>* m_frames;
};

// Where an element lives in a snapshot: the frame indices from the top-level document down, and
// its index in that document's collection of all elements.
struct ElementPath {
    QList<int> frames;
    int sourceIndex = -1;
    bool operator==(const ElementPath&) const = default;
};

// Receives the writes made to a snapshot, in order, to apply them to the page it came from.
class WriteSink {
public:
    virtual ~WriteSink() = default;
    virtual void setValue(const ElementPath& element, const QString& value) = 0;
    virtual void setRangeText(const ElementPath& element, const QString& text) = 0;
    virtual void focus(const ElementPath& element) = 0;
    virtual void submit(const ElementPath& form) = 0;
};

class Document : public std::enable_shared_from_this<Document> {
public:
    static std::shared_ptr<Document> create(const QString& url, bool isHtml = true);
    ~Document();

    QString url() const { return m_url; }  // the document's location
    bool isHtml() const { return m_isHtml; }
    // False for the stand-in of a page the browser could not read or model: it has no elements
    // or frames, whatever the page showed.
    bool wasRead() const { return m_read; }
    void markUnread() { m_read = false; }

    Element* documentElement() const { return m_root; }
    Element* body() const;             // null when there is none
    ElementList all() const;           // every element in document order
    ElementList forms() const { return all().tags(QStringLiteral("FORM")); }
    FrameList frames() const { return FrameList(&m_frames); }  // the window's frames

    Document* parentDocument() const { return m_parentDoc; }
    Document* topDocument();
    QList<int> framePath() const;  // frame indices from the top-level document down to this one
    ElementPath pathOf(const Element* element) const;

    // The element that last received the focus anywhere in this snapshot (top-level document).
    Element* focusedElement() const;

    // Writes are handed to the sink of the top-level document, if any.
    void setWriteSink(std::shared_ptr<WriteSink> sink) { m_sink = std::move(sink); }
    WriteSink* writeSink();

    // Building. Elements and text are appended to parent (null: the root, which must be the
    // first element created). A frame is added for a FRAME/IFRAME element, in window order.
    Element* createElement(const QString& tagName, Element* parent);
    void appendText(const QString& text, Element* parent);
    Frame* addFrame(Element* frameElement, const QString& name, const QString& src,
                    std::shared_ptr<Document> document, quint32 failCode = 0);
    // A new document with a copy of this one's elements and text, and nothing else (no frames,
    // write sink or focus): the model of a page's document that has not changed since it was read.
    std::shared_ptr<Document> copyTree(const QString& url, bool isHtml) const;

private:
    friend class Element;
    Document(const QString& url, bool isHtml) : m_url(url), m_isHtml(isHtml) {}
    void ensureIndex() const;
    Element* copyElement(const Element& from, Element* parent);

    QString m_url;
    bool m_isHtml;
    bool m_read = true;
    Element* m_root = nullptr;
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<std::unique_ptr<Frame>> m_frames;
    Document* m_parentDoc = nullptr;
    int m_indexInParent = -1;
    std::shared_ptr<WriteSink> m_sink;
    Element* m_focused = nullptr;
    mutable std::vector<Element*> m_all;
    mutable bool m_indexValid = false;
};

}  // namespace dom
