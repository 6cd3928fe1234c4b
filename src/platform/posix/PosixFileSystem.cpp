/*
 * Implements the file system for POSIX with plain system calls, turning each failure into a
 * FileError that carries the path and the system's reason. Reading goes through a stdio stream,
 * decoded as Windows-1252 one line at a time. Writing either appends to the file itself or, for a
 * replacement, writes a temporary file beside it that is renamed onto it at close. A writer ends
 * with close or discard: close publishes the writes, and discard takes them back by truncating an
 * append to its starting length or deleting the temporary file.
 */
#include "platform/posix/PosixFileSystem.h"

#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// strerror's text is in the locale's encoding, hence fromLocal8Bit.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// stat follows links, so a link to a folder counts as a folder. An empty path, a missing one or
// one of another type gives false.
bool statIs(const QString& path, mode_t type)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0
           && (st.st_mode & S_IFMT) == type;
}

class PosixTextReader : public TextReader {
public:
    PosixTextReader(const QString& path, std::FILE* file) : m_path(path), m_file(file) {}
    ~PosixTextReader() override { close(); }

    // Peeks one character and pushes it back, so the test consumes no input; a closed reader is at
    // its end.
    bool atEnd() const override
    {
        if (!m_file)
            return true;
        const int c = std::getc(m_file);
        if (c == EOF)
            return true;
        std::ungetc(c, m_file);
        return false;
    }

    QString readLine() override
    {
        if (!m_file)
            throw FileError(m_path, QStringLiteral("The file is closed."));
        // Reading at the end is an error; a stream error met while peeking is reported with the
        // system's reason instead.
        if (atEnd()) {
            if (std::ferror(m_file))
                throw FileError(m_path, systemReason(errno));
            throw FileError(m_path, QStringLiteral("Input past end of file."));
        }
        QByteArray bytes;
        for (;;) {
            const int c = std::getc(m_file);
            if (c == EOF) {
                if (std::ferror(m_file))
                    throw FileError(m_path, systemReason(errno));
                break;
            }
            if (c == '\n')
                break;
            // A CR ends the line alone or together with a following LF, so CR LF, LF and a lone CR
            // each end exactly one line. The byte after a lone CR is pushed back for the next
            // read.
            if (c == '\r') {
                const int next = std::getc(m_file);
                if (next != '\n' && next != EOF)
                    std::ungetc(next, m_file);
                break;
            }
            bytes.append(char(c));
        }
        // Every byte has a Windows-1252 character, so decoding cannot fail.
        return decodeCp1252(bytes);
    }

    void close() override
    {
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
    }

private:
    QString m_path;
    std::FILE* m_file;
};

class PosixTextWriter : public TextWriter {
public:
    // Appending: start is the file's length at opening. Replacing: the writes go to tempPath,
    // which is renamed onto target (path, or the file a link at path points to) at close.
    PosixTextWriter(const QString& path, int fd, off_t start, const QString& tempPath = QString(),
                    const QString& target = QString())
        : m_path(path), m_fd(fd), m_start(start), m_tempPath(tempPath), m_target(target)
    {
    }
    // Destroying an open append writer keeps what was written; only a replacement is taken back.
    ~PosixTextWriter() override
    {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        // An unfinished replacement never takes the file's place.
        if (replacing())
            ::unlink(native(m_tempPath).constData());
    }

    void write(const QString& text) override
    {
        if (m_fd < 0)
            throw FileError(m_path, QStringLiteral("The file is closed."));
        const auto bytes = encodeCp1252(text);
        if (!bytes) {
            qsizetype at = 0;
            while (encodeCp1252(text.mid(at, 1)))
                ++at;
            throw FileError(m_path, QStringLiteral("The text holds a character (U+%1) that "
                                                   "Windows-1252 cannot store.")
                                        .arg(QString::number(text.at(at).unicode(), 16)
                                                 .toUpper()
                                                 .rightJustified(4, u'0')));
        }
        const char* p = bytes->constData();
        qsizetype left = bytes->size();
        // write may take only part of the bytes or be interrupted by a signal. The loop resumes
        // after the bytes already written and retries on EINTR.
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError(m_path, systemReason(errno));
            }
            p += n;
            left -= n;
        }
    }

    void writeLine(const QString& text) override { write(text + QStringLiteral("\r\n")); }
    void writeLineEnd() override { write(QStringLiteral("\r\n")); }

    void close() override
    {
        if (m_fd < 0)
            return;
        const int fd = m_fd;
        // The descriptor is marked closed before close, so after a failure neither the destructor
        // nor a later call closes it again.
        m_fd = -1;
        if (::close(fd) != 0) {
            const int error = errno;
            if (replacing())
                ::unlink(native(m_tempPath).constData());
            throw FileError(m_path, systemReason(error));
        }
        // rename replaces the target in one step, so readers see either the old content or the
        // new, never a part.
        if (replacing()
            && ::rename(native(m_tempPath).constData(), native(m_target).constData()) != 0) {
            const int error = errno;
            ::unlink(native(m_tempPath).constData());
            throw FileError(m_path, systemReason(error));
        }
    }

    void discard() override
    {
        if (m_fd < 0)
            return;
        const int fd = m_fd;
        m_fd = -1;
        if (replacing()) {
            ::close(fd);
            ::unlink(native(m_tempPath).constData());
            return;
        }
        // Truncating to the length the file had at opening takes back what was appended since;
        // EINTR is retried.
        int error = 0;
        while (::ftruncate(fd, m_start) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
        ::close(fd);
        if (error)
            throw FileError(m_path, systemReason(error));
    }

private:
    bool replacing() const { return !m_tempPath.isEmpty(); }

    QString m_path;
    int m_fd;
    off_t m_start;
    QString m_tempPath;
    QString m_target;
};

}  // namespace

