/*
 * Turns the page's JSON snapshot into a dom::Document tree: parseSnapshot parses the text and
 * buildDocument builds the top document, then recurses for each frame that holds a document,
 * extending the frame path by the frame's index. Each document's id is recorded under its path key
 * in the shared ids hash. Elements are built depth first, parent before children, and kept in
 * byIndex in that order, which is how a frame's "e" index finds its element.
 */
#include "platform/qt/Snapshot.h"

#include "platform/Dom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace platform {

QString framePathKey(const QList<int>& frames)
{
    // Indexes are joined by slashes with none leading: [] gives "" and [0, 2] gives "0/2".
    QString key;
    for (int i = 0; i < frames.size(); ++i) {
        if (i)
            key += QLatin1Char('/');
        key += QString::number(frames[i]);
    }
    return key;
}

namespace {

// An element is [tag, [name, value, …], display, white-space, visible, value|null, children];
// a child is an element or a text string.
void buildElement(dom::Document& doc, const QJsonArray& e, dom::Element* parent,
                  std::vector<dom::Element*>& byIndex)
{
    dom::Element* el = doc.createElement(e.at(0).toString(), parent);
    byIndex.push_back(el);
    const QJsonArray attrs = e.at(1).toArray();
    // Names and values alternate; a trailing name without a value is dropped.
    for (qsizetype i = 0; i + 1 < attrs.size(); i += 2)
        el->setAttribute(attrs.at(i).toString(), attrs.at(i + 1).toString());
    el->setLayout(e.at(2).toString(), e.at(3).toString(), e.at(4).toInt() != 0);
    const QJsonValue value = e.at(5);
    if (value.isString())
        el->setInitialValue(value.toString());
    const QJsonArray kids = e.at(6).toArray();
    for (const QJsonValue& k : kids) {
        if (k.isString())
            doc.appendText(k.toString(), el);
        else
            buildElement(doc, k.toArray(), el, byIndex);
    }
}

std::shared_ptr<dom::Document> buildDocument(const QJsonObject& o, const QList<int>& path,
                                             QHash<QString, QString>& ids)
{
    auto doc = dom::Document::create(o.value(QLatin1String("u")).toString(),
                                     o.value(QLatin1String("h")).toBool());
    ids.insert(framePathKey(path), o.value(QLatin1String("i")).toString());
    std::vector<dom::Element*> byIndex;
    const QJsonValue root = o.value(QLatin1String("r"));
    if (root.isArray())
        buildElement(*doc, root.toArray(), nullptr, byIndex);
    const QJsonArray frames = o.value(QLatin1String("f")).toArray();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QJsonObject f = frames.at(i).toObject();
        // An index that is missing or outside the built elements leaves the frame without an
        // element.
        const int elementIndex = f.value(QLatin1String("e")).toInt(-1);
        dom::Element* element = elementIndex >= 0 && elementIndex < int(byIndex.size())
            ? byIndex[size_t(elementIndex)] : nullptr;
        const bool refused = f.value(QLatin1String("x")).toInt() != 0;
        std::shared_ptr<dom::Document> child;
        // A refused frame gets no document and is added with kAccessDenied; any other carries a
        // child only when "d" is an object.
        if (!refused && f.value(QLatin1String("d")).isObject()) {
            QList<int> childPath = path;
            childPath.append(int(i));
            child = buildDocument(f.value(QLatin1String("d")).toObject(), childPath, ids);
        }
        doc->addFrame(element, f.value(QLatin1String("n")).toString(),
                      f.value(QLatin1String("s")).toString(), std::move(child),
                      refused ? dom::kAccessDenied : 0);
    }
    return doc;
}

}  // namespace

Snapshot parseSnapshot(const QString& json)
{
    Snapshot out;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8());
    // Text that is not a JSON object yields an empty Snapshot whose document is null.
    if (!parsed.isObject())
        return out;
    out.document = buildDocument(parsed.object(), {}, out.documentIds);
    return out;
}

}  // namespace platform
