#pragma once
// Builds the document model from the live page's snapshot (the JSON string of snapshot.js).
// A snapshot reads afresh only the documents that changed since they were last read; each other
// one refers to its last reading, whose model SnapshotModels keeps and copies.
#include <QHash>
#include <QList>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace dom {
class Document;
}

namespace platform {

struct Snapshot {
    std::shared_ptr<dom::Document> document;  // null when the text is not a snapshot
    // The page's id of each document's snapshot, by frame path ("" for the top,
    // "0/2" for the third frame of the first frame): writes check it before they land.
    QHash<QString, QString> documentIds;
    // A document referred to a reading whose model is not at hand: read the page afresh.
    bool incomplete = false;
};

QString framePathKey(const QList<int>& frames);

// One page's snapshots, built in the order the page took them. Models of readings are kept while
// recent snapshots refer to them; each snapshot gets copies of its own.
class SnapshotModels {
public:
    Snapshot build(const QString& json);
    // Keeps a reading of one document ({i: reading id, h: is HTML, r: root element}), taken
    // ahead of the snapshots that will refer to it.
    void keep(QStringView json);

private:
    struct Kept {
        std::shared_ptr<const dom::Document> model;
        quint64 lastUsed = 0;
    };
    friend class SnapshotBuild;
    QHash<QString, Kept> m_kept;
    quint64 m_builds = 0;
};

// A snapshot read entirely afresh.
Snapshot parseSnapshot(const QString& json);

// Builds a page's snapshots on a thread of its own, in the order given, and hands each back to
// the receiver's thread, queued, in the same order: a large page never holds up the UI thread.
class SnapshotBuilder {
public:
    using Done = std::function<void(Snapshot)>;
    SnapshotBuilder();
    ~SnapshotBuilder();  // waits for the build under way; undelivered results are dropped
    SnapshotBuilder(const SnapshotBuilder&) = delete;
    SnapshotBuilder& operator=(const SnapshotBuilder&) = delete;

    // done runs on receiver's thread, unless receiver has gone by then; a receiver that owns
    // the builder is safe.
    void build(QString json, QObject* receiver, Done done);
    // SnapshotModels::keep of text's reading from the given position on, in the same order as
    // the builds.
    void keep(QString text, qsizetype from);

private:
    QThread m_thread;
    QObject* m_worker = nullptr;                 // lives on m_thread
    std::shared_ptr<SnapshotModels> m_models;  // used on m_thread only
};

}  // namespace platform
