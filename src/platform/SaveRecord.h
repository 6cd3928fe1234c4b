#pragma once
// The record of saves: every save with its file, request number and outcome, every refused
// capture and every failure that a step passes over, one time-stamped line each, appended to a
// file in the user's state folder. The file is kept to a bounded size: past its limit it moves
// to one ".1" file and a new one begins. The record holds paths, numbers and reasons only, never
// a value typed into a page or a setting. Off (nothing written) until a file is set.
#include <QDateTime>
#include <QString>

namespace platform {

class SaveRecord {
public:
    static constexpr qint64 kDefaultLimit = 1024 * 1024;

    // "$XDG_STATE_HOME/<app>/saves.log", with ~/.local/state when XDG_STATE_HOME is not set.
    static QString defaultPath(const QString& app);
    // Starts writing to path (empty: stop); limit is the size past which the file moves aside.
    static void setFile(const QString& path, qint64 limit = kDefaultLimit);
    static QString file();
    // Appends "yyyy-MM-dd hh:mm:ss  text" (line ends within text become blanks).
    static void line(const QString& text, const QDateTime& when = QDateTime::currentDateTime());
};

// The lines of the record.
void recordSaved(const QString& path, const QString& requestNumber);
void recordSaveFailed(const QString& path, const QString& requestNumber, const QString& reason);
// A save that was not attempted, or failed before it had a file: what was being saved, and why.
void recordNotSaved(const QString& what, const QString& reason);
// A capture that refused a page, and why.
void recordRefused(const QString& reason);
// A failure that a step passed over: where (function, file and line) and what failed.
void recordPassedOver(const QString& where, const QString& failure);

}  // namespace platform
