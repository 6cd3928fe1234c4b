#pragma once
// The whole program in a test: the DOCLINE stand-in, a program folder whose page-address list
// points at it, settings in a temporary configuration folder, a data root, the real windows and
// browser engine; only the modal boxes are scripted.
#include "platform/qt/QtClipboard.h"
#include "startup/AppWindows.h"
#include "startup/Main.h"
#include "support/FailingFileSystem.h"
#include "support/PlatformRig.h"
#include "support/StandinServer.h"

#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class ProgramRig {
public:
    ProgramRig();
    ~ProgramRig();

    // Starts the stand-in and writes the program folder (CFTitles.Lst, SVPPats.txt) and the
    // data root setting. False, with error(), when the stand-in does not start.
    bool prepare(const QStringList& patrons = {QStringLiteral("Doe, Jane [1001]"),
                                               QStringLiteral("Roe, Richard [2002]")});
    // The DOCLINE settings of a library that has been set up: user DEMO1, password "demo"
    // (stored protected), LIBID DEMOLB, 21 days, the stand-in's log-on page, routing OTHRLB.
    void writeCompleteSettings();
    // Runs the program's start-up; nullopt when it opened a window.
    std::optional<int> start();
    // prepare, writeCompleteSettings, beforeStart (more settings), start, then waits until the
    // program's own log-on has reached the stand-in's home page. False, with error(), otherwise.
    bool startOnHome(const std::function<void()>& beforeStart = {});
    // Loads a stand-in address in the main browser and waits for its top-level completion; the
    // main window has handled that event by then (it was connected first). False, with error()
    // naming the events that came, otherwise.
    bool load(const QString& pathAndQuery);
    // The same for a whole address (another origin's, say).
    bool loadAddress(const QString& address);
    // The files in the two exchange folders, "DIVizera/…" and "ZUVudo/…".
    QStringList exchangeFiles() const;

    // The log-ons the stand-in has received, "userid<TAB>password" each.
    QStringList standinLogins();
    QString error() const { return m_error; }
    QString url(const QString& pathAndQuery) const { return standin.url(pathAndQuery).toString(); }
    QString borrowFile(const QString& name) const;  // in DIVizera
    QString loanFile(const QString& name) const;    // in ZUVudo
    core::modZIDadoza& mod() { return main->module(); }
    portal::frmPortal* portal() const { return windows ? windows->portal() : nullptr; }

    PlatformRig rig;
    // The program's file system: the real one, until a test makes a write fail.
    FailingFileSystem files{rig.fs};
    StandinServer standin;
    platform::QtClipboard clipboard;
    std::unique_ptr<startup::AppWindows> windows;
    std::unique_ptr<startup::Main> main;

private:
    QString m_error;
};
