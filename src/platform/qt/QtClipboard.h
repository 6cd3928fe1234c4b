#pragma once
// The system clipboard through Qt.
#include "platform/Clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
public:
    void clear() override;
    void setText(const QString& text) override;
    bool hasText() const override;
    QString text() const override;
    std::optional<QString> waitForOwnText() override;

    // How long waitForOwnText waits.
    void setWaitTimeout(int ms) { m_waitTimeoutMs = ms; }

private:
    bool holdsOwnText() const;

    int m_waitTimeoutMs = 3000;
};

}  // namespace platform
