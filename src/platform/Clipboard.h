#pragma once
// The system clipboard, text only.
#include <QString>

#include <optional>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
    virtual bool hasText() const = 0;
    virtual QString text() const = 0;
    // Waits until the clipboard holds text that this program put there, and answers that text
    // as it was then; nullopt when none came in time. Text that another program puts there
    // meanwhile (a clipboard manager refilling an emptied clipboard) does not count. A clipboard
    // that only this program uses answers at once.
    virtual std::optional<QString> waitForOwnText()
    {
        return hasText() ? std::optional<QString>(text()) : std::nullopt;
    }
};

}  // namespace platform
