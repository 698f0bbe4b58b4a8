#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tunewell {
class SettingsAdvancedSection;
class SettingsCGFloatSlider;
class SettingsScrollablePage;
class SettingsSection;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppActionsProtocol;
class PreviewAppearanceSettings;
class QuaylineService;
class SettingsChanges;

// The Reride page of the settings window: Reride on or off with a note on its keys, the look of its header and
// which windows it shows. Switching Reride on or off also adds or drops the running Reride's Command-Tab probe.
// The rows follow the settings, also when another view writes them.
class RerideSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 15;
    static constexpr int shortcutsPage = 8;
    static constexpr int setupPage = 14;
    static constexpr int indent = 24;
    static constexpr double automaticIconOffSize = 22;

    RerideSettingsPage(QuaylineService& quaylineService, AppActionsProtocol* appActions, QWidget* parent = nullptr);
    ~RerideSettingsPage() override;

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    // The toggle marked with the search id; null when there is none.
    tunewell::SettingsToggle* toggle(const QString& entryIdentifier) const;
    tunewell::SettingsCGFloatSlider& appIconSizeSlider() const { return *m_appIconSize; }
    tunewell::SettingsAdvancedSection& windowsShown() const { return *m_windowsShown; }
    // Whether the row is shown in the page as it stands (its own switch and those of the blocks around it).
    bool showsRow(const QWidget* row) const;
    QWidget* keyboardNote() const { return m_keysNote; }
    QWidget* permissionsSection() const { return m_permissions; }
    // The mock panel of the reride context, shown while Reride is on.
    PreviewAppearanceSettings& livePreview() const { return *m_livePreview; }

    // Reads the settings and the permission state again and shows the rows they call for.
    void sync();

private:
    void enabledChanged(bool enabled);
    bool accessibilityGranted() const;

    QPointer<QuaylineService> m_quaylineService;
    AppActionsProtocol* m_appActions;
    tunewell::SettingsScrollablePage* m_page;
    QWidget* m_keysNote;
    QWidget* m_keysLink;
    QWidget* m_enabledContent;
    PreviewAppearanceSettings* m_livePreview;
    QWidget* m_headerOptions;
    tunewell::SettingsCGFloatSlider* m_appIconSize;
    tunewell::SettingsAdvancedSection* m_windowsShown;
    QWidget* m_minimizedLabelsRow;
    QWidget* m_permissions;
    std::unique_ptr<SettingsChanges> m_changes;
    bool m_enabled = false;
};

} // namespace quayline
