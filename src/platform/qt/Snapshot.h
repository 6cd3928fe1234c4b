#pragma once
// Builds the document model from the live page's snapshot (the JSON string of snapshot.js).
#include <QHash>
#include <QList>
#include <QString>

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
};

QString framePathKey(const QList<int>& frames);

Snapshot parseSnapshot(const QString& json);

}  // namespace platform
