#pragma once

#include "tunewell/SettingsSection.h"

#include <QPointer>

#include <memory>

class QFileDialog;
class QAbstractButton;

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsPicker;
class SettingsRow;
} // namespace tunewell

namespace quayline {

class SettingsObservation;

// The "File Manager" section of the Interactions page: which application opens folders, reveals files
// and opens the Trash, bound to `preferredFileManager` and `customFileManagerBundleId`. Main thread.
class FileManagerSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // Where the chooser starts: the system's application entries.
    static constexpr const char* applicationsFolder = "/usr/share/applications";

    explicit FileManagerSettingsSection(platform::Platform& platform, QWidget* parent = nullptr);
    ~FileManagerSettingsSection() override;

    tunewell::SettingsPicker& picker() const { return *m_picker; }
    // Shown only while the choice is `custom`.
    QWidget& customRow() const { return *m_customRowHolder; }
    QString customRowTitle() const;
    QAbstractButton& chooseButton() const { return *m_chooseButton; }

    // Opens the application chooser without a modal loop.
    void chooseApplication();
    // The chooser's answer: an application entry with an identifier becomes the custom file manager;
    // anything else changes nothing.
    void applicationChosen(const QString& path);

private:
    void refresh();

    platform::Platform& m_platform;
    tunewell::SettingsPicker* m_picker;
    QWidget* m_customRowHolder;
    tunewell::SettingsRow* m_customRow;
    QAbstractButton* m_chooseButton;
    QPointer<QFileDialog> m_chooser;
    std::unique_ptr<SettingsObservation> m_choiceObservation;
    std::unique_ptr<SettingsObservation> m_applicationObservation;
};

} // namespace quayline
