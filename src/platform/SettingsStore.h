#pragma once
// The per-user settings store: string values by application, section and key.
#include "platform/FileSystem.h"

#include <QString>

#include <optional>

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
    // Why the application's settings cannot be read as text (a damaged file, one saved as
    // UTF-16), naming the file; nullopt when they can, or when there are none yet. Such a file
    // reads as empty and is never written.
    virtual std::optional<FileError> unreadable(const QString& app) const = 0;
};

}  // namespace platform
