#pragma once

#include <QWidget>

namespace platform {
class Platform;
}

namespace quayline {

class MinimizeIntoDockToggle;

// The Interactions page of the settings window: how the dock answers the pointer and the window manager.
class InteractionsSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* minimizeIntoDockEntry = "interactions.minimizeIntoDock";

    explicit InteractionsSettingsPage(platform::Platform& platform, QWidget* parent = nullptr);

    MinimizeIntoDockToggle& minimizeIntoDock() const { return *m_minimizeIntoDock; }

private:
    MinimizeIntoDockToggle* m_minimizeIntoDock;
};

} // namespace quayline
