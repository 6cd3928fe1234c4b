/*
 * Turns the page's snapshot JSON into dom::Document trees, reusing kept models of earlier readings
 * where a document refers to one by id. SnapshotModels::build drives SnapshotBuild::document,
 * which recurses down the frame tree. After each build, kept models that no recent build used are
 * pruned. keep stores a reading that snapshots taken later will refer to. SnapshotBuilder runs
 * both keep and build on one worker thread, in call order, against one shared SnapshotModels, and
 * queues each built snapshot back to the receiver's thread.
 */
#include "browser/qt/Snapshot.h"

#include "browser/Dom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

// Joins the frame indices with '/': {0, 2} gives "0/2", and an empty list gives "" for the top
// document.
QString framePathKey(const QList<int>& frames)
{
    QString key;
    for (int i = 0; i < frames.size(); ++i) {
        if (i)
            key += QLatin1Char('/');
        key += QString::number(frames[i]);
    }
    return key;
}

namespace {

// A reading stays kept while one of the last few snapshots used it: the page refers only to a
// document's last reading, and snapshots already under way may still refer to it.
constexpr quint64 kKeptBuilds = 8;

bool isControl(const dom::Element* e)
{
    const QString& tag = e->tagName();
    return tag == QLatin1String("INPUT") || tag == QLatin1String("TEXTAREA")
        || tag == QLatin1String("SELECT");
}

// An element is [tag, [name, value, …], display, white-space, visible, value|null, children];
// a child is an element or a text string.
void buildElement(dom::Document& doc, const QJsonArray& e, dom::Element* parent)
{
    dom::Element* el = doc.createElement(e.at(0).toString(), parent);
    const QJsonArray attrs = e.at(1).toArray();
    // Attributes are flat name/value pairs. The `i + 1 < size` test drops a trailing unpaired
    // name: with five entries, pairs start at 0 and 2, and entry 4 is skipped.
    for (qsizetype i = 0; i + 1 < attrs.size(); i += 2)
        el->setAttribute(attrs.at(i).toString(), attrs.at(i + 1).toString());
    el->setLayout(e.at(2).toString(), e.at(3).toString(), e.at(4).toInt() != 0);
    const QJsonValue value = e.at(5);
    // A null value leaves the element without an initial value.
    if (value.isString())
        el->setInitialValue(value.toString());
    const QJsonArray kids = e.at(6).toArray();
    for (const QJsonValue& k : kids) {
        if (k.isString())
            doc.appendText(k.toString(), el);
        else
            buildElement(doc, k.toArray(), el);
    }
}

}  // namespace

class SnapshotBuild {
public:
    SnapshotBuild(SnapshotModels& models, Snapshot& out) : m_models(models), m_out(out) {}

