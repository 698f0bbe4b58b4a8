#pragma once

#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsObservation.h"

#include <functional>
#include <memory>

namespace quayline {

// Calls back for every change of the key's entry without decoding it, on the writing thread, until the returned
// object is released: for an observer that reads the value itself, so that a large entry is not decoded for it
// twice more (its new and its old value) at each change.
std::unique_ptr<SettingsObservation> observeSettingsEntry(const AnySettingsKey& key, std::function<void()> callback);

} // namespace quayline
