#pragma once
// A file system that passes everything to a real one, except that from its Nth text write on
// the disk is full: that write puts the first half of its text in the file, then fails, and
// every later write fails without writing (unless the disk recovers). Opening, closing and
// taking back stay real. It may also answer that a drive "C:" exists, which this platform never
// has.
#include "platform/FileSystem.h"

class FailingFileSystem : public platform::FileSystem {
public:
    explicit FailingFileSystem(platform::FileSystem& real) : m_real(real) {}

    int failAt = 0;  // the write (counted from 1 over every file) that fails; 0: none
    bool recovers = false;  // the writes after the failing one succeed again
    int writes = 0;  // writes tried so far
    bool hasDriveC = false;

    bool driveExists(const QString& drive) const override
    {
        return (hasDriveC && drive == QLatin1String("C:")) || m_real.driveExists(drive);
    }
    bool folderExists(const QString& path) const override { return m_real.folderExists(path); }
    bool fileExists(const QString& path) const override { return m_real.fileExists(path); }
    QString parentFolder(const QString& path) const override { return m_real.parentFolder(path); }
    void createFolder(const QString& path) override { m_real.createFolder(path); }
    void deleteFile(const QString& path) override { m_real.deleteFile(path); }
    std::unique_ptr<platform::TextReader> openForReading(const QString& path) override
    {
        return m_real.openForReading(path);
    }
    std::unique_ptr<platform::TextWriter> openForWriting(const QString& path,
                                                         WriteMode mode) override;

    // The write's own text reaches the real writer (a character outside the code page still
    // fails there, as itself).
    void write(platform::TextWriter& real, const QString& path, const QString& text);

private:
    platform::FileSystem& m_real;
};
