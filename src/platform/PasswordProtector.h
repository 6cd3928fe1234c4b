#pragma once
// Protection of a secret for the current user account, stored as printable text.
#include <QString>

namespace platform {

class PasswordProtector {
public:
    virtual ~PasswordProtector() = default;
    // The printable protected form (carries a marker prefix). Throws platform::FileError when the
    // user's key cannot be created or read.
    virtual QString protect(const QString& plain) = 0;
    // A protected value gives the secret back; a damaged one, or one protected with another key,
    // gives ""; a value without the marker is a plain secret and gives itself.
    virtual QString unprotect(const QString& stored) = 0;
};

}  // namespace platform
