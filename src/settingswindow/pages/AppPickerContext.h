#pragma once

#include <QString>

#include <optional>

namespace quayline {

// What an app picker sheet of the Apps & Profiles page is for: adding to a group or a profile, adding at the top
// level, or making a new group.
struct AppPickerContext {
    enum class Kind { addToGroup, rovOzuvi, addTopLevel, newGroup };

    Kind kind = Kind::addTopLevel;
    // The group's or the profile's id; empty for the other two.
    QString id;

    static AppPickerContext addToGroup(const QString& groupId) { return {Kind::addToGroup, groupId}; }
    static AppPickerContext rovOzuvi(const QString& profileId) { return {Kind::rovOzuvi, profileId}; }
    static AppPickerContext addTopLevel() { return {Kind::addTopLevel, {}}; }
    static AppPickerContext newGroup() { return {Kind::newGroup, {}}; }

    // "addToGroup:<id>", "rovOzuvi:<id>", "addTopLevel" or "newGroup": one sheet per distinct identity.
    QString identity() const;
    static std::optional<AppPickerContext> fromIdentity(const QString& identity);

    bool operator==(const AppPickerContext&) const = default;
};

} // namespace quayline
