#pragma once
// Dialogs that a test scripts: every box is recorded, and answered from a queue instead of
// waiting for a person. With closeWhen set, a box stays open in a nested event loop of its own,
// as a real modal box does, so the browser goes on loading and raising events meanwhile:
//   dialogs.closeWhen = [&](const ScriptedDialogs::Box&) { return page.hasLoaded(); };
#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <functional>

class ScriptedDialogs : public platform::Dialogs {
public:
    struct Box {
        enum class Kind { Message, Input, Print } kind = Kind::Message;
        QString text;  // message text or input prompt
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString defaultText;
        int leftTwips = 0;
        int topTwips = 0;
        bool masked = false;
        int number = 0;  // its place among the boxes opened, from 1
    };

    QList<Box> boxes;
    int beeps = 0;
    // Runs while a box is "open", after it is recorded (for events that arrive meanwhile).
    std::function<void(const Box&)> whileOpen;
    // When set, a box runs a nested event loop after whileOpen until this holds (looked at
    // every few milliseconds), at most holdTimeoutMs; a box that timed out is counted.
    std::function<bool(const Box&)> closeWhen;
    int holdTimeoutMs = 30000;
    int timedOut = 0;

    // Answers for the next message boxes to close (a box opened inside another closes first);
    // without one a box answers its first button.
    void queueResult(Result result) { m_results.enqueue(result); }
    // Answers for the next input boxes to close; without one an input box is cancelled ("").
    void queueInput(const QString& text) { m_inputs.enqueue(text); }
    // The print dialog chooses printing to this PDF file; when empty it is cancelled.
    QString printToFile;
    // When set, message and input boxes are recorded, then shown by these real dialogs for the
    // test to answer on the screen (the queues are not used).
    platform::Dialogs* real = nullptr;
    QWidget* owner = nullptr;  // as the program last set it

    Result messageBox(const QString& text, Icon icon, Buttons buttons,
                      const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     int leftTwips, int topTwips, bool masked) override;
    void beep() override { ++beeps; }
    bool choosePrinter(QPrinter& printer) override;
    void setOwner(QWidget* window) override;

private:
    void open(Box& box);

    QQueue<Result> m_results;
    QQueue<QString> m_inputs;
};
