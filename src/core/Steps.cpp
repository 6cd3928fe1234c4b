/*
 * Turns the source place and code of a failure that platform::step passed over into text and
 * records it. stepPlace gives the file name, line and bare function name, and stepPassedOver
 * writes the code in decimal or hex.
 */
#include "core/Steps.h"

#include "platform/SaveRecord.h"

#include <QFileInfo>

namespace platform {

QString stepPlace(const std::source_location& where)
{
    QString function = QString::fromUtf8(where.function_name());
    // "void ns::f(args)::<lambda()>" -> "ns::f": the name before its arguments, less its type.
    const qsizetype open = function.indexOf(u'(');
    if (open >= 0)
        function.truncate(open);
    const qsizetype blank = function.lastIndexOf(u' ');
    if (blank >= 0)
        function.remove(0, blank + 1);
    return QFileInfo(QString::fromUtf8(where.file_name())).fileName() + u':'
           + QString::number(where.line()) + u' ' + function;
}

void stepPassedOver(const std::source_location& where, quint32 code, const QString& what)
{
    // Codes up to 0xFFFF, such as 75 or kOtherFailure, stay decimal; 0x10000 and above are shown
    // as upper-case hex, for example "0x10000".
    const QString number = code > 0xFFFF ? QStringLiteral("0x") + QString::number(code, 16).toUpper()
                                          : QString::number(code);
    recordPassedOver(stepPlace(where), QStringLiteral("error ") + number + QStringLiteral(", ") + what);
}

}  // namespace platform
