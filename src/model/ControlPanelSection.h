#pragma once

#include "settings/store/OptionEnumeration.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// The sections of the control panel drawer, in their built-in order.
enum class ControlPanelSectionKind { apps, running, profiles, system, power, quickActions };

//: Control panel section name
QUAYLINE_OPTION_ENUMERATION(ControlPanelSectionKind, rawValue, {ControlPanelSectionKind::apps, "apps", "Pinned Apps"},
                            {ControlPanelSectionKind::running, "running", "Running Apps"},
                            {ControlPanelSectionKind::profiles, "profiles", "Dock Profiles"},
                            {ControlPanelSectionKind::system, "system", "System"},
                            {ControlPanelSectionKind::power, "power", "Power"},
                            {ControlPanelSectionKind::quickActions, "quickActions", "Quick Actions"});

// One entry of the stored, ordered list of drawer sections.
struct ControlPanelSection {
    using Kind = ControlPanelSectionKind;

    QString id; // the built-in entries use their kind's raw value
    Kind kind = Kind::apps;
    bool isEnabled = true;

    // {"id", "kind", "isEnabled"}: "id" and a known "kind" are required; without "isEnabled" the
    // section is enabled.
    QJsonObject toJson() const;
    static std::optional<ControlPanelSection> fromJson(const QJsonObject& object);

    static QString title(Kind kind);
    static QString settingsDescription(Kind kind);
    // "controlCenter.section." and the raw value.
    static QString settingsSearchId(Kind kind);

    // One enabled entry per kind, in kind order.
    static const std::vector<ControlPanelSection>& defaultSections();
    static std::vector<ControlPanelSection> defaultEntries() { return defaultSections(); }
    static std::optional<std::vector<ControlPanelSection>> reconcile(const std::vector<ControlPanelSection>& stored);

    // The list as the drawer and the settings page use it: the stored entries in stored order, then each
    // default entry of a kind that no stored entry has (matched by kind, not id), in default order. A list
    // read before any launch merge still shows every section.
    static std::vector<ControlPanelSection> completed(const std::vector<ControlPanelSection>& stored);
    // The enabled entries of the completed list, in order: the sections the drawer shows.
    static std::vector<ControlPanelSection> visibleSections(const std::vector<ControlPanelSection>& stored);

    bool operator==(const ControlPanelSection&) const = default;
};

} // namespace quayline
