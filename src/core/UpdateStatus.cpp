/*
 * Builds the statuses that carry a payload: each factory takes a default status of its case from
 * withCase and fills in only its own fields.
 */
#include "core/UpdateStatus.h"

namespace quayline {

UpdateStatus UpdateStatus::available(QString version, std::optional<QDateTime> publishedDate,
                                     std::optional<QString> releaseNotes) {
    UpdateStatus status = withCase(Case::available);
    // The version shares m_text with the error message, so a reader has to check kind() before
    // taking the text for either.
    status.m_text = std::move(version);
    status.m_publishedDate = std::move(publishedDate);
    status.m_releaseNotes = std::move(releaseNotes);
    return status;
}

UpdateStatus UpdateStatus::downloading(double progress) {
    UpdateStatus status = withCase(Case::downloading);
    // Kept as given: the range of 0 to 1 is the caller's to keep.
    status.m_progress = progress;
    return status;
}

UpdateStatus UpdateStatus::extracting(double progress) {
    UpdateStatus status = withCase(Case::extracting);
    status.m_progress = progress;
    return status;
}

UpdateStatus UpdateStatus::error(QString message) {
    UpdateStatus status = withCase(Case::error);
    status.m_text = std::move(message);
    return status;
}

} // namespace quayline
