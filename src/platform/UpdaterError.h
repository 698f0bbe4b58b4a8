#pragma once

#include <QString>

namespace platform {

// An error of the updater, or of a lower layer that it passes on.
struct UpdaterError {
    // The updater's own error domain; its codes are UpdaterErrorCode.
    static constexpr const char* updaterDomain = "com.vovudidazov.quayline.Updater";

    QString domain;
    int code = 0;
    QString localizedDescription;

    bool isUpdaterError(int expectedCode) const {
        return domain == QLatin1String(updaterDomain) && code == expectedCode;
    }
    bool operator==(const UpdaterError&) const = default;
};

enum class UpdaterErrorCode : int {
    noUpdate = 1001, // the feed offers nothing newer: not a failure
    feedUnavailable = 2001,
    feedInvalid = 2002,
    downloadFailed = 2003,
    signatureInvalid = 3001,
    notInstallable = 3002, // no public key in this build
    extractionFailed = 3003,
    notNewer = 3004, // the signed program is not newer than the running one
    installationFailed = 4001,
};

inline UpdaterError makeUpdaterError(UpdaterErrorCode code, const QString& description) {
    return UpdaterError{QString::fromLatin1(UpdaterError::updaterDomain), static_cast<int>(code), description};
}

} // namespace platform
