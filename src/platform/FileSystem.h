#pragma once
// File-system service: existence tests, folders, and single-byte text files in the system code
// page (Windows-1252 here) with CR LF line ends.
#include <QString>
#include <memory>
#include <stdexcept>

namespace platform {

// A failed file operation; what() carries the system's reason, path() the path involved.
class FileError : public std::runtime_error {
public:
    FileError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }
private:
    QString m_path;
    QString m_reason;
};

// A text file opened for reading. Lines end at CR LF or at a lone CR (a lone LF as well); the
// line end is not part of the line.
class TextReader {
public:
    virtual ~TextReader() = default;
    virtual bool atEnd() const = 0;
    virtual QString readLine() = 0;  // throws FileError
    virtual void close() = 0;
};

// A text file opened for writing or appending. Every write is encoded whole before anything
// reaches the file: a character that Windows-1252 cannot hold makes the write throw FileError
// and leaves the file as it was. A failure of the file itself (a full disk) may leave part of
// the write in it; discard takes it back.
// A replaced file keeps its old content until close: the new content takes its place whole, or
// not at all.
class TextWriter {
public:
    virtual ~TextWriter() = default;
    virtual void write(const QString& text) = 0;      // in one piece, nothing added
    virtual void writeLine(const QString& text) = 0;  // text followed by CR LF
    virtual void writeLineEnd() = 0;                  // CR LF alone
    virtual void close() = 0;                         // flushes; throws FileError on failure
    // Closes without keeping anything this writer wrote: an appended file goes back to its
    // length at opening, a replaced file keeps its old content (or stays missing). Throws
    // FileError when that cannot be done.
    virtual void discard() = 0;
};

class FileSystem {
public:
    enum class WriteMode { Replace, Append };
    virtual ~FileSystem() = default;
    virtual bool driveExists(const QString& drive) const = 0;  // "C:" and the like
    virtual bool folderExists(const QString& path) const = 0;
    virtual bool fileExists(const QString& path) const = 0;
    // The path less its last component ("a/b/c.mdb" gives "a/b"); "" when there is none.
    virtual QString parentFolder(const QString& path) const = 0;
    virtual void createFolder(const QString& path) = 0;  // the last level only; throws FileError
    virtual void deleteFile(const QString& path) = 0;    // also when read-only; throws FileError
    virtual std::unique_ptr<TextReader> openForReading(const QString& path) = 0;  // throws
    // Created when missing; Replace drops an existing content at close. Throws FileError.
    virtual std::unique_ptr<TextWriter> openForWriting(const QString& path, WriteMode mode) = 0;
};

}  // namespace platform
