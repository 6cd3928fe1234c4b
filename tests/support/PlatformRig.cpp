/*
 * Builds the rig's settings, protector and registry on paths inside one temporary folder, and
 * gives tests raw byte access to files.
 */
#include "support/PlatformRig.h"

#include <QDir>
#include <QFile>
#include <QTest>

PlatformRig::PlatformRig(const QString& engineVersion)
    : settings(dir.path() + QStringLiteral("/config")),
      protector(dir.path() + QStringLiteral("/config")),
      registry(engineVersion, dir.path() + QStringLiteral("/registry.ini"))
{
    // The folders are created up front so that writes into them by a test or the program do not
    // fail for a missing parent.
    QDir().mkpath(appFolder());
    QDir().mkpath(configFolder());
    QDir().mkpath(dataRoot());
}

QByteArray PlatformRig::readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PlatformRig::writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QFAIL returns only from this helper, so the calling test keeps running after a failed write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        QFAIL(qPrintable(QStringLiteral("cannot write ") + path));
}
