#include "support/ScriptedDialogs.h"

#include <QPrinter>

platform::Dialogs::Result ScriptedDialogs::messageBox(const QString& text, Icon icon,
                                                      Buttons buttons, const QString& title)
{
    Box box;
    box.kind = Box::Kind::Message;
    box.text = text;
    box.title = title;
    box.icon = icon;
    box.buttons = buttons;
    boxes.append(box);
    if (whileOpen)
        whileOpen(box);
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
    boxes.append(box);
    if (whileOpen)
        whileOpen(box);
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer)
{
    Box box;
    box.kind = Box::Kind::Print;
    boxes.append(box);
    if (whileOpen)
        whileOpen(box);
    if (printToFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToFile);
    return true;
}
