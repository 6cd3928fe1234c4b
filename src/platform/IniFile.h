#pragma once
// A Windows-style profile (INI) file held in memory. Sections and keys are found without regard
// to case; a value is everything after the first "=" of its line, exactly as written (no
// trimming, no escapes). The file is shared with other programs: every byte the program does not
// change is written back as it came (their entries, line ends of every kind, stray marks), and a
// changed entry keeps the bytes of its key.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

class IniFile {
public:
    // Windows-1252, the code page of the single-byte programs that share the file; UTF-8 only
    // for a file that already holds UTF-8 text.
    enum class Encoding { Cp1252, Utf8 };

    // Lines may end in CR LF, LF or a lone CR; a UTF-8 byte-order mark is not part of the first
    // line. Bytes that are not valid UTF-8 are Windows-1252. A file of plain ASCII, or one whose
    // bytes read either way, takes the encoding decided earlier for it; without one, ASCII is
    // Windows-1252 (UTF-8 after a byte-order mark) and valid UTF-8 text is UTF-8.
    static IniFile parse(const QByteArray& bytes, std::optional<Encoding> decided = std::nullopt);
    // The bytes the file came with, but for the values set and the lines added (in the file's
    // encoding, a new line ending as the file's first line does); nullopt when a value cannot be
    // held in that encoding.
    std::optional<QByteArray> toBytes() const;
    Encoding encoding() const { return m_encoding; }
    void setEncoding(Encoding encoding) { m_encoding = encoding; }

    bool hasSection(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);

private:
    qsizetype findSection(const QString& section) const;     // header line, or -1
    qsizetype sectionEnd(qsizetype header) const;             // line after the section's last
    qsizetype findKey(qsizetype header, const QString& key) const;

    // A line's bytes as read: the first keep bytes of raw stay, the line's text from character
    // from on is encoded anew; end is its line end as read ("" for a last line without one).
    struct LineBytes {
        QByteArray raw;
        QByteArray end;
        qsizetype keep = 0;
        qsizetype from = 0;
    };
    void insertLine(qsizetype at, const QString& line);

    QStringList m_lines;
    QList<LineBytes> m_bytes;  // one for each line
    QString m_lineEnd = QStringLiteral("\n");
    Encoding m_encoding = Encoding::Cp1252;
    bool m_byteOrderMark = false;
};

}  // namespace platform
