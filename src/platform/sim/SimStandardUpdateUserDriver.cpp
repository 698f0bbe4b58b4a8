/*
 * Records the name of each step the updater shows and answers those that need a reply to go on.
 * Only the reply to a found update can be kept waiting, in m_pendingReply; it is used up by an
 * answer or dropped by a dismissal. The callbacks for permission, cancelling and retrying are
 * neither kept nor called.
 */
#include "platform/sim/SimStandardUpdateUserDriver.h"

namespace platform::sim {

bool SimStandardUpdateUserDriver::answerUpdateFound(UpdateChoice choice) {
    if (!m_pendingReply) return false;
    // The member is cleared before the reply runs, so a reply that leads straight to another found
    // update can store its own callback without it being wiped afterwards.
    auto reply = std::move(m_pendingReply);
    m_pendingReply = nullptr;
    reply(choice);
    return true;
}

void SimStandardUpdateUserDriver::showUpdatePermissionRequest(std::function<void(bool)>) {
    m_calls << QStringLiteral("permissionRequest");
}

void SimStandardUpdateUserDriver::showUserInitiatedUpdateCheck(std::function<void()>) {
    m_calls << QStringLiteral("userInitiatedCheck");
}

void SimStandardUpdateUserDriver::showUpdateFound(const UpdateItem& item, const UpdateItemState& state,
                                                  std::function<void(UpdateChoice)> reply) {
    m_calls << QStringLiteral("updateFound");
    m_lastFoundItem = item;
    m_lastFoundState = state;
    // Replaces a reply still waiting from an earlier found update, which is then never called.
    m_pendingReply = std::move(reply);
    // The item and state are stored by now, so code run by the reply can already read them. The
    // scripted choice is not used up and answers later updates too.
    if (m_choice) answerUpdateFound(*m_choice);
}

void SimStandardUpdateUserDriver::showUpdateNotFound(const UpdaterError& error, std::function<void()> ack) {
    m_calls << QStringLiteral("updateNotFound");
    m_lastError = error;
    // The acknowledgement must be callable: invoking an empty std::function throws.
    ack();
}

void SimStandardUpdateUserDriver::showUpdaterError(const UpdaterError& error, std::function<void()> ack) {
    m_calls << QStringLiteral("updaterError");
    // Shares its field with the update-not-found case; the recorded call names tell the two apart.
    m_lastError = error;
    ack();
}

void SimStandardUpdateUserDriver::showDownloadInitiated(std::function<void()>) {
    m_calls << QStringLiteral("downloadInitiated");
}

// The lengths and the progress value of the download and extraction steps are not recorded, only
// that the call came.
void SimStandardUpdateUserDriver::showDownloadDidReceiveExpectedContentLength(quint64) {
    m_calls << QStringLiteral("expectedContentLength");
}

void SimStandardUpdateUserDriver::showDownloadDidReceiveData(quint64) {
    m_calls << QStringLiteral("dataReceived");
}

void SimStandardUpdateUserDriver::showDownloadDidStartExtractingUpdate() {
    m_calls << QStringLiteral("extractionStarted");
}

void SimStandardUpdateUserDriver::showExtractionReceivedProgress(double) {
    m_calls << QStringLiteral("extractionProgress");
}

void SimStandardUpdateUserDriver::showReadyToInstallAndRelaunch(std::function<void(UpdateChoice)> reply) {
    m_calls << QStringLiteral("readyToInstall");
    // Always install, whatever choice is scripted for found updates.
    reply(UpdateChoice::install);
}

void SimStandardUpdateUserDriver::showInstallingUpdate(bool, std::function<void()>) {
    m_calls << QStringLiteral("installing");
}

void SimStandardUpdateUserDriver::showUpdateInstalledAndRelaunched(bool, std::function<void()> ack) {
    m_calls << QStringLiteral("installedAndRelaunched");
    ack();
}

void SimStandardUpdateUserDriver::dismissUpdateInstallation() {
    m_calls << QStringLiteral("dismiss");
    // Drops the reply without calling it, so a later answerUpdateFound() returns false.
    m_pendingReply = nullptr;
}

void SimStandardUpdateUserDriver::showUpdateInFocus() {
    m_calls << QStringLiteral("updateInFocus");
}

} // namespace platform::sim
