/*
 * Maps each exchange file to its name, folder and write mode, builds its path from the folders
 * modZIDadoza holds, and opens it for writing. ExchangeSave wraps one save: its constructor opens
 * the file, write, writeLineEnd and writeSafe add text until the first failure, close finishes,
 * and the destructor records the outcome, discarding what a save left unclosed had written.
 * WalkReports shows each report in the tips area with the walk's earlier failures kept above it,
 * turning the text red once any fails.
 */
#include "capture/ExchangeFiles.h"

#include "platform/SaveRecord.h"
#include "platform/Text.h"
#include "core/PortalUi.h"
#include "core/modZIDadoza.h"

#include <array>

namespace capture {

using platform::FileError;
using Mode = platform::FileSystem::WriteMode;

namespace {

// BriefReceipt has no fixed name: its file is named by the request number and replaced rather than
// appended to.
constexpr std::array<ExchangeFileSpec, 10> kExchangeFiles{{
    {ExchangeFile::BorrowData, "SVPBData.txt", ExchangeFolder::Borrow, Mode::Append},
    {ExchangeFile::LoanData, "SVPLData.txt", ExchangeFolder::Loan, Mode::Append},
    {ExchangeFile::LDXData, "SVPLDX.txt", ExchangeFolder::Borrow, Mode::Append},
    {ExchangeFile::PartialRecs, "PartialRecs.txt", ExchangeFolder::Loan, Mode::Append},
    {ExchangeFile::LendUpdate, "LendUpdt.txt", ExchangeFolder::Loan, Mode::Append},
    {ExchangeFile::LDXUpdate, "LDXUpdt.txt", ExchangeFolder::Borrow, Mode::Append},
    {ExchangeFile::Cancel, "Cancel.txt", ExchangeFolder::Borrow, Mode::Append},
    {ExchangeFile::BriefReceipt, nullptr, ExchangeFolder::Borrow, Mode::Replace},
    {ExchangeFile::BriefNoNumber, "0000SDat.txt", ExchangeFolder::Borrow, Mode::Append},
    {ExchangeFile::LDXTransfer, "LDXTrfer.txt", ExchangeFolder::Borrow, Mode::Append},
}};

}  // namespace

const ExchangeFileSpec& exchangeFileSpec(ExchangeFile file)
{
    for (const ExchangeFileSpec& spec : kExchangeFiles) {
        if (spec.file == file)
            return spec;
    }
    // The loop returns for each file listed in the table above.
    Q_UNREACHABLE();
}

QString fileRequestNumber(const QString& requestNumber)
{
    // Trimmed first, so " 12345 " gives "12345"; the checks below keep blanks, control and format
    // characters and "/" out of a file name.
    const QString number = requestNumber.trimmed();
    if (!platform::isNumeric(number))
        return QString();
    for (QChar c : number) {
        if (c.isSpace() || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format || c == u'/')
            return QString();
    }
    return number;
}

QString exchangePath(const core::modZIDadoza& mod, ExchangeFile file,
                     const QString& requestNumber)
{
    const ExchangeFileSpec& spec = exchangeFileSpec(file);
    const QString& folder = spec.folder == ExchangeFolder::Borrow ? mod.gBorrowFolder
                                                                  : mod.gLoanFolder;
    const QString name = spec.name ? QString::fromLatin1(spec.name)
                                   : fileRequestNumber(requestNumber) + QStringLiteral(".txt");
    return folder + name;
}

std::unique_ptr<platform::TextWriter> openExchangeFile(platform::FileSystem& fs,
                                                       const core::modZIDadoza& mod,
                                                       ExchangeFile file,
                                                       const QString& requestNumber)
{
    const QString path = exchangePath(mod, file, requestNumber);
    // A BriefReceipt with an unusable number fails before anything is opened, the error carrying
    // the path built so far.
    if (!exchangeFileSpec(file).name && fileRequestNumber(requestNumber).isEmpty())
        throw FileError(path, QStringLiteral("The request number cannot name a file."));
    return fs.openForWriting(path, exchangeFileSpec(file).mode);
}

QString CleanText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Keeps spaces, colons and letters or digits, e.g. "a-b: c" becomes "ab: c".
        if (c == u' ' || c == u':' || platform::isCharAlphaNumeric(c))
            out.append(c);
    }
    return out;
}

