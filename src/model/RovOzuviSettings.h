#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quayline {

class AnySettingsKey;

// The RovOzuvi settings in force, read in one go.
struct RovOzuviSettings {
    bool isEnabled = false;
    bool returnEnabled = false;
    std::optional<QString> returnProfileId;
    bool waitsForLinkedApps = false;
    double returnDelay = 3.0; // seconds

    static RovOzuviSettings load();

    bool operator==(const RovOzuviSettings&) const = default;
};

// The five keys load() reads, in its order.
const std::vector<const AnySettingsKey*>& rovOzuviObservedKeys();

} // namespace quayline
