#pragma once

#include "tunewell/SettingsSection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tunewell {
class SettingsRow;
class SettingsSecondaryButton;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsObservation;

// The "Diagnostics" section of the About page: debug logging on and off (the window package's logging follows
// each change made after the section is shown), the log's export and the clearing of every new-setting dot.
class DiagnosticsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // Asks where to save a plain-text file proposed by name, modally; the chosen path, none when cancelled.
    using SavePanel = std::function<std::optional<QString>(const QString& proposedName)>;

    static constexpr const char* exportedLogName = "VovudidaZov-Debug.log";

    DiagnosticsSection(std::function<void()> markAllSettingsSeen, QWidget* parent = nullptr);
    ~DiagnosticsSection() override;

    // The application's save panel, installed once at start; without one, exporting asks nothing and saves nothing.
    static void setSavePanel(SavePanel panel);

    // With no log file: the alert "No Logs Available" and no panel. Otherwise the panel, then the copy on the pool,
    // the button busy until it is in; a copy that fails keeps what stood at the chosen place and says why in an alert.
    void exportLog();

    tunewell::SettingsToggle* loggingToggle() const { return m_logging; }
    tunewell::SettingsSecondaryButton* exportButton() const { return m_exportButton; }
    tunewell::SettingsSecondaryButton* markSeenButton() const { return m_markSeenButton; }
    tunewell::SettingsRow* markSeenRow() const { return m_markSeenRow; }

private:
    tunewell::SettingsToggle* m_logging;
    tunewell::SettingsSecondaryButton* m_exportButton;
    tunewell::SettingsSecondaryButton* m_markSeenButton;
    tunewell::SettingsRow* m_markSeenRow;
    std::unique_ptr<SettingsObservation> m_observation;
};

} // namespace quayline
