#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quayline {

// Where software updates stand, as the About page, the status menu and the docks show it. Built only
// through the factories, so fields that a case does not carry keep their defaults and the defaulted
// equality compares exactly the case and its payload.
struct UpdateStatus {
    enum class Case { available, downloading, extracting, error, noUpdates, checking, readyToInstall, installing };

    static UpdateStatus available(QString version, std::optional<QDateTime> publishedDate,
                                  std::optional<QString> releaseNotes);
    static UpdateStatus downloading(double progress);
    static UpdateStatus extracting(double progress);
    static UpdateStatus error(QString message);
    static UpdateStatus noUpdates() { return UpdateStatus(); }
    static UpdateStatus checking() { return withCase(Case::checking); }
    static UpdateStatus readyToInstall() { return withCase(Case::readyToInstall); }
    static UpdateStatus installing() { return withCase(Case::installing); }

    Case kind() const { return m_case; }
    // available
    QString version() const { return m_text; }
    std::optional<QDateTime> publishedDate() const { return m_publishedDate; }
    std::optional<QString> releaseNotes() const { return m_releaseNotes; }
    // downloading, extracting: 0 to 1
    double progress() const { return m_progress; }
    // error: shown unchanged
    QString message() const { return m_text; }

    bool operator==(const UpdateStatus&) const = default;

private:
    static UpdateStatus withCase(Case kind) {
        UpdateStatus status;
        status.m_case = kind;
        return status;
    }

    Case m_case = Case::noUpdates;
    QString m_text;
    std::optional<QDateTime> m_publishedDate;
    std::optional<QString> m_releaseNotes;
    double m_progress = 0;
};

} // namespace quayline

Q_DECLARE_METATYPE(quayline::UpdateStatus)
