#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QHBoxLayout;

namespace tunewell {
class SettingsRow;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppearanceBindings;
class QuaylineService;

// The "Browser Profile" section of the dock previews: the profile badge's switch, the browser it applies to
// (chosen from the desktop entries) and that browser's profile data folder, detected from the running browser
// or picked among the folders holding a "Local State" file.
class PreviewBrowserProfileSettings : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBrowserProfileSettings(QuaylineService& quaylineService, QWidget* parent = nullptr);

    tunewell::SettingsRow* browserRow() const { return m_browserRow; }
    tunewell::SettingsRow* dataRow() const { return m_dataRow; }
    QComboBox* dataPicker() const { return m_dataPicker; }
    // The browser's button titles, in order ("Choose App..." alone, or "Change" and "Remove").
    QStringList browserButtonTitles() const;
    // The display name of the stored browser's entry; empty when it has none.
    QString browserName() const;

    // The user's choice of a desktop entry file for the browser; a file that is no application's entry changes
    // nothing.
    void chooseBrowserEntry(const QString& path);
    void removeBrowser();
    void openBrowserChooser();

private:
    void refresh();
    void discover();
    void rebuildButtons(bool resolved);

    QPointer<QuaylineService> m_service;
    AppearanceBindings* m_bindings = nullptr;
    QWidget* m_details = nullptr;
    tunewell::SettingsRow* m_browserRow = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    tunewell::SettingsRow* m_dataRow = nullptr;
    QComboBox* m_dataPicker = nullptr;
    QList<QPair<QString, QString>> m_discovered; // label, path
    QString m_discoveredFor;
    bool m_hasDiscovered = false;
    bool m_resolvedShown = false;
    bool m_buttonsBuilt = false;
};

} // namespace quayline
