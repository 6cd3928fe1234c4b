#pragma once
// The per-user settings store: string values by application, section and key.
#include <QString>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or def when the entry is missing.
    virtual QString read(const QString& app, const QString& section, const QString& key,
                         const QString& def = QString()) const = 0;
    // Creates or replaces the entry. Throws platform::FileError when the store cannot be written.
    virtual void write(const QString& app, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Throws platform::FileError when the store cannot be written.
    virtual void remove(const QString& app, const QString& section, const QString& key) = 0;
};

}  // namespace platform
