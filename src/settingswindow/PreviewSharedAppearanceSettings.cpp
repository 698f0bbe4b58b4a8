#include "settingswindow/PreviewSharedAppearanceSettings.h"

#include "paneforge/facade/Paneforge.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

using generalSettingsRows::text;
constexpr auto& title = generalSettingsRows::controlTitle;
constexpr auto& described = generalSettingsRows::description;

} // namespace

PreviewSharedAppearanceSettings::PreviewSharedAppearanceSettings(QWidget* parent)
    : QWidget(parent)
    , m_bindings(new AppearanceBindings(this)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    AppearanceBindings& bind = *m_bindings;

    auto* size = new tunewell::SettingsSection(text("Size", "Settings section title"));
    m_cardWidth = bind.slider(Keys::previewCardWidth(), "previews.previewWidth", title("Preview Width"),
                              described("Sets the shared card width used by dock previews and Alt-Tab. Dynamic image "
                                        "sizing uses this as the width limit."),
                              {100, 500, 10}, "%.0fpt");
    size->addRow(m_cardWidth);
    rows->addWidget(size);

    auto* appearance = new tunewell::SettingsSection(text("Appearance", "Settings section title"));
    m_selectionOpacity =
        bind.slider(Keys::previewSelectionOpacity(), "previews.selectionOpacity", title("Selection Opacity"),
                    described("Opacity of the hover and keyboard selection highlight for dock previews and Alt-Tab"),
                    {0, 0.8, 0.05}, "%.2f");
    appearance->addRow(m_selectionOpacity);
    m_showBackground =
        bind.toggle(Keys::previewShowPanelBackground(), "previews.showBackground", title("Show Background"),
                    described("Show the background panel behind dock previews and Alt-Tab"));
    appearance->addRow(m_showBackground);
    m_animations = bind.toggle(Keys::previewAnimationsEnabled(), "previews.animations", title("Animations"),
                               described("Enable hover and selection transitions for dock previews and Alt-Tab"));
    appearance->addRow(m_animations);
    rows->addWidget(appearance);

    auto* performance = new tunewell::SettingsSection(text("Performance", "Settings section title"));
    m_cacheDuration = bind.slider(Keys::windowPreviewCacheDuration(), "previews.thumbnailCacheDuration",
                                  title("Thumbnail Cache Duration"),
                                  described("How long captured window thumbnails stay cached before they are "
                                            "recaptured. Longer keeps CPU lower; shorter keeps previews more up to "
                                            "date."),
                                  {0, 120, 5}, "%.0fs");
    performance->addRow(m_cacheDuration);
    m_captureQuality = bind.picker(
        Keys::windowImageCaptureQuality(), "previews.captureQuality", title("Capture Quality"),
        described("Best quality captures window thumbnails at full resolution. Sharper previews, but cached images "
                  "use more memory."),
        std::vector<std::pair<WindowCaptureQuality, QString>>{
            {WindowCaptureQuality::nominal, text("Improved performance (nominal)", "Capture quality picker option")},
            {WindowCaptureQuality::best, text("Best quality (full resolution)", "Capture quality picker option")}});
    performance->addRow(m_captureQuality);
    m_imageScale =
        bind.slider(Keys::windowPreviewImageScale(), "previews.imageResolutionScale", title("Image Resolution Scale"),
                    described("Divides captured thumbnail resolution to save memory. 1 is best quality; "
                              "higher values are lighter but blurrier."),
                    {1, 4, 1}, "%.0f");
    performance->addRow(m_imageScale);
    rows->addWidget(performance);

    // The controls' own connections store the value first; these run after them, on the user's change only.
    connect(m_cacheDuration, &tunewell::SettingsCGFloatSlider::valueChanged, this, [](double seconds) {
        if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) facade->setPreviewCacheDuration(seconds);
    });
    connect(m_captureQuality, &tunewell::SettingsPicker::chosen, this,
            [] { QuaylineService::applyPreviewCaptureSettings(); });
    connect(m_imageScale, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [] { QuaylineService::applyPreviewCaptureSettings(); });
    bind.start();
}

PreviewSharedAppearanceSettings::~PreviewSharedAppearanceSettings() = default;

} // namespace quayline
