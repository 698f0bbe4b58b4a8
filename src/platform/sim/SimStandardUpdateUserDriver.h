#pragma once

#include "platform/UpdateUserDriver.h"

#include <QStringList>

#include <optional>

namespace platform::sim {

// The updater's own windows, recorded: each call is noted by name, and the found update's reply is
// kept for the test to answer (or answered at once with a scripted choice). The ready update is
// installed at once and acknowledgements are given at once, as the real windows do for these steps.
class SimStandardUpdateUserDriver : public UpdateUserDriver {
public:
    QStringList calls() const { return m_calls; }
    // Answered at once when set; otherwise the reply waits for answerUpdateFound().
    void setUpdateFoundChoice(std::optional<UpdateChoice> choice) { m_choice = choice; }
    // False when no reply is waiting.
    bool answerUpdateFound(UpdateChoice choice);
    std::optional<UpdateItem> lastFoundItem() const { return m_lastFoundItem; }
    std::optional<UpdateItemState> lastFoundState() const { return m_lastFoundState; }
    std::optional<UpdaterError> lastError() const { return m_lastError; }

    void showUpdatePermissionRequest(std::function<void(bool)> reply) override;
    void showUserInitiatedUpdateCheck(std::function<void()> cancellation) override;
    void showUpdateFound(const UpdateItem& item, const UpdateItemState& state,
                         std::function<void(UpdateChoice)> reply) override;
    void showUpdateNotFound(const UpdaterError& error, std::function<void()> acknowledgement) override;
    void showUpdaterError(const UpdaterError& error, std::function<void()> acknowledgement) override;
    void showDownloadInitiated(std::function<void()> cancellation) override;
    void showDownloadDidReceiveExpectedContentLength(quint64 length) override;
    void showDownloadDidReceiveData(quint64 length) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double progress) override;
    void showReadyToInstallAndRelaunch(std::function<void(UpdateChoice)> reply) override;
    void showInstallingUpdate(bool applicationTerminated, std::function<void()> retry) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, std::function<void()> acknowledgement) override;
    void dismissUpdateInstallation() override;
    void showUpdateInFocus() override;

private:
    QStringList m_calls;
    std::optional<UpdateChoice> m_choice;
    std::function<void(UpdateChoice)> m_pendingReply;
    std::optional<UpdateItem> m_lastFoundItem;
    std::optional<UpdateItemState> m_lastFoundState;
    std::optional<UpdaterError> m_lastError;
};

} // namespace platform::sim
