#pragma once
// The per-user settings store: one INI file per application, "<config folder>/<App>.ini", shared
// with the host product. Sections and keys are found without regard to case, values are kept
// exactly as written, and everything else in the file survives a write.
#include "platform/SettingsStore.h"

namespace platform {

class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(const QString& configFolder = defaultConfigFolder());
    // The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
    static QString defaultConfigFolder();
    QString filePath(const QString& app) const;

    QString read(const QString& app, const QString& section, const QString& key,
                 const QString& def = QString()) const override;
    void write(const QString& app, const QString& section, const QString& key,
               const QString& value) override;
    void remove(const QString& app, const QString& section, const QString& key) override;

private:
    QString m_configFolder;
};

}  // namespace platform
