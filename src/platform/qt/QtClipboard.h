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
};

}  // namespace platform
