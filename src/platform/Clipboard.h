#pragma once
// The system clipboard, text only.
#include <QString>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
    virtual bool hasText() const = 0;
    virtual QString text() const = 0;
};

}  // namespace platform
