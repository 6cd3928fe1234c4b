#include "support/ScriptedDialogs.h"

#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

void ScriptedDialogs::open(Box& box)
{
    box.number = int(boxes.size()) + 1;
    boxes.append(box);
    if (whileOpen)
        whileOpen(box);
    if (!closeWhen)
        return;
    QEventLoop loop;
    QTimer tick;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(5);
    timeout.start(holdTimeoutMs);
    while (!closeWhen(box)) {
        if (!timeout.isActive()) {
            ++timedOut;
            return;
        }
        loop.exec();
    }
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
    if (!m_results.isEmpty())
        return m_results.dequeue();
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
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer)
{
    Box box;
    box.kind = Box::Kind::Print;
    open(box);
    if (printToFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToFile);
    return true;
}
