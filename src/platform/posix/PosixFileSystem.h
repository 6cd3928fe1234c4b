#pragma once
// The file system of a POSIX machine. There are no drive letters; text files are Windows-1252.
#include "platform/FileSystem.h"

namespace platform {

class PosixFileSystem : public FileSystem {
public:
    bool driveExists(const QString& drive) const override;
    bool folderExists(const QString& path) const override;
    bool fileExists(const QString& path) const override;
    QString parentFolder(const QString& path) const override;
    void createFolder(const QString& path) override;
    void deleteFile(const QString& path) override;
    std::unique_ptr<TextReader> openForReading(const QString& path) override;
    std::unique_ptr<TextWriter> openForWriting(const QString& path, WriteMode mode) override;
};

// The system's reason for the last failed call (errno).
QString systemReason(int error);

}  // namespace platform
