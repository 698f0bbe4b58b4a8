#pragma once

#include <QObject>

#include <optional>

namespace quayline {

// The page that the last caller of openSettingsWindow asked for, and whether the Setup page's permission
// introduction was dismissed in this run. One instance per process; main thread.
class SettingsNavigationState : public QObject {
    Q_OBJECT
public:
    static SettingsNavigationState& shared();

    std::optional<int> requestedPage() const { return m_requestedPage; }
    // An equal value is stored without a notification.
    void setRequestedPage(std::optional<int> page);
    bool didDismissSetupIntro() const { return m_didDismissSetupIntro; }
    void setDidDismissSetupIntro(bool dismissed);

Q_SIGNALS:
    void requestedPageChanged();
    void didDismissSetupIntroChanged();

private:
    SettingsNavigationState() = default;

    std::optional<int> m_requestedPage;
    bool m_didDismissSetupIntro = false;
};

} // namespace quayline
