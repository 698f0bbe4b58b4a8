#pragma once

#include "model/WidgetStackConfig.h"

#include <QSet>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace tunewell {
class SettingsToggle;
}

namespace quayline {

class DockProfileManager;

// Where the stack shows: one switch per enabled dock profile, on while the profile's pinned items hold the stack.
// Switching adds the stack at the end of the profile's centre zone, or removes every reference to it there. Follows
// the profiles as they change anywhere.
class WidgetStackShowInMenu : public QWidget {
    Q_OBJECT
public:
    // The manager must outlive the view.
    WidgetStackShowInMenu(const WidgetStackConfig& config, DockProfileManager& profileManager,
                          QWidget* parent = nullptr);

    void setConfig(const WidgetStackConfig& config);

    // The enabled profiles' switches, in order, each titled with its profile's name. Thousands of them come a few at
    // a time, over later turns of the event loop.
    QList<tunewell::SettingsToggle*> switches() const { return m_switches; }
    // The ids of the profiles the switches stand for.
    QStringList profileIds() const { return m_profileIds; }
    bool showsNoProfiles() const;
    bool showsWidgetsNeeded() const;
    // Flips the switch of the profile as a user does.
    void setShown(const QString& profileId, bool shown);

private:
    // What a switch shows of its profile.
    struct Row {
        QString id;
        QString name;
        bool active = false;
        bool operator==(const Row&) const = default;
    };

    void rebuild();
    void addSwitches();
    QSet<QString> profilesHoldingStack() const;

    WidgetStackConfig m_config;
    DockProfileManager& m_profiles;
    QVBoxLayout* m_rows;
    QWidget* m_list = nullptr;
    QLabel* m_none;
    QLabel* m_needsWidgets;
    QList<tunewell::SettingsToggle*> m_switches;
    std::vector<Row> m_shownRows;
    // The profiles whose pinned items hold the stack.
    QSet<QString> m_holding;
    QStringList m_profileIds;
};

} // namespace quayline
