/*
 * Wraps each writer that the real file system opens, so that every text write passes through
 * FailingFileSystem::write, which counts writes across all files and decides whether the text
 * reaches the real writer or a FileError is thrown; close and discard go straight to the real
 * writer.
 */
#include "support/FailingFileSystem.h"

namespace {

class FailingWriter : public platform::TextWriter {
public:
    FailingWriter(FailingFileSystem& fs, std::unique_ptr<platform::TextWriter> real,
                  const QString& path)
        : m_fs(fs), m_real(std::move(real)), m_path(path)
    {
    }
    void write(const QString& text) override { m_fs.write(*m_real, m_path, text); }
    // The text and its CRLF go out as one write, so a line counts once and is cut in half as one
    // piece.
    void writeLine(const QString& text) override { write(text + QStringLiteral("\r\n")); }
    void writeLineEnd() override { write(QStringLiteral("\r\n")); }
    void close() override { m_real->close(); }
    void discard() override { m_real->discard(); }

private:
    FailingFileSystem& m_fs;
    std::unique_ptr<platform::TextWriter> m_real;
    QString m_path;
};

}  // namespace

std::unique_ptr<platform::TextWriter> FailingFileSystem::openForWriting(const QString& path,
                                                                        WriteMode mode)
{
    return std::make_unique<FailingWriter>(*this, m_real.openForWriting(path, mode), path);
}

void FailingFileSystem::write(platform::TextWriter& real, const QString& path,
                              const QString& text)
{
    ++writes;
    // With failAt 3, writes 1 and 2 pass; write 3 of "abcde" puts "abc" ((5+1)/2 characters) in
    // the file and throws; write 4 throws without writing, or passes when recovers is set.
    if (failAt <= 0 || writes < failAt || (recovers && writes > failAt)) {
        real.write(text);
        return;
    }
    if (writes == failAt)
        real.write(text.left((text.size() + 1) / 2));
    throw platform::FileError(path, QStringLiteral("No space left on device"));
}
