#pragma once

#include <initializer_list>
#include <memory>

namespace quayline {

enum class SettingsObservationOption {
    initial, // call back once at once with the current value
    prior    // also call back before each change, with the value the key has until then
};

struct SettingsObservationOptions {
    SettingsObservationOptions() = default;
    SettingsObservationOptions(std::initializer_list<SettingsObservationOption> options) {
        for (const auto option : options) {
            if (option == SettingsObservationOption::initial) initial = true;
            if (option == SettingsObservationOption::prior) prior = true;
        }
    }

    bool initial = false;
    bool prior = false;
};

// A settings entry only ever changes by being set (written, removed or re-read as a whole).
enum class SettingsChangeKind { setting };

// Absent and unreadable entries give the key's default. The initial call has the current value as
// both new and old value; a prior notice, sent before the change is made, has the value the key has
// until then as both.
template <class T> struct SettingsKeyChange {
    SettingsChangeKind kind = SettingsChangeKind::setting;
    T newValue;
    T oldValue;
    bool isPrior = false;
};

// Keeps an observation of the settings store alive; releasing it ends the observation. Once the
// destructor has returned, no callback of the observation runs any more, on any thread.
class SettingsObservation {
public:
    struct Entry;

    explicit SettingsObservation(std::shared_ptr<Entry> entry);
    ~SettingsObservation();
    SettingsObservation(const SettingsObservation&) = delete;
    SettingsObservation& operator=(const SettingsObservation&) = delete;

private:
    std::shared_ptr<Entry> m_entry;
};

} // namespace quayline
