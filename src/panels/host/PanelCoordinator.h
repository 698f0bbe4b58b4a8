#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The floating panel host: shows any panel anchored to a dock item. One instance, owned by the service
// container and reached through shared().
class PanelCoordinator : public QObject {
    Q_OBJECT
public:
    explicit PanelCoordinator(platform::Platform& platform);
    ~PanelCoordinator() override;

    static PanelCoordinator* shared();
    static void setShared(PanelCoordinator* instance);

    // The identifier of the panel on screen, if any.
    const std::optional<QString>& currentlyDisplayedID() const { return m_currentlyDisplayedID; }

    // Hides the current panel, at once when not animated; the dismissal callback runs unless skipped.
    void hide(bool animated, bool skipDismissCallback);

private:
    platform::Platform& m_platform;
    std::optional<QString> m_currentlyDisplayedID;
};

} // namespace quayline
