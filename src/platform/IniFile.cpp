/*
 * Parses INI bytes into text lines and keeps each line's original bytes beside them. toBytes then
 * writes unchanged lines back byte for byte and re-encodes only the text that was changed or
 * added. Each LineBytes entry holds the raw bytes, the line end, how many raw bytes to keep and
 * where in the text line the new part starts. setValue and insertLine adjust these entries so that
 * only the new part is encoded. Section and key lookups ignore case, and the first match wins.
 */
#include "platform/IniFile.h"

#include "platform/Text.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {

namespace {

// The section a header line names, or nullopt for any other line.
std::optional<QString> headerName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    // A header with no ']' takes the rest of the line as its name, and "[ A ]x" gives "A".
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isComment(const QString& line)
{
    // A line is a comment when its first non-blank character is ';'.
    return line.trimmed().startsWith(u';');
}

}  // namespace

IniFile IniFile::parse(const QByteArray& bytes, std::optional<Encoding> decided)
{
    IniFile ini;
    static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
    // A byte-order mark is remembered and written again by toBytes.
    ini.m_byteOrderMark = bytes.startsWith(kByteOrderMark);
    const QByteArray body = ini.m_byteOrderMark ? bytes.mid(kByteOrderMark.size()) : bytes;

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    const bool ascii = std::all_of(body.begin(), body.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Invalid UTF-8 always means Cp1252, even against decided. Pure ASCII takes decided, or else
    // UTF-8 only when a byte-order mark is present. Other valid UTF-8 takes decided, or UTF-8.
    if (utf8.hasError())
        ini.m_encoding = Encoding::Cp1252;
    else if (ascii)
        ini.m_encoding = decided.value_or(ini.m_byteOrderMark ? Encoding::Utf8 : Encoding::Cp1252);
    else
        ini.m_encoding = decided.value_or(Encoding::Utf8);
    if (ini.m_encoding == Encoding::Cp1252)
        text = decodeCp1252(body);

    // New lines copy the first line end: CR LF when the first LF follows a CR, otherwise m_lineEnd
    // keeps its default.
    const qsizetype lf = text.indexOf(u'\n');
    if (lf > 0 && text.at(lf - 1) == u'\r')
        ini.m_lineEnd = QStringLiteral("\r\n");

    QString line;
    // A CR, an LF or a CR LF each end a line, so "a\r\n\r\nb" gives "a", "", "b".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            ini.m_lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // Text after the last break forms a line, and a trailing break adds no empty line.
    if (!line.isEmpty())
        ini.m_lines.append(line);

    // The same lines as bytes: CR and LF are single bytes in either encoding, and the text above
    // breaks where the bytes do.
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype endLength = c == '\r' && i + 1 < body.size() && body.at(i + 1) == '\n'
                                        ? 2 : 1;
        const QByteArray raw = body.mid(start, i - start);
        // Every raw byte is kept at first. from is set below, once the text lines are known.
        ini.m_bytes.append({raw, body.mid(i, endLength), raw.size(), 0});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < body.size())
        ini.m_bytes.append({body.mid(start), QByteArray(), body.size() - start, 0});
    Q_ASSERT(ini.m_bytes.size() == ini.m_lines.size());
    for (qsizetype i = 0; i < ini.m_lines.size(); ++i)
        ini.m_bytes[i].from = ini.m_lines.at(i).size();
    return ini;
}

std::optional<QByteArray> IniFile::toBytes() const
{
    QByteArray out = m_byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const LineBytes& bytes = m_bytes.at(i);
        // Each line is written as its kept raw prefix, then the text from `from` in the file's
        // encoding, then its original line end.
        out += bytes.raw.left(bytes.keep);
        const QString changed = m_lines.at(i).mid(bytes.from);
        if (m_encoding == Encoding::Utf8) {
            out += changed.toUtf8();
        } else {
            const auto encoded = encodeCp1252(changed);
            // One text that Cp1252 cannot encode makes the whole result nullopt.
            if (!encoded)
                return std::nullopt;
            out += *encoded;
        }
        out += bytes.end;
    }
    return out;
}

void IniFile::insertLine(qsizetype at, const QString& line)
{
    // A line that had no end, last in the file, gets one before another follows it.
    if (at > 0 && m_bytes.at(at - 1).end.isEmpty())
        m_bytes[at - 1].end = m_lineEnd.toLatin1();
    m_lines.insert(at, line);
    // An inserted line has no raw bytes; keep and from are zero, so its whole text is encoded.
    m_bytes.insert(at, LineBytes{QByteArray(), m_lineEnd.toLatin1(), 0, 0});
}

qsizetype IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = headerName(m_lines.at(i));
        if (name && name->compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    // A section runs up to the next header or to the end of the file.
    while (i < m_lines.size() && !headerName(m_lines.at(i)))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString& key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString& line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' and comment lines are skipped.
        if (eq < 0 || isComment(line))
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype i = findKey(header, key);
    if (i < 0)
        return std::nullopt;
    const QString& line = m_lines.at(i);
    // The value is everything after the first '=', untrimmed, so "Key = v" gives " v".
    return line.mid(line.indexOf(u'=') + 1);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    qsizetype header = findSection(section);
    if (header < 0) {
        // A blank line goes before the new section unless the file is empty or already ends with a
        // blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + value);
        return;
    }
    const qsizetype i = findKey(header, key);
    if (i >= 0) {
        // The key's bytes up to its "=" stay; only the value is written anew.
        const QString& line = m_lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        m_lines[i] = line.left(eq + 1) + value;
        LineBytes& bytes = m_bytes[i];
        const qsizetype rawEq = bytes.raw.indexOf('=');
        // For a raw "UserID=old", keep becomes 7 and from 7, so toBytes writes "UserID=" from the
        // raw bytes and then the new value encoded. A line with no raw '=' (an inserted line, keep
        // 0) is encoded whole anyway.
        if (rawEq >= 0 && bytes.keep > rawEq) {
            bytes.keep = rawEq + 1;
            bytes.from = eq + 1;
        }
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    qsizetype at = sectionEnd(header);
    while (at > header + 1 && m_lines.at(at - 1).trimmed().isEmpty())
        --at;
    insertLine(at, key + u'=' + value);
}

bool IniFile::remove(const QString& section, const QString& key)
{
    const qsizetype header = findSection(section);
    const qsizetype i = header < 0 ? -1 : findKey(header, key);
    if (i < 0)
        return false;
    // Only the first matching line is removed; false means the section or the key was missing.
    m_lines.removeAt(i);
    m_bytes.removeAt(i);
    return true;
}

}  // namespace platform
