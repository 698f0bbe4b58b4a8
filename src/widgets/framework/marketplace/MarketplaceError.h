#pragma once

#include <QString>

namespace quayline {

// Why a marketplace fetch, download or installation failed, with the text the pages show.
class MarketplaceError {
public:
    enum class Case {
        downloadFailed,
        unzipFailed,
        hashMismatch,
        clientOutdated,
        alreadyInstalled,
        loadFailed,
        // The user stopped the download.
        cancelled,
        // The network's, the file system's or the decoder's own failure, passed on as it came.
        platformError
    };

    static MarketplaceError downloadFailed(int httpStatus) { return {Case::downloadFailed, httpStatus, {}}; }
    static MarketplaceError of(Case errorCase) { return {errorCase, 0, {}}; }
    static MarketplaceError platform(QString description) { return {Case::platformError, 0, std::move(description)}; }

    Case errorCase() const { return m_case; }
    int httpStatus() const { return m_httpStatus; }
    QString localizedDescription() const;

    bool operator==(const MarketplaceError&) const = default;

private:
    MarketplaceError(Case errorCase, int httpStatus, QString description)
        : m_case(errorCase)
        , m_httpStatus(httpStatus)
        , m_description(std::move(description)) {}

    Case m_case;
    int m_httpStatus;
    QString m_description;
};

} // namespace quayline
