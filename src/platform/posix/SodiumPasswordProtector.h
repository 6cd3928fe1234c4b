#pragma once
// Password protection with libsodium's secret box and a per-user key file (mode 0600), created
// on the first protect. Protected values read "ZPW1:" followed by base64 of nonce and cipher text.
#include "platform/PasswordProtector.h"

namespace platform {

class SodiumPasswordProtector : public PasswordProtector {
public:
    static constexpr const char* kMarker = "ZPW1:";
    static constexpr const char* kKeyFileName = "ZIDadoza.key";

    explicit SodiumPasswordProtector(const QString& configFolder);
    QString keyFilePath() const;

    QString protect(const QString& plain) override;
    QString unprotect(const QString& stored) override;

private:
    QString m_configFolder;
};

}  // namespace platform
