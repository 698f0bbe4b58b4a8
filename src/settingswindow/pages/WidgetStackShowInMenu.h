#pragma once

#include "model/WidgetStackConfig.h"

#include <QPointer>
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
//
// The list stands as tall as all its switches, but only the switches in and near the window's view are built (a
// file may hold thousands of profiles): the others are built as they scroll into view and let go once far from it.
class WidgetStackShowInMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int switchSpacing = 8;

    // The manager must outlive the view.
    WidgetStackShowInMenu(const WidgetStackConfig& config, DockProfileManager& profileManager,
                          QWidget* parent = nullptr);

    void setConfig(const WidgetStackConfig& config);

    // The switches built now, in order, each titled with its profile's name: those of the profiles from
    // firstSwitchOffset() on.
    QList<tunewell::SettingsToggle*> switches() const;
    int firstSwitchOffset() const { return m_first; }
    // The ids of the enabled profiles, in order: the profiles the switches stand for.
    QStringList profileIds() const;
    bool showsNoProfiles() const;
    bool showsWidgetsNeeded() const;
    // Flips the switch of the profile as a user does.
    void setShown(const QString& profileId, bool shown);
    // Where the switch of the profile at this offset stands in the list, built or not.
    QRect switchRect(int offset) const;
    QWidget& switchList() const { return *m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a switch shows of its profile.
    struct Row {
        QString id;
        QString name;
        bool active = false;
        bool operator==(const Row&) const = default;
    };

    void rebuild();
    // Builds the switches in and near the view and lets go of those far from it.
    void followView();
    // The part of the list the window shows; a list not shown counts its top as shown.
    QRect shownPart() const;
    // The offsets of the switches standing (partly) between `top` and `bottom` in the list.
    std::pair<int, int> offsetsBetween(int top, int bottom) const;
    void placeSwitches();
    void measureSwitch(int offset, tunewell::SettingsToggle& toggle);
    tunewell::SettingsToggle* makeSwitch(int offset);
    bool holdsStack(int offset) const;
    void watchAncestors();

    WidgetStackConfig m_config;
    DockProfileManager& m_profiles;
    QVBoxLayout* m_rows;
    QWidget* m_list;
    QLabel* m_none;
    QLabel* m_needsWidgets;
    std::vector<Row> m_shownRows;
    // Each row's profile's offset in the manager's profiles.
    std::vector<std::size_t> m_profileOffsets;
    int m_activeRow = -1;
    // The switches built, of the rows from m_first on, in order.
    std::vector<tunewell::SettingsToggle*> m_switches;
    int m_first = 0;
    // The heights of a switch without a description and of the active profile's, measured at the list's width.
    int m_plainHeight = 0;
    int m_activeHeight = 0;
    int m_measuredWidth = -1;
    bool m_following = false;
    std::vector<QPointer<QWidget>> m_watched;
};

} // namespace quayline
