#pragma once

#include <QWidget>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsScrollablePage;
}

namespace quayline {

class QuaylineService;

// The page of the "Preview Panels" group that arranges the preview sections of one pane; the sections change the
// settings themselves.
class PreviewsSettingsPage : public QWidget {
    Q_OBJECT
public:
    enum class Pane { dockPreviews, windowSwitcher, shared };
    static constexpr int dockPreviewsPageID = 6;
    static constexpr int windowSwitcherPageID = 10;
    static constexpr int sharedPageID = 11;

    // The dock-preview and switcher panes show the service's mock panels; without a service they stay empty.
    PreviewsSettingsPage(Pane pane, QuaylineService* quaylineService, platform::Platform* platform,
                         QWidget* parent = nullptr);

    Pane pane() const { return m_pane; }
    tunewell::SettingsScrollablePage& page() const { return *m_page; }

private:
    Pane m_pane;
    tunewell::SettingsScrollablePage* m_page;
};

} // namespace quayline
