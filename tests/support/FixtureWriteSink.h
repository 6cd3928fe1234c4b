/*
 * RecordedWrite pairs a kind with the element path it targets and any text. RecordingWriteSink
 * appends one record per call, in call order, with empty text for Focus and Submit. The defaulted
 * equality lets a test compare a whole expected list against writes in one check.
 */
#pragma once
// A WriteSink that records every write made to a snapshot, in order, for assertions.
#include "browser/Dom.h"

#include <QList>
#include <QString>

struct RecordedWrite {
    enum class Kind { Value, RangeText, Focus, Submit };
    Kind kind;
    dom::ElementPath element;
    QString text;  // Value and RangeText
    bool operator==(const RecordedWrite&) const = default;
};

class RecordingWriteSink : public dom::WriteSink {
public:
    void setValue(const dom::ElementPath& e, const QString& value) override
    {
        writes.append({RecordedWrite::Kind::Value, e, value});
    }
    void setRangeText(const dom::ElementPath& e, const QString& text) override
    {
        writes.append({RecordedWrite::Kind::RangeText, e, text});
    }
    void focus(const dom::ElementPath& e) override
    {
        writes.append({RecordedWrite::Kind::Focus, e, QString()});
    }
    void submit(const dom::ElementPath& form) override
    {
        writes.append({RecordedWrite::Kind::Submit, form, QString()});
    }

    // Never cleared by the sink itself; it grows for as long as the sink is attached to documents.
    QList<RecordedWrite> writes;
};