void SafeWriteText(platform::TextWriter& file, const QString& text)
{
    // Text the code page can hold goes in as it stands: a failure to write it is the file's own
    // and may have left part of it there, so it is never written a second time.
    const auto writeOrClean = [&](const QString& piece, bool lineEnd) {
        const QString& kept = platform::encodeCp1252(piece) ? piece : CleanText(piece);
        if (lineEnd)
            file.writeLine(kept);
        else
            file.write(kept);
    };
    // Text the code page holds whole goes in with a single write.
    if (platform::encodeCp1252(text)) {
        file.write(text);
        return;
    }
    // Split at each line end, e.g. "A", end, end, "B" gives "A", "" and "B": a line A, a bare line
    // end, then B without one.
    const QStringList pieces = text.split(kLineEnd);
    const qsizetype last = pieces.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        const QString& piece = pieces.at(i);
        if (piece.isEmpty())
            file.writeLineEnd();
        else
            writeOrClean(piece, true);
    }
    // The piece after the last line end goes in as it stands, without a line end of its own.
    const QString& tail = pieces.at(last);
    if (!tail.isEmpty())
        writeOrClean(tail, false);
}

ExchangeSave::ExchangeSave(platform::FileSystem& fs, const core::modZIDadoza& mod,
                           ExchangeFile file, const QString& requestNumber,
                           OnFailure onFailure)
    : m_path(exchangePath(mod, file, requestNumber)), m_number(requestNumber.trimmed()),
      m_onFailure(onFailure)
{
    try {
        // attempt stores the first failure; with OnFailure::Stop it rethrows, otherwise the save
        // lives on without a file, marked failed.
        attempt([&] { m_file = openExchangeFile(fs, mod, file, requestNumber); });
    } catch (const FileError&) {
        // Thrown out of the constructor: no destructor will record it.
        platform::recordSaveFailed(m_path, m_number, m_reason);
        // The caller gets the failure after it is recorded here.
        throw;
    }
}

ExchangeSave::~ExchangeSave()
{
    // A save left unfinished (a failure thrown through it) keeps nothing.
    takeBack();
    // Only a closed, unfailed save is recorded as saved.
    if (m_failed)
        platform::recordSaveFailed(m_path, m_number, m_reason);
    else if (!m_closed)
        platform::recordSaveFailed(m_path, m_number, QStringLiteral("The save did not finish."));
    else
        platform::recordSaved(m_path, m_number);
}

void ExchangeSave::takeBack()
{
    if (!m_file)
        return;
    try {
        // Taking back can fail too; its reason is appended to the first one.
        m_file->discard();
    } catch (const FileError& e) {
        m_reason += QStringLiteral("  The part written could not be taken back: ") + e.reason();
    }
    m_file.reset();
}

template <class F>
void ExchangeSave::attempt(F&& f)
{
    try {
        f();
    } catch (const FileError& e) {
        // The first failure's reason is kept; later ones only set the flag.
        if (!m_failed)
            m_reason = e.reason();
        m_failed = true;
        if (m_onFailure == OnFailure::Stop) {
            takeBack();
            // Rethrown with m_reason, which may now include a failed take-back.
            throw FileError(e.path(), m_reason);
        }
    }
}

// After a failure nothing more goes in: the file gets the whole record or none of it.
void ExchangeSave::write(const QString& text)
{
    if (m_file && !m_failed)
        attempt([&] { m_file->write(text); });
}

void ExchangeSave::writeLineEnd()
{
    if (m_file && !m_failed)
        attempt([&] { m_file->writeLineEnd(); });
}

void ExchangeSave::writeSafe(const QString& text)
{
    if (m_file && !m_failed)
        attempt([&] { SafeWriteText(*m_file, text); });
}

void ExchangeSave::close()
{
    if (!m_file)
        return;
    if (!m_failed)
        attempt([&] { m_file->close(); });
    // A failed save (or a failed close) leaves the file as it was before the save.
    if (m_failed)
        takeBack();
    // Marked closed even after a failure; the destructor tells the two apart by m_failed.
    m_file.reset();
    m_closed = true;
}

QString saveFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("Could NOT Save to:  ") + path + QStringLiteral("  ") + reason;
}

void reportSaveFailure(core::PortalUi& ui, const QString& path, const QString& reason)
{
    ui.setTipsColor(core::kTipsRed);
    ui.setTipsText(saveFailureText(path, reason));
}

void WalkReports::save(const ExchangeSave& save, const QString& report)
{
    // The save records its own failure, so only the text is shown here.
    if (save.failed())
        showFailure(saveFailureText(save.path(), save.failure()));  // recorded by the save
    else
        show(report);
}

void WalkReports::show(const QString& text)
{
    // Earlier failures of the same walk stay above the newest text.
    m_ui.setTipsText(m_failures + text);
}

void WalkReports::failure(const QString& text)
{
    platform::recordNotSaved(QStringLiteral("capture"), text);
    showFailure(text);
}

void WalkReports::showFailure(const QString& text)
{
    m_ui.setTipsColor(core::kTipsRed);
    show(text);
    // Added after showing, so the current text doesn't appear twice.
    m_failures += text + kLineEnd;
}

}  // namespace capture
