#include "settingswindow/PreviewCompactAppearanceSettings.h"

#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settingswindow/PreviewContextKey.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

QString text(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

} // namespace

double PreviewCompactAppearanceSettings::automaticIconSize(PreviewCompactItemSize size) {
    switch (size) {
    case PreviewCompactItemSize::xSmall:
        return 16;
    case PreviewCompactItemSize::small:
        return 18;
    case PreviewCompactItemSize::medium:
        return 22;
    case PreviewCompactItemSize::large:
        return 26;
    case PreviewCompactItemSize::xLarge:
        return 30;
    }
    return 22;
}

PreviewCompactAppearanceSettings::PreviewCompactAppearanceSettings(PreviewContext context, QWidget* parent)
    : tunewell::SettingsSection(text("List Appearance", "Settings section title"), parent)
    , m_context(context)
    , m_bindings(new AppearanceBindings(this)) {
    AppearanceBindings& bind = *m_bindings;
    const auto key = [context](const auto& dock, const auto& switcher, const auto& reride) -> decltype(dock) {
        return previewContextKey(context, dock, switcher, reride);
    };
    const auto& showAppIcon = key(Keys::previewCompactShowAppIcon(), Keys::windowSwitcherPreviewCompactShowAppIcon(),
                                  Keys::reridePreviewCompactShowAppIcon());
    const auto& titleFormat = key(Keys::previewCompactTitleFormat(), Keys::windowSwitcherPreviewCompactTitleFormat(),
                                  Keys::reridePreviewCompactTitleFormat());
    const auto& itemSize = key(Keys::previewCompactItemSize(), Keys::windowSwitcherPreviewCompactItemSize(),
                               Keys::reridePreviewCompactItemSize());
    const auto& iconSize = key(Keys::previewCompactIconSize(), Keys::windowSwitcherPreviewCompactIconSize(),
                               Keys::reridePreviewCompactIconSize());
    const auto& textSize = key(Keys::previewCompactTitleTextSize(), Keys::windowSwitcherPreviewCompactTitleTextSize(),
                               Keys::reridePreviewCompactTitleTextSize());
    const auto& hideControls = key(Keys::previewCompactHideControls(), Keys::windowSwitcherPreviewCompactHideControls(),
                                   Keys::reridePreviewCompactHideControls());
    const auto id = [context](const char* dock, const char* switcher) {
        return previewContextRowId(context, dock, switcher).toLatin1();
    };
    const auto title = [](const char* english) { return text(english, "Settings control title"); };
    const auto described = [](const char* english) { return text(english, "Settings control description"); };

    addRow(bind.toggle(showAppIcon, id("previews.compactShowAppIcon", "previews.windowSwitcherCompactShowAppIcon"),
                       title("Show App Icon"),
                       described("Use the same dock icon rendering path as dock items, including custom icons")));

    auto* automatic = new tunewell::SettingsToggle(title("Automatic Icon Size"),
                                                   described("Size app icons based on the compact item size"));
    AppearanceBindings::mark(automatic, id("previews.compactIconSize", "previews.windowSwitcherCompactIconSize"));
    connect(automatic, &tunewell::SettingsToggle::toggled, this, [&iconSize, &itemSize](bool on) {
        SettingsStore::write(iconSize, on ? 0.0 : automaticIconSize(SettingsStore::read(itemSize)));
    });
    m_iconSize = new tunewell::SettingsCGFloatSlider(title("Icon Size"),
                                                     described("Set the app icon size used in compact preview rows"),
                                                     {16, 64, 1}, QStringLiteral("%.0fpt"), true, false, 22.0);
    connect(m_iconSize, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [&iconSize](double size) { SettingsStore::write(iconSize, size); });
    bind.watch({&iconSize, &itemSize});
    bind.onRefresh([this, automatic, &iconSize, &itemSize] {
        const double stored = SettingsStore::read(iconSize);
        const double fallback = automaticIconSize(SettingsStore::read(itemSize));
        automatic->setChecked(stored == 0);
        m_iconSize->setDefaultValue(fallback);
        m_iconSize->setValue(stored > 0 ? stored : fallback);
    });
    bind.showWhen(m_iconSize, [&iconSize] { return SettingsStore::read(iconSize) > 0; });
    QWidget* iconRows = AppearanceBindings::indented(AppearanceBindings::column({automatic, m_iconSize}));
    bind.showWhen(iconRows, [&showAppIcon] { return SettingsStore::read(showAppIcon); });
    addRow(iconRows);

    addRow(bind.picker(titleFormat, id("previews.compactTitleFormat", "previews.windowSwitcherCompactTitleFormat"),
                       title("Title Format"), QString()));
    addRow(bind.picker(itemSize, id("previews.compactItemSize", "previews.windowSwitcherCompactItemSize"),
                       title("Item Size"), QString()));
    addRow(bind.picker(textSize, id("previews.compactTitleTextSize", "previews.windowSwitcherCompactTitleTextSize"),
                       title("Title Text Size"), QString()));
    addRow(bind.toggle(hideControls, id("previews.compactHideControls", "previews.windowSwitcherCompactHideControls"),
                       title("Hide Window Controls"),
                       described("Hide close, minimize, and other action buttons in compact rows")));
    bind.start();
}

PreviewCompactAppearanceSettings::~PreviewCompactAppearanceSettings() = default;

} // namespace quayline