bool PosixFileSystem::driveExists(const QString&) const
{
    // POSIX paths have no drive letters, so no drive exists.
    return false;
}

bool PosixFileSystem::folderExists(const QString& path) const
{
    return statIs(path, S_IFDIR);
}

bool PosixFileSystem::fileExists(const QString& path) const
{
    return statIs(path, S_IFREG);
}

QString PosixFileSystem::parentFolder(const QString& path) const
{
    // Trailing slashes go first. Examples: "/a/b/" gives "/a"; "/a" and "/" give "/"; "a" and ""
    // give "".
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

void PosixFileSystem::createFolder(const QString& path)
{
    // The 0777 mode is narrowed by the process umask.
    if (::mkdir(native(path).constData(), 0777) != 0)
        throw FileError(path, systemReason(errno));
}

void PosixFileSystem::deleteFile(const QString& path)
{
    // unlink ignores the file's own write permission, so a read-only file goes as well.
    if (folderExists(path))
        throw FileError(path, systemReason(EISDIR));
    if (::unlink(native(path).constData()) != 0)
        throw FileError(path, systemReason(errno));
}

std::unique_ptr<TextReader> PosixFileSystem::openForReading(const QString& path)
{
    if (folderExists(path))
        throw FileError(path, systemReason(EISDIR));
    std::FILE* f = std::fopen(native(path).constData(), "rb");
    if (!f)
        throw FileError(path, systemReason(errno));
    return std::make_unique<PosixTextReader>(path, f);
}

std::unique_ptr<TextWriter> PosixFileSystem::openForWriting(const QString& path, WriteMode mode)
{
    if (mode == WriteMode::Append) {
        // O_APPEND puts every write at the current end, even when other writers append too.
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_APPEND,
                              0666);
        if (fd < 0)
            throw FileError(path, systemReason(errno));
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            throw FileError(path, systemReason(error));
        }
        // The length at opening is the point discard truncates back to.
        return std::make_unique<PosixTextWriter>(path, fd, st.st_size);
    }

    // A replacement is written beside the file and renamed onto it at close, so that the old
    // content stays whole until the new one is.
    if (folderExists(path))
        throw FileError(path, systemReason(EISDIR));
    QString target = path;
    struct stat st;
    const bool exists = ::stat(native(path).constData(), &st) == 0;
    if (exists) {
        // rename needs only the folder's permission, so the file's own write permission is tested
        // here. Without this test, a read-only file would be replaced.
        if (::access(native(path).constData(), W_OK) != 0)
            throw FileError(path, systemReason(errno));
        const QFileInfo info(path);
        // Renaming onto the link itself would turn the link into a plain file. Using the canonical
        // path keeps the link pointing at the new content.
        if (info.isSymLink())
            target = info.canonicalFilePath();
    }
    for (int attempt = 0;; ++attempt) {
        // The name carries 8 random hex digits. O_EXCL refuses a name already taken, and up to 17
        // names are tried before the error is reported.
        const QString tempPath = target + QStringLiteral(".%1.tmp").arg(
                                              QRandomGenerator::global()->generate(), 8, 16,
                                              QChar(u'0'));
        const int fd = ::open(native(tempPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 16)
                continue;
            throw FileError(path, systemReason(errno));
        }
        // The replacement takes the old file's permission bits, which the rename would otherwise
        // lose.
        if (exists)
            ::fchmod(fd, st.st_mode & 07777);
        return std::make_unique<PosixTextWriter>(path, fd, 0, tempPath, target);
    }
}

}  // namespace platform
