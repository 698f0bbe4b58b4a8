#pragma once

#include "tunewell/SettingsScrollablePage.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace tunewell {
class SettingsLinkButton;
class SettingsRow;
} // namespace tunewell

namespace quayline {

class AppActionsProtocol;
class DiagnosticsSection;
class SettingsObservation;
class SupportSection;
class UpdateSection;
class UpdateServiceProtocol;

// One open package the application is built on, as the credits list it.
struct PackageCredit {
    QString name;
    QString description;
    QString url;
};

// Page 9 of the settings window: who the application is (icon, name, version, web links), then its updates,
// support, backup, diagnostics, a thank-you to the early testers and the credits of the open packages it uses.
// The page owns no setting; its sections read and write their own.
class AboutSettingsPage : public tunewell::SettingsScrollablePage {
    Q_OBJECT
public:
    struct Services {
        AppActionsProtocol* appActions = nullptr;
        UpdateServiceProtocol* updateService = nullptr;
        std::function<void()> markAllSettingsSeen;
        // The backup section, given the application's actions; none leaves its place empty.
        std::function<QWidget*(AppActionsProtocol*)> backupSection;
    };

    static constexpr int pageID = 9;

    explicit AboutSettingsPage(Services services, QWidget* parent = nullptr);
    ~AboutSettingsPage() override;

    // "Version 1.4 (1.4)": the build's version in both places, "Unknown" for an empty one.
    static QString versionLine(const QString& version);
    // The web links' addresses; an empty product address leaves the legal page empty too.
    static QString legalAddress(const QString& productAddress);
    static const std::vector<PackageCredit>& credits();
    static const std::vector<QString>& testers();

    QLabel* iconLabel() const { return m_icon; }
    QLabel* versionLabel() const { return m_version; }
    const std::vector<tunewell::SettingsLinkButton*>& links() const { return m_links; }
    UpdateSection* updateSection() const { return m_updates; }
    SupportSection* supportSection() const { return m_support; }
    DiagnosticsSection* diagnosticsSection() const { return m_diagnostics; }
    QWidget* testersGrid() const { return m_testers; }
    const std::vector<tunewell::SettingsRow*>& creditRows() const { return m_creditRows; }

private:
    QWidget* makeHeader();
    QWidget* makeTesters();
    QWidget* makeCredits();
    void showIcon();

    QLabel* m_icon = nullptr;
    QLabel* m_version = nullptr;
    std::vector<tunewell::SettingsLinkButton*> m_links;
    UpdateSection* m_updates = nullptr;
    SupportSection* m_support = nullptr;
    DiagnosticsSection* m_diagnostics = nullptr;
    QWidget* m_testers = nullptr;
    std::vector<tunewell::SettingsRow*> m_creditRows;
    std::unique_ptr<SettingsObservation> m_iconObservation;
};

} // namespace quayline
