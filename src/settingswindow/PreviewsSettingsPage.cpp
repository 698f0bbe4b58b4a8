#include "settingswindow/PreviewsSettingsPage.h"

#include "platform/Platform.h"
#include "settingswindow/DockPreviewSettings.h"
#include "settingswindow/PreviewAppearanceSettings.h"
#include "settingswindow/PreviewSharedAppearanceSettings.h"
#include "settingswindow/WindowSwitcherPreviewSettings.h"
#include "settingswindow/pages/PreviewExcludedAppsSection.h"
#include "tunewell/SettingsScrollablePage.h"

#include <QVBoxLayout>

namespace quayline {

PreviewsSettingsPage::PreviewsSettingsPage(Pane pane, QuaylineService* quaylineService, platform::Platform* platform,
                                           QWidget* parent)
    : QWidget(parent)
    , m_pane(pane)
    , m_page(new tunewell::SettingsScrollablePage(10, 8)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    switch (pane) {
    case Pane::shared:
        m_page->addRow(new PreviewSharedAppearanceSettings);
        m_page->addRow(new PreviewExcludedAppsSection(platform));
        break;
    case Pane::dockPreviews:
        if (!quaylineService) break;
        m_page->addRow(new DockPreviewSettings([quaylineService] {
            return new PreviewAppearanceSettings(*quaylineService, PreviewContext::dockPreview,
                                                 PreviewAppearanceSettings::ContentMode::livePreview);
        }));
        m_page->addRow(new PreviewAppearanceSettings(*quaylineService, PreviewContext::dockPreview,
                                                     PreviewAppearanceSettings::ContentMode::settings));
        break;
    case Pane::windowSwitcher:
        if (!quaylineService) break;
        m_page->addRow(new WindowSwitcherPreviewSettings(
            [quaylineService] {
                return new PreviewAppearanceSettings(*quaylineService, PreviewContext::altTabWindowSwitcher,
                                                     PreviewAppearanceSettings::ContentMode::livePreview);
            },
            platform ? &platform->displays() : nullptr, platform));
        m_page->addRow(new PreviewAppearanceSettings(*quaylineService, PreviewContext::altTabWindowSwitcher,
                                                     PreviewAppearanceSettings::ContentMode::settings));
        break;
    }
}

} // namespace quayline
