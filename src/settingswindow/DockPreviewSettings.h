#pragma once

#include "paneforge/PermissionState.h"

#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QSlider;
class QVBoxLayout;

namespace tunewell {
class SettingsAdvancedSection;
}

namespace quayline {

class AppearanceBindings;
class SettingsRelatedLink;

// The section the "Window Previews" page begins with: dock previews on or off with the permissions they need, a
// link to Activate on Hover, the content the page inserts (the live mock), and while previews are on, which windows
// a panel shows and in what order, and how its cards behave. Every row writes its setting at once and follows it.
class DockPreviewSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int interactionsPage = 7;

    explicit DockPreviewSettings(std::function<QWidget*()> postEnablementContent, QWidget* parent = nullptr);
    ~DockPreviewSettings() override;

    // The control marked with the search id; null when there is none.
    QWidget* control(const QString& id) const;
    bool showsRow(const QWidget* view) const;
    SettingsRelatedLink& hoverLink() const { return *m_hoverLink; }
    tunewell::SettingsAdvancedSection& windowsShown() const { return *m_windowsShown; }
    tunewell::SettingsAdvancedSection& previewCard() const { return *m_previewCard; }
    QWidget* insertedContent() const { return m_inserted; }
    QSlider& maxRowsSlider() const { return *m_maxRows; }
    QLabel& maxRowsValue() const { return *m_maxRowsValue; }

private:
    void showEnableToggle();

    AppearanceBindings* m_bindings;
    QVBoxLayout* m_toggleHolder;
    QWidget* m_enableToggle = nullptr;
    std::pair<bool, paneforge::PermissionState> m_shownToggle;
    SettingsRelatedLink* m_hoverLink;
    QWidget* m_inserted;
    tunewell::SettingsAdvancedSection* m_windowsShown;
    tunewell::SettingsAdvancedSection* m_previewCard;
    QSlider* m_maxRows;
    QLabel* m_maxRowsValue;
};

// The one switch of "Center Mouse in Focused Window", which the dock-preview and window-switcher sections both show
// under their own search ids.
QWidget* centerMouseInFocusedWindowSettingsRow(AppearanceBindings& bindings, const char* searchId);

} // namespace quayline
