#pragma once
// A real settings store whose writes of one key fail, as a full or read-only disk would make
// them.
#include "platform/FileSystem.h"
#include "platform/qt/IniSettingsStore.h"

class FailingSettingsStore : public platform::IniSettingsStore {
public:
    FailingSettingsStore(const QString& folder, const QString& key)
        : IniSettingsStore(folder), m_key(key)
    {
    }
    void write(const QString& app, const QString& section, const QString& key,
               const QString& value) override
    {
        if (key == m_key)
            throw platform::FileError(filePath(app), QStringLiteral("No space left on device"));
        IniSettingsStore::write(app, section, key, value);
    }

private:
    QString m_key;
};