    // A document is {u: address, h: is HTML, i: reading id, f: frames} with either r (its root
    // element, read afresh) or k (unchanged since reading i) and v (its form controls' values).
    std::shared_ptr<dom::Document> document(const QJsonObject& o, const QList<int>& path)
    {
        const QString url = o.value(QLatin1String("u")).toString();
        const bool isHtml = o.value(QLatin1String("h")).toBool();
        const QString id = o.value(QLatin1String("i")).toString();
        std::shared_ptr<dom::Document> doc;
        // A document that refers to a reading no longer kept aborts the whole snapshot.
        if (o.contains(QLatin1String("k"))) {
            const auto kept = m_models.m_kept.find(id);
            if (kept == m_models.m_kept.end()) {
                m_out.incomplete = true;
                return nullptr;
            }
            // Refreshing lastUsed protects the reading from this build's pruning.
            kept->lastUsed = m_models.m_builds;
            doc = kept->model->copyTree(url, isHtml);
            const QJsonArray values = o.value(QLatin1String("v")).toArray();
            qsizetype next = 0;
            // Values go to the form controls in document order. Surplus values are ignored, and
            // surplus controls keep the values copied from the model.
            for (dom::Element* e : doc->all())
                if (isControl(e) && next < values.size())
                    e->setInitialValue(values.at(next++).toString());
        } else {
            doc = dom::Document::create(url, isHtml);
            const QJsonValue root = o.value(QLatin1String("r"));
            if (root.isArray())
                buildElement(*doc, root.toArray(), nullptr);
            // The kept model is a separate copyTree result, not the document handed to the caller.
            if (!id.isEmpty())
                m_models.m_kept.insert(id, {doc->copyTree(url, isHtml), m_models.m_builds});
        }
        m_out.documentIds.insert(framePathKey(path), id);

        const QJsonArray frames = o.value(QLatin1String("f")).toArray();
        // The frame entry "e" indexes this list. A missing key (-1) or an out-of-range index gives
        // a null element.
        const dom::ElementList all = frames.isEmpty() ? dom::ElementList() : doc->all();
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const QJsonObject f = frames.at(i).toObject();
            const int elementIndex = f.value(QLatin1String("e")).toInt(-1);
            dom::Element* element =
                elementIndex >= 0 && elementIndex < all.length() ? all.item(elementIndex) : nullptr;
            // A refused frame ("x" nonzero) gets no child document and is marked kAccessDenied.
            const bool refused = f.value(QLatin1String("x")).toInt() != 0;
            std::shared_ptr<dom::Document> child;
            if (!refused && f.value(QLatin1String("d")).isObject()) {
                QList<int> childPath = path;
                childPath.append(int(i));
                child = document(f.value(QLatin1String("d")).toObject(), childPath);
                // An incomplete child unwinds every level above it.
                if (m_out.incomplete)
                    return nullptr;
            }
            doc->addFrame(element, f.value(QLatin1String("n")).toString(),
                          f.value(QLatin1String("s")).toString(), std::move(child),
                          refused ? dom::kAccessDenied : 0);
        }
        return doc;
    }

private:
    SnapshotModels& m_models;
    Snapshot& m_out;
};

Snapshot SnapshotModels::build(const QString& json)
{
    // The counter is raised first, so every model used or stored in this build gets lastUsed equal
    // to m_builds.
    ++m_builds;
    Snapshot out;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8());
    if (parsed.isObject()) {
        out.document = SnapshotBuild(*this, out).document(parsed.object(), {});
        // A partial tree is never returned.
        if (out.incomplete) {
            out.document.reset();
            out.documentIds.clear();
        }
    }
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = it->lastUsed + kKeptBuilds < m_builds ? m_kept.erase(it) : std::next(it);
    return out;
}

void SnapshotModels::keep(QStringView json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString id = o.value(QLatin1String("i")).toString();
    const QJsonValue root = o.value(QLatin1String("r"));
    if (id.isEmpty() || !root.isArray())
        return;  // a snapshot referring to it reads the page afresh
    const bool isHtml = o.value(QLatin1String("h")).toBool();
    // The address is empty here because copyTree supplies it when a snapshot uses the model.
    auto doc = dom::Document::create(QString(), isHtml);
    buildElement(*doc, root.toArray(), nullptr);
    m_kept.insert(id, {std::move(doc), m_builds});
}

Snapshot parseSnapshot(const QString& json)
{
    // These models start empty, so any "k" reference makes the result incomplete.
    return SnapshotModels().build(json);
}

void SnapshotBuilder::keep(QString text, qsizetype from)
{
    // The shared_ptr copy keeps the models alive for the queued call. The moved text stays owned
    // by the lambda while the QStringView reads it.
    auto models = m_models;
    QMetaObject::invokeMethod(
        m_worker,
        [models, text = std::move(text), from] { models->keep(QStringView(text).mid(from)); },
        Qt::QueuedConnection);
}

SnapshotBuilder::SnapshotBuilder() : m_models(std::make_shared<SnapshotModels>())
{
    // The worker has no parent. It is deleted on its own thread once that thread finishes.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("snapshot models"));
    m_thread.start();
}

SnapshotBuilder::~SnapshotBuilder()
{
    m_thread.quit();
    m_thread.wait();
}

void SnapshotBuilder::build(QString json, QObject* receiver, Done done)
{
    auto models = m_models;
    QMetaObject::invokeMethod(
        m_worker,
        [models, json = std::move(json), receiver, done = std::move(done)] {
            // This runs on the worker thread. The result then hops, queued again, to the
            // receiver's thread.
            Snapshot snapshot = models->build(json);
            QMetaObject::invokeMethod(
                receiver, [done, snapshot]() mutable { done(std::move(snapshot)); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace platform
