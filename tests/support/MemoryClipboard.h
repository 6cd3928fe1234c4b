#pragma once
// A clipboard in memory: what was set, empty text included, until it is cleared.
#include "platform/Clipboard.h"

#include <optional>

class MemoryClipboard : public platform::Clipboard {
public:
    void clear() override { m_text.reset(); }
    void setText(const QString& text) override { m_text = text; }
    bool hasText() const override { return m_text.has_value(); }
    QString text() const override { return m_text.value_or(QString()); }

private:
    std::optional<QString> m_text;
};
