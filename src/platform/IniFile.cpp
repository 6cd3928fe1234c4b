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
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isComment(const QString& line)
{
    return line.trimmed().startsWith(u';');
}

}  // namespace

IniFile IniFile::parse(const QByteArray& bytes, std::optional<Encoding> decided)
{
    IniFile ini;
    static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
    ini.m_byteOrderMark = bytes.startsWith(kByteOrderMark);
    const QByteArray body = ini.m_byteOrderMark ? bytes.mid(kByteOrderMark.size()) : bytes;

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    const bool ascii = std::all_of(body.begin(), body.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (utf8.hasError())
        ini.m_encoding = Encoding::Cp1252;
    else if (ascii)
        ini.m_encoding = decided.value_or(ini.m_byteOrderMark ? Encoding::Utf8 : Encoding::Cp1252);
    else
        ini.m_encoding = decided.value_or(Encoding::Utf8);
    if (ini.m_encoding == Encoding::Cp1252)
        text = decodeCp1252(body);

    const qsizetype lf = text.indexOf(u'\n');
    if (lf > 0 && text.at(lf - 1) == u'\r')
        ini.m_lineEnd = QStringLiteral("\r\n");

    QString line;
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
    if (!line.isEmpty())
        ini.m_lines.append(line);
    return ini;
}

std::optional<QByteArray> IniFile::toBytes() const
{
    QString text;
    for (const QString& line : m_lines)
        text += line + m_lineEnd;
    const QByteArray mark = m_byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    if (m_encoding == Encoding::Utf8)
        return mark + text.toUtf8();
    const auto bytes = encodeCp1252(text);
    if (!bytes)
        return std::nullopt;
    return mark + *bytes;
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
    return line.mid(line.indexOf(u'=') + 1);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + value);
        return;
    }
    const qsizetype i = findKey(header, key);
    if (i >= 0) {
        const QString& line = m_lines.at(i);
        m_lines[i] = line.left(line.indexOf(u'=') + 1) + value;
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    qsizetype at = sectionEnd(header);
    while (at > header + 1 && m_lines.at(at - 1).trimmed().isEmpty())
        --at;
    m_lines.insert(at, key + u'=' + value);
}

bool IniFile::remove(const QString& section, const QString& key)
{
    const qsizetype header = findSection(section);
    const qsizetype i = header < 0 ? -1 : findKey(header, key);
    if (i < 0)
        return false;
    m_lines.removeAt(i);
    return true;
}

}  // namespace platform
