/*
 * Records each dialog request as a Box and answers it without a person. open numbers and stores
 * the box, runs whileOpen, and, with closeWhen set, spins the event loop through
 * enginetest::waitUntil until closeWhen holds or holdTimeoutMs passes, counting a timeout. Message
 * and input boxes then defer to real when it is set, else take the next queued answer, else a
 * default.
 */
#include "support/ScriptedDialogs.h"

#include "support/EngineTest.h"

#include <QPrinter>

void ScriptedDialogs::open(Box& box)
{
    // Numbers count from 1: with two boxes already stored, the new one gets 3.
    box.number = int(boxes.size()) + 1;
    boxes.append(box);
    if (whileOpen)
        whileOpen(box);
    if (!closeWhen)
        return;
    // Like a modal box: the event loop runs (the engine loads) until the box may close.
    if (!enginetest::waitUntil([&] { return closeWhen(box); }, holdTimeoutMs, 5))
        ++timedOut;
}

platform::Dialogs::Result ScriptedDialogs::messageBox(const QString& text, Icon icon,
                                                      Buttons buttons, const QString& title)
{
    Box box;
    box.kind = Box::Kind::Message;
    box.text = text;
    box.title = title;
    box.icon = icon;
    box.buttons = buttons;
    open(box);
    if (real)
        return real->messageBox(text, icon, buttons, title);
    if (!m_results.isEmpty())
        return m_results.dequeue();
    // Without a queued answer, YesNo and YesNoCancel give Yes and every other button set gives Ok;
    // for example, OkCancel gives Ok.
    return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Result::Yes
                                                                           : Result::Ok;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText, int leftTwips, int topTwips,
                                  bool masked)
{
    Box box;
    box.kind = Box::Kind::Input;
    box.text = prompt;
    box.title = title;
    box.defaultText = defaultText;
    box.leftTwips = leftTwips;
    box.topTwips = topTwips;
    box.masked = masked;
    open(box);
    if (real)
        return real->inputBox(prompt, title, defaultText, leftTwips, topTwips, masked);
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer)
{
    Box box;
    box.kind = Box::Kind::Print;
    open(box);
    // The print box is recorded and held open first; an empty printToFile returns false and leaves
    // printer unchanged.
    if (printToFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToFile);
    return true;
}

void ScriptedDialogs::setOwner(QWidget* window)
{
    owner = window;
    if (real)
        real->setOwner(window);
}
