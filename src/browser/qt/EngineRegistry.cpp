/*
 * Serves registry string reads from two sources: the Version value of the browser key under
 * LocalMachine comes from the engine version given at construction, and every other value comes
 * from a section of the machine INI file named by root and key path. The file is opened and parsed
 * anew on each read, so edits to it show up on the next read.
 */
#include "browser/qt/EngineRegistry.h"

#include "platform/IniFile.h"
#include "platform/Text.h"

#include <QFile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace platform {

namespace {

const QString kBrowserKey = QStringLiteral("Software\\Microsoft\\Internet Explorer");

QString rootName(Registry::Root root)
{
    return root == Registry::Root::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                : QStringLiteral("HKEY_CURRENT_USER");
}

// The key counts as opened even when the text has no CP-1252 encoding; only then is valueRead left
// false. The stored bytes end with a NUL, as a registry string does.
Registry::Value stringValue(const QString& text)
{
    Registry::Value v;
    v.keyOpened = true;
    if (const auto bytes = encodeCp1252(text)) {
        v.valueRead = true;
        v.bytes = *bytes + '\0';
    }
    return v;
}

}  // namespace

EngineRegistry::EngineRegistry(const QString& engineVersion, const QString& machineFile)
    : m_engineVersion(engineVersion), m_machineFile(machineFile)
{
}

QString EngineRegistry::defaultMachineFile()
{
    return QStringLiteral("/etc/ZIDadoza/registry.ini");
}

QString EngineRegistry::embeddedEngineVersion()
{
    return QString::fromLatin1(qWebEngineChromiumVersion());
}

Registry::Value EngineRegistry::readString(Root root, const QString& keyPath,
                                           const QString& valueName) const
{
    // Only this key, compared without case, is special, and its Version never touches the file.
    const bool browserKey = root == Root::LocalMachine
                            && keyPath.compare(kBrowserKey, Qt::CaseInsensitive) == 0;
    if (browserKey && valueName.compare(QStringLiteral("Version"), Qt::CaseInsensitive) == 0)
        return stringValue(m_engineVersion);

    Value v;
    // The browser key reports opened even when the file or its section is missing; other keys
    // report it only once their section is found.
    v.keyOpened = browserKey;
    QFile file(m_machineFile);
    if (!file.open(QIODevice::ReadOnly))
        return v;
    const IniFile ini = IniFile::parse(file.readAll());
    // For example, LocalMachine with key path Software\X gives the section
    // HKEY_LOCAL_MACHINE\Software\X.
    const QString section = rootName(root) + u'\\' + keyPath;
    if (!ini.hasSection(section))
        return v;
    const auto text = ini.value(section, valueName);
    if (!text) {
        v.keyOpened = true;
        return v;
    }
    return stringValue(*text);
}

}  // namespace platform
