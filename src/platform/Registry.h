#pragma once
// The machine-wide registry, read-only.
#include <QString>
#include <optional>

namespace platform {

class Registry {
public:
    enum class Root { LocalMachine, CurrentUser };
    struct Value {
        bool keyOpened = false;   // false: the key could not be opened
        bool valueRead = false;   // false: the value is missing or could not be read
        QByteArray bytes;         // the value as single-byte text, with its terminating NUL
    };
    virtual ~Registry() = default;
    virtual Value readString(Root root, const QString& keyPath, const QString& valueName) const = 0;
};

}  // namespace platform
