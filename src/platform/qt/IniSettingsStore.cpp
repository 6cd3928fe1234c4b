/*
 * Reads and writes per-application INI files through IniFile: every read and write loads the whole
 * file, and a write or remove changes one entry and saves the whole file again through QSaveFile.
 * load refuses files that are UTF-16 or hold a NUL byte, and records each path's encoding in
 * m_encodings, so later loads and saves keep it. read turns any FileError into the default, while
 * write and remove let it through, so a file that cannot be read is never written over.
 */
#include "platform/qt/IniSettingsStore.h"

#include "platform/FileSystem.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

void save(const QString& path, const IniFile& ini)
{
    const auto bytes = ini.toBytes();
    // toBytes yields nothing when the file's encoding cannot hold a character; nothing is written
    // then and the file stays as it was.
    if (!bytes)
        throw FileError(path, QStringLiteral("The value holds a character that this settings "
                                             "file's code page (Windows-1252) cannot store."));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(folder, QStringLiteral("The folder cannot be created."));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(path, file.errorString());
    file.write(*bytes);
    if (!file.commit())
        throw FileError(path, file.errorString());
}

// What keeps the bytes from being read as the single-byte or UTF-8 text of a settings file.
std::optional<QString> notText(const QByteArray& bytes)
{
    // Both UTF-16 byte-order marks are refused before the NUL check, which the zero bytes of
    // UTF-16 text would also trip with a less clear message.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("The file is saved as UTF-16 text, which ZIDadoza cannot read; "
                              "settings files are Windows-1252 (ANSI) or UTF-8 text.");
    const qsizetype nul = bytes.indexOf('\0');
    // The position is reported counting from one: a NUL as the very first byte reads as byte 1.
    if (nul >= 0)
        return QStringLiteral("The file is damaged: it holds a NUL byte, which no text holds, "
                              "at byte %1.")
            .arg(nul + 1);
    return std::nullopt;
}

}  // namespace

IniSettingsStore::IniSettingsStore(const QString& configFolder) : m_configFolder(configFolder)
{
}

IniFile IniSettingsStore::load(const QString& path) const
{
    // An encoding decided earlier for this path is handed to parse, or set on the empty file when
    // the file no longer exists.
    const auto decided = m_encodings.constFind(path);
    const std::optional<IniFile::Encoding> known =
        decided == m_encodings.cend() ? std::nullopt : std::optional(*decided);
    QFile file(path);
    if (!file.exists()) {
        IniFile ini;
        if (known)
            ini.setEncoding(*known);
        return ini;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (const auto problem = notText(bytes))
        throw FileError(path, *problem);
    const IniFile ini = IniFile::parse(bytes, known);
    m_encodings.insert(path, ini.encoding());
    return ini;
}

void IniSettingsStore::store(const QString& path, const IniFile& ini)
{
    save(path, ini);
    m_encodings.insert(path, ini.encoding());
}

QString IniSettingsStore::defaultConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString IniSettingsStore::filePath(const QString& app) const
{
    return m_configFolder + u'/' + app + QStringLiteral(".ini");
}

QString IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                               const QString& def) const
{
    try {
        return load(filePath(app)).value(section, key).value_or(def);
    } catch (const FileError&) {
        return def;
    }
}

void IniSettingsStore::write(const QString& app, const QString& section, const QString& key,
                             const QString& value)
{
    const QString path = filePath(app);
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw FileError(path, QStringLiteral("A settings value cannot hold a line break."));
    IniFile ini = load(path);
    ini.setValue(section, key, value);
    store(path, ini);
}

std::optional<FileError> IniSettingsStore::unreadable(const QString& app) const
{
    try {
        load(filePath(app));
    } catch (const FileError& e) {
        return e;
    }
    return std::nullopt;
}

void IniSettingsStore::remove(const QString& app, const QString& section, const QString& key)
{
    const QString path = filePath(app);
    IniFile ini = load(path);
    if (ini.remove(section, key))
        store(path, ini);
}

}  // namespace platform
