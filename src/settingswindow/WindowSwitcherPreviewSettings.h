#pragma once

#include "paneforge/PermissionState.h"

#include <QWidget>

#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace platform {
class Displays;
class Platform;
} // namespace platform

namespace tunewell {
class SettingsAdvancedSection;
class SettingsRow;
} // namespace tunewell

namespace quayline {

class AppearanceBindings;
class SettingsRelatedLink;
class WindowSwitcherPinnedAppsSection;

// The section the "Window Switcher" page begins with: the keyboard window switcher on or off with the permissions
// it needs, its timing and a link to its keys, the content the page inserts (the live mock), and while it is on,
// which windows it lists, how it behaves and sorts, where its panel opens and how its grid is laid out. Every row
// writes its setting at once and follows it.
class WindowSwitcherPreviewSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int shortcutsPage = 8;
    static constexpr double manualIconSize = 34;

    // The platform lets the pinned apps be looked up and chosen.
    WindowSwitcherPreviewSettings(std::function<QWidget*()> postEnablementContent, platform::Displays* displays,
                                  platform::Platform* platform = nullptr, QWidget* parent = nullptr);
    ~WindowSwitcherPreviewSettings() override;

    QWidget* control(const QString& id) const;
    bool showsRow(const QWidget* view) const;
    QWidget* insertedContent() const { return m_inserted; }
    SettingsRelatedLink& keyboardLink() const { return *m_keyboardLink; }
    tunewell::SettingsAdvancedSection& windowsShown() const { return *m_windowsShown; }
    tunewell::SettingsAdvancedSection& placementAndLayout() const { return *m_placement; }
    QComboBox& pinnedScreen() const { return *m_pinnedScreen; }
    QWidget& pinnedScreenRow() const { return *m_pinnedScreenRow; }
    QSlider& fuzzinessSlider() const { return *m_fuzziness; }
    QLabel& fuzzinessValue() const { return *m_fuzzinessValue; }
    QSlider& gridTracksSlider() const { return *m_gridTracks; }
    tunewell::SettingsRow& gridTracksRow() const { return *m_gridTracksRow; }
    // The horizontal (0) or vertical (1) offset row's parts.
    QSlider& offsetSlider(int axis) const { return *m_offsets[axis].slider; }
    QLabel& offsetValue(int axis) const { return *m_offsets[axis].value; }
    QPushButton& offsetReset(int axis) const { return *m_offsets[axis].reset; }
    QWidget& appIconSizeSlider() const { return *m_appIconSize; }
    WindowSwitcherPinnedAppsSection& pinnedApps() const { return *m_pinnedApps; }

    // An offset as its row shows it: the stored percentage rounded half away from zero, in the locale's form.
    static QString offsetText(double percent);

private:
    void showEnableToggle();
    void showScreens();

    struct OffsetRow {
        QSlider* slider = nullptr;
        QLabel* value = nullptr;
        QPushButton* reset = nullptr;
    };

    platform::Displays* m_displays;
    AppearanceBindings* m_bindings;
    QVBoxLayout* m_toggleHolder;
    QWidget* m_enableToggle = nullptr;
    std::pair<bool, paneforge::PermissionState> m_shownToggle;
    SettingsRelatedLink* m_keyboardLink;
    QWidget* m_inserted;
    tunewell::SettingsAdvancedSection* m_windowsShown;
    tunewell::SettingsAdvancedSection* m_placement;
    QComboBox* m_pinnedScreen;
    QWidget* m_pinnedScreenRow;
    QSlider* m_fuzziness;
    QLabel* m_fuzzinessValue;
    QSlider* m_gridTracks;
    tunewell::SettingsRow* m_gridTracksRow;
    OffsetRow m_offsets[2];
    QWidget* m_appIconSize;
    WindowSwitcherPinnedAppsSection* m_pinnedApps;
};

} // namespace quayline
