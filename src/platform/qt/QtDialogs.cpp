#include "platform/qt/QtDialogs.h"
#include "platform/qt/BoxTitleFit.h"
#include "platform/qt/Resizer.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>

namespace platform {

namespace {

QString displayText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QMessageBox::Icon qtIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Critical: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::Exclamation: return QMessageBox::Warning;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Dialogs::Buttons buttons)
{
    switch (buttons) {
    case Dialogs::Buttons::Ok: return QMessageBox::Ok;
    case Dialogs::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Dialogs::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Dialogs::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Runs a box made on the heap: a window that goes while the box waits takes its children with
// it, and a box on the stack would then be freed twice. A box gone that way answers as cancelled.
template <class Box>
int runBox(const QPointer<Box>& box)
{
    const int answer = box->exec();
    return box ? answer : int(QDialog::Rejected);
}

}  // namespace

Dialogs::Result QtDialogs::messageBox(const QString& text, Icon icon, Buttons buttons,
                                      const QString& title)
{
    QPointer<QMessageBox> box =
        new QMessageBox(qtIcon(icon), title, displayText(text), qtButtons(buttons), m_owner);
    FitBoxToTitle(*box);
    const int answer = runBox(box);
    delete box.data();
    switch (answer) {
    case QMessageBox::Ok: return Result::Ok;
    case QMessageBox::Yes: return Result::Yes;
    case QMessageBox::No: return Result::No;
    case QMessageBox::Cancel: return Result::Cancel;
    default: break;
    }
    // The close box of a box without Cancel answers its first button; a box that went with its
    // window answers as its close box does.
    if (buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel)
        return Result::Cancel;
    return buttons == Buttons::YesNo ? Result::No : Result::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText, int leftTwips, int topTwips, bool masked)
{
    QPointer<QInputDialog> box = new QInputDialog(m_owner);
    box->setWindowTitle(title);
    box->setLabelText(displayText(prompt));
    box->setTextValue(defaultText);
    box->setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    FitBoxToTitle(*box);
    if (leftTwips >= 0 && topTwips >= 0)
        box->move(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
    const bool accepted = runBox(box) == QDialog::Accepted;
    const QString text = accepted && box ? box->textValue() : QString();
    delete box.data();
    return text;
}

void QtDialogs::beep()
{
    QApplication::beep();
}

bool QtDialogs::choosePrinter(QPrinter& printer)
{
    QPointer<QPrintDialog> box = new QPrintDialog(&printer, m_owner);
    const bool accepted = runBox(box) == QDialog::Accepted;
    delete box.data();
    return accepted;
}

}  // namespace platform
