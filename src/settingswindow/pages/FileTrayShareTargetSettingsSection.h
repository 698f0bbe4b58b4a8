#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsPicker;
class SettingsRow;
} // namespace tunewell

namespace quayline {

class SettingsChanges;

// Where the shelf's AirDrop zone and the file tray's menus send files (`fileTrayShareTarget`), and, while that is
// a chosen app, which app (`fileTrayShareAppBundleId`, a desktop-file id), chosen among the application entries
// without holding up the window. Switching back to AirDrop keeps the chosen app; an app that is no longer installed
// reads "No App Selected" and stays stored.
class FileTrayShareTargetSettingsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int appRowIndent = 40;

    // Without a platform no app can be looked up or chosen.
    explicit FileTrayShareTargetSettingsSection(platform::Platform* platform = nullptr, QWidget* parent = nullptr);
    ~FileTrayShareTargetSettingsSection() override;

    // The chosen app's name, or "No App Selected".
    QString shareTargetAppTitle() const;
    // "Choose App…": the panel over the application folders; its answer is stored when it comes.
    void chooseShareTargetApp();
    // Stores the application of this desktop entry; anything else (no readable entry, no id) changes nothing.
    void storeShareTargetApp(const QString& path);

    tunewell::SettingsPicker& picker() const { return *m_picker; }
    tunewell::SettingsRow& appRow() const { return *m_appRow; }
    QWidget& appRowHolder() const { return *m_appRowHolder; }

private:
    void sync();

    platform::Platform* m_platform;
    tunewell::SettingsPicker* m_picker;
    tunewell::SettingsRow* m_appRow;
    QWidget* m_appRowHolder;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
