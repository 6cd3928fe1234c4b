#pragma once
// The "skip a failing step" regime: a step that fails changes nothing and the procedure goes on.
// step() runs one step and answers the failure code (0 when it succeeded), so a procedure that
// tests the code (access denied) can, and one that does not simply ignores it. Every failure
// passed over goes into the record of saves, with the place of the step.
#include "browser/Dom.h"
#include "platform/FileSystem.h"

#include <QString>

#include <exception>
#include <source_location>

namespace platform {

inline constexpr quint32 kFileFailure = 75;     // path/file access error
inline constexpr quint32 kOtherFailure = 0xFFFF;

// "Steps.h:12 platform::step": the file's name, the line and the function, without arguments.
QString stepPlace(const std::source_location& where);
// Records a failure that a step passed over.
void stepPassedOver(const std::source_location& where, quint32 code, const QString& what);

template <class F>
quint32 step(F&& f, const std::source_location where = std::source_location::current())
{
    try {
        f();
        return 0;
    } catch (const dom::DomError& e) {
        stepPassedOver(where, e.code(), QString::fromStdString(e.what()));
        return e.code();
    } catch (const FileError& e) {
        stepPassedOver(where, kFileFailure, e.path() + QStringLiteral(": ") + e.reason());
        return kFileFailure;
    } catch (const std::exception& e) {
        stepPassedOver(where, kOtherFailure, QString::fromStdString(e.what()));
        return kOtherFailure;
    }
}

}  // namespace platform
