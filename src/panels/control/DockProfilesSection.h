#pragma once

#include "model/DockProfile.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace tunewell {
class SettingsDisclosure;
}

namespace quayline {

class BooleanBinding;
class DrawerActionRow;
class SettingsChanges;

// The drawer's dock profiles section: a card naming the display's current profile that, expanded, lists the
// other enabled profiles; a click on one maps the display to it. Empty, taking no room, when there is no
// other enabled profile. Follows the profiles, `displayProfileMapping` and `enableRovOzuvi`.
class DockProfilesSection : public QWidget {
    Q_OBJECT
public:
    static constexpr double iconSide = 22;
    static constexpr double customIconCornerRadius = 4.9214;

    // `displayIdentifier` is the display's stable identifier; `isExpanded` stays the drawer's.
    DockProfilesSection(QString displayIdentifier, BooleanBinding* isExpanded,
                        std::function<void(double)> onExpansionHeightChange, QWidget* parent = nullptr);
    ~DockProfilesSection() override;

    // The enabled profiles other than the current one, in stored order.
    static std::vector<DockProfile> otherProfiles(const std::vector<DockProfile>& profiles,
                                                  const QString& currentProfileId);
    std::vector<DockProfile> otherProfiles() const;
    DockProfile currentProfile() const;

    // Maps this display (only) to the profile and collapses the card; the drawer stays open.
    void selectProfile(const DockProfile& profile);
    // Reports the expanded card's extra height over the last collapsed measurement.
    void handleHeightChange(double height);

    double collapsedHeight() const { return m_collapsedHeight; }
    bool isEmpty() const { return m_rows.empty() && !m_summary; }
    QWidget* summary() const { return m_summary; }
    // Null while the section is empty.
    tunewell::SettingsDisclosure* disclosure() const { return m_disclosure; }
    bool isExpanded() const;
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void applyExpansion(bool expanded);

    QString m_displayIdentifier;
    QPointer<BooleanBinding> m_isExpanded;
    std::function<void(double)> m_onExpansionHeightChange;
    double m_collapsedHeight = 0;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_section = nullptr;
    QWidget* m_summary = nullptr;
    tunewell::SettingsDisclosure* m_disclosure = nullptr;
    std::vector<DrawerActionRow*> m_rows;
    std::unique_ptr<SettingsChanges> m_settingsChanges;
};

} // namespace quayline
