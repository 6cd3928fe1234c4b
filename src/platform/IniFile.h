#pragma once
// A Windows-style profile (INI) file held in memory. Sections and keys are found without regard
// to case; a value is everything after the first "=" of its line, exactly as written (no
// trimming, no escapes); every line the program does not change is written back as it was, so
// other programs' sections and comments survive.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

class IniFile {
public:
    // Text in UTF-8; a file that is not valid UTF-8 is read as Windows-1252. Lines may end in
    // CR LF, LF or a lone CR.
    static IniFile parse(const QByteArray& bytes);
    // In the encoding and line-end style the file came with, so that the other programs sharing
    // it read their entries as before; nullopt when a value cannot be held in that encoding.
    std::optional<QByteArray> toBytes() const;

    bool hasSection(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);

private:
    qsizetype findSection(const QString& section) const;     // header line, or -1
    qsizetype sectionEnd(qsizetype header) const;             // line after the section's last
    qsizetype findKey(qsizetype header, const QString& key) const;

    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_cp1252 = false;
};

}  // namespace platform
