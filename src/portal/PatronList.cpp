#include "portal/PatronList.h"

#include "platform/FileSystem.h"
#include "core/Steps.h"
#include "platform/Text.h"
#include "core/PortalUi.h"

#include <QCollatorSortKey>
#include <QFile>
#include <QListWidget>
#include <QSignalBlocker>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace portal {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The name as the list box weighs it first: apostrophes and hyphens count only between names
// that are otherwise equal, so "O'Neil" sorts as "ONeil", after "Oakley".
QString wordSortText(const QString& entry)
{
    QString text = entry;
    text.remove(u'\'').remove(u'-');
    return text;
}

// The user's language; the C locale names none, and its plain code order would put "Åberg"
// after "Zimmer".
QLocale collationLocale()
{
    const QLocale user;
    return user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : user;
}

// The patron's text as the single-byte patron file holds it.
QString storedForm(const QString& name)
{
    return platform::bestFitCp1252(name);
}

// A file edited by hand often lacks the line end after its last patron; a name appended there
// would be glued onto that patron.
bool lastLineUnterminated(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return false;
    char last = 0;
    if (!file.getChar(&last))
        return false;
    return last != '\r' && last != '\n';
}

// The patron named on a brief receipt's "was routed to" line; none for any other line.
std::optional<QString> routedPatron(const QString& line)
{
    if (line.indexOf(QLatin1String("was routed to"), 3, Qt::CaseInsensitive) < 0)
        return std::nullopt;
    const qsizetype forAt = line.indexOf(QLatin1String("for "), 19, Qt::CaseSensitive);
    return platform::trimBlanks(forAt >= 0 ? line.mid(forAt + 4) : line.mid(3));
}

}  // namespace

PatronList::PatronList(QListWidget& list, platform::FileSystem& fs, const QString& filePath,
                       core::PortalUi& ui)
    : m_list(list), m_fs(fs), m_filePath(filePath), m_ui(ui), m_collator(collationLocale())
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

bool PatronList::sortsBefore(const QString& a, const QString& b) const
{
    const int words = m_collator.compare(wordSortText(a), wordSortText(b));
    return words != 0 ? words < 0 : m_collator.compare(a, b) < 0;
}

void PatronList::LoadPatronList()
{
    if (!m_fs.fileExists(m_filePath))
        return;
    QStringList lines;
    const quint32 failure = platform::step([&] {
        auto reader = m_fs.openForReading(m_filePath);
        while (!reader->atEnd())
            lines.append(reader->readLine());
        reader->close();
    });
    // Sorted first (on keys made once per line), so that each entry goes to the end of the list
    // instead of being shifted in.
    struct Keyed {
        QCollatorSortKey words;
        QCollatorSortKey whole;
        qsizetype line;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        keyed.push_back({m_collator.sortKey(wordSortText(lines.at(i))),
                         m_collator.sortKey(lines.at(i)), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int words = a.words.compare(b.words);
        return words != 0 ? words < 0 : a.whole.compare(b.whole) < 0;
    });
    for (const Keyed& k : keyed)
        addSorted(lines.at(k.line));
    if (failure)
        return;  // what was read stays, without the count
    m_ui.setTipsText(QStringLiteral("Imported  %1 Patrons For Patrons List.").arg(lines.size()));
}

void PatronList::AddRoutedPatrons(const QString& text)
{
    const QStringList pieces = text.split(kLineEnd);
    // The piece after the last line end is not a whole line yet.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const std::optional<QString> routed = routedPatron(pieces.at(i));
        if (!routed || routed->startsWith(u'['))
            continue;
        const QString& name = *routed;
        // Also known when the file holds it with the characters it could not store replaced,
        // as after the next start.
        const QString stored = storedForm(name);
        bool known = false;
        for (int row = 0; row < m_list.count() && !known; ++row) {
            const QString entry = m_list.item(row)->text();
            known = entry.compare(name, Qt::CaseInsensitive) == 0
                    || storedForm(entry).compare(stored, Qt::CaseInsensitive) == 0;
        }
        if (known)
            continue;
        addSorted(name);
        m_ui.setTipsText(m_ui.tipsText() + QStringLiteral("  Added  ") + name
                         + QStringLiteral("  To List of Patrons..."));
        AppendPatronToFile(name);
    }
}

void PatronList::AppendPatronToFile(const QString& name)
{
    // The list works without the file; only an existing file is extended.
    if (!m_fs.fileExists(m_filePath))
        return;
    // A character the code page cannot hold is stored as the system's conversion stores it
    // (r for r caron): the patron is kept, never dropped.
    platform::step([&] {
        const QString text = (lastLineUnterminated(m_filePath) ? kLineEnd : QString())
                             + storedForm(name) + kLineEnd;
        auto writer = m_fs.openForWriting(m_filePath, platform::FileSystem::WriteMode::Append);
        writer->write(text);
        writer->close();
    });
}

void PatronList::addSorted(const QString& entry)
{
    // After any entries that sort equal, like the system's sorted list box.
    int low = 0;
    int high = m_list.count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (sortsBefore(entry, m_list.item(mid)->text()))
            high = mid;
        else
            low = mid + 1;
    }
    // A row put in by the program is no choice of the user's: the list's selection signal, which
    // an insertion above the selection raises, stays quiet, and the report in lblTips stays.
    const QSignalBlocker quiet(&m_list);
    m_list.insertItem(low, entry);
}

QString PatronList::selectedForFill(bool sendPatronNumberOnly) const
{
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    const QString entry = selected.isEmpty() ? QString() : selected.first()->text();
    if (!sendPatronNumberOnly)
        return entry;
    // The second "[" wins over the first.
    qsizetype at = entry.indexOf(u'[');
    if (at < 0)
        return entry;
    const qsizetype second = entry.indexOf(u'[', at + 1);
    if (second >= 0)
        at = second;
    return entry.mid(at);
}

void PatronList::selectionChanged()
{
    m_ui.setTipsText(QStringLiteral("Press the Initial Letter in Patron Name to Skip Down The List.  ")
                     + QStringLiteral("  Double-Click on Patron To Select"));
}

}  // namespace portal
