#pragma once
// Real platform parts over temporary folders: a program folder, a configuration folder with
// the settings files and key file, and a data root; dialogs are scripted.
#include "browser/qt/EngineRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/SodiumPasswordProtector.h"
#include "platform/qt/IniSettingsStore.h"
#include "core/modZIDadoza.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>

struct PlatformRig {
    explicit PlatformRig(const QString& engineVersion = QStringLiteral("102.0.5005.177"));

    QString appFolder() const { return dir.path() + QStringLiteral("/app"); }
    QString configFolder() const { return dir.path() + QStringLiteral("/config"); }
    QString dataRoot() const { return dir.path() + QStringLiteral("/data/"); }
    QString machineFile() const { return dir.path() + QStringLiteral("/registry.ini"); }
    core::Platform platform() { return {fs, settings, protector, registry, dialogs}; }

    // The bytes of a file, empty when it cannot be read.
    static QByteArray readBytes(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& bytes);

    QTemporaryDir dir;
    platform::PosixFileSystem fs;
    platform::IniSettingsStore settings;
    platform::SodiumPasswordProtector protector;
    platform::EngineRegistry registry;
    ScriptedDialogs dialogs;
};
