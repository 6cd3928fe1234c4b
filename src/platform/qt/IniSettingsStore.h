#pragma once
// The per-user settings store: one INI file per application, "<config folder>/<App>.ini", shared
// with the host product. Sections and keys are found without regard to case, values are kept
// exactly as written, and everything else in the file survives a write, in the file's encoding.
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"

#include <QHash>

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
    std::optional<FileError> unreadable(const QString& app) const override;

private:
    // The file as it stands; an absent file is an empty one. Throws when it exists but cannot be
    // read, or read as text, so that a write never replaces entries it could not see.
    IniFile load(const QString& path) const;
    void store(const QString& path, const IniFile& ini);

    QString m_configFolder;
    // Each file's encoding, decided when it is first read or written and kept from then on, so
    // that removing the only entry that showed it does not change how the rest reads.
    mutable QHash<QString, IniFile::Encoding> m_encodings;
};

}  // namespace platform
