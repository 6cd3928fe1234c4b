#pragma once
// The read-only registry view. The browser key of the local machine answers the embedded
// engine's version; every other key comes from an optional machine-wide INI file whose sections
// are full key names ("[HKEY_LOCAL_MACHINE\Software\Maker\Product]") and whose keys are value
// names.
#include "platform/Registry.h"

namespace platform {

class EngineRegistry : public Registry {
public:
    explicit EngineRegistry(const QString& engineVersion,
                            const QString& machineFile = defaultMachineFile());
    static QString defaultMachineFile();
    // The version of the browser engine built into the program ("102.0.5005.177").
    static QString embeddedEngineVersion();

    Value readString(Root root, const QString& keyPath, const QString& valueName) const override;

private:
    QString m_engineVersion;
    QString m_machineFile;
};

}  // namespace platform
