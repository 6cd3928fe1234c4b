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

}  // namespace

Dialogs::Result QtDialogs::messageBox(const QString& text, Icon icon, Buttons buttons,
                                      const QString& title)
{
    QMessageBox box(qtIcon(icon), title, displayText(text), qtButtons(buttons),
                    QApplication::activeWindow());
    FitBoxToTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Result::Yes;
    case QMessageBox::No: return Result::No;
    case QMessageBox::Cancel: return Result::Cancel;
    default: break;
    }
    // The close box of a box without Cancel answers its first button.
    return buttons == Buttons::YesNo ? Result::No : Result::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText, int leftTwips, int topTwips, bool masked)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(displayText(prompt));
    box.setTextValue(defaultText);
    box.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    FitBoxToTitle(box);
    if (leftTwips >= 0 && topTwips >= 0)
        box.move(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

bool QtDialogs::choosePrinter(QPrinter& printer)
{
    QPrintDialog box(&printer, QApplication::activeWindow());
    return box.exec() == QDialog::Accepted;
}

}  // namespace platform
