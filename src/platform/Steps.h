#pragma once
// The "skip a failing step" regime: a step that fails changes nothing and the procedure goes on.
// step() runs one step and answers the failure code (0 when it succeeded), so a procedure that
// tests the code (access denied) can, and one that does not simply ignores it.
#include "platform/Dom.h"
#include "platform/FileSystem.h"

#include <exception>

namespace platform {

inline constexpr quint32 kFileFailure = 75;     // path/file access error
inline constexpr quint32 kOtherFailure = 0xFFFF;

template <class F>
quint32 step(F&& f)
{
    try {
        f();
        return 0;
    } catch (const dom::DomError& e) {
        return e.code();
    } catch (const FileError&) {
        return kFileFailure;
    } catch (const std::exception&) {
        return kOtherFailure;
    }
}

}  // namespace platform
