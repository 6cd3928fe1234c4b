#pragma once
// The exchange files that Solvenna takes in: one table of names, folders and open modes, the
// writer that every save goes through, SafeWriteText and CleanText.
#include "platform/FileSystem.h"

#include <QString>

#include <memory>

namespace core {
class modZIDadoza;
class PortalUi;
}

namespace capture {

inline const QString kLineEnd = QStringLiteral("\r\n");

enum class ExchangeFile {
    BorrowData,    // "SVPBData.txt"
    LoanData,      // "SVPLData.txt"
    LDXData,       // "SVPLDX.txt"
    PartialRecs,   // "PartialRecs.txt"
    LendUpdate,    // "LendUpdt.txt"
    LDXUpdate,     // "LDXUpdt.txt"
    Cancel,        // "Cancel.txt"
    BriefReceipt,  // the request number followed by ".txt"
    BriefNoNumber, // "0000SDat.txt"
    LDXTransfer,   // "LDXTrfer.txt"
};

enum class ExchangeFolder { Borrow, Loan };

struct ExchangeFileSpec {
    ExchangeFile file;
    const char* name;  // null: named after the request number
    ExchangeFolder folder;
    platform::FileSystem::WriteMode mode;
};

const ExchangeFileSpec& exchangeFileSpec(ExchangeFile file);

// The request number as it names a file: a numeric number without the white space around it
// (a no-break space, a line end, a tab from the cell before); empty when the text cannot name a
// file (not numeric, or white space, a control character or a path separator within it).
QString fileRequestNumber(const QString& requestNumber);

// Folder and file name, exactly as the file is opened and reported. requestNumber names the
// brief-receipt file, through fileRequestNumber.
QString exchangePath(const core::modZIDadoza& mod, ExchangeFile file,
                     const QString& requestNumber = QString());

// Opens the file in its table mode; throws platform::FileError.
std::unique_ptr<platform::TextWriter> openExchangeFile(platform::FileSystem& fs,
                                                       const core::modZIDadoza& mod,
                                                       ExchangeFile file,
                                                       const QString& requestNumber = QString());

// Keeps the letters and digits of the code page, blanks and colons.
QString CleanText(const QString& text);

// Writes text in one piece when the code page can hold all of it; otherwise line by line,
// cleaning a line it cannot hold. What is left to fail is the file's own: thrown
// (platform::FileError), never written again.
void SafeWriteText(platform::TextWriter& file, const QString& text);

// One save: the file opened on construction and closed before the report. The automatic
// captures skip the writes after a failure and keep the first failure for the report; the
// manual buttons stop at it (the failure is thrown as platform::FileError). A save that fails,
// or is not closed, takes back what it wrote: the file stays as it was before the save. Its
// outcome goes into the record of saves when it ends, with requestNumber (the number the save
// is reported under).
class ExchangeSave {
public:
    enum class OnFailure { Skip, Stop };
    ExchangeSave(platform::FileSystem& fs, const core::modZIDadoza& mod, ExchangeFile file,
                 const QString& requestNumber = QString(), OnFailure onFailure = OnFailure::Skip);
    ~ExchangeSave();
    ExchangeSave(const ExchangeSave&) = delete;
    ExchangeSave& operator=(const ExchangeSave&) = delete;

    const QString& path() const { return m_path; }
    void write(const QString& text);      // in one piece
    void writeLineEnd();
    void writeSafe(const QString& text);  // through SafeWriteText
    void close();
    bool failed() const { return m_failed; }
    const QString& failure() const { return m_reason; }

private:
    template <class F>
    void attempt(F&& f);
    void takeBack();

    QString m_path;
    QString m_number;
    OnFailure m_onFailure;
    bool m_closed = false;
    std::unique_ptr<platform::TextWriter> m_file;
    bool m_failed = false;
    QString m_reason;
};

// The red report of a save that did not reach its file.
QString saveFailureText(const QString& path, const QString& reason);
void reportSaveFailure(core::PortalUi& ui, const QString& path, const QString& reason);

// The reports of one capture's walk over the main frames. Each report replaces the text of
// lblTips, but what the walk failed to save stays in view, in red, above every later report of
// the same walk: a later frame's success never hides a lost record.
class WalkReports {
public:
    explicit WalkReports(core::PortalUi& ui) : m_ui(ui) {}
    // The report of a save, or its failure when the save did not reach its file.
    void save(const ExchangeSave& save, const QString& report);
    // A report that names no failure.
    void show(const QString& text);
    // A failure of the walk: shown in red, kept above the reports that follow, and recorded.
    void failure(const QString& text);

private:
    void showFailure(const QString& text);

    core::PortalUi& m_ui;
    QString m_failures;  // each followed by a line end
};

}  // namespace capture
