#pragma once

#include <concepts>
#include <optional>
#include <set>
#include <vector>

namespace quayline {

// A stored list entry that has a built-in default list. Newer builds add defaults or retire old ones;
// the merge brings a stored list up to date without losing the user's order and choices.
template <class T>
concept DefaultsReconcilable = requires(const T& entry) {
    entry.id;
    { T::defaultEntries() } -> std::convertible_to<std::vector<T>>;
};

// The stored entries whose id is a default id, as stored and in stored order, followed by the defaults
// whose id occurs nowhere in the stored list. Nothing when every stored id is a default id and no
// default is missing. Entries sharing an id are neither merged nor removed.
template <DefaultsReconcilable T> std::optional<std::vector<T>> reconcileWithDefaults(const std::vector<T>& stored) {
    using Id = decltype(T::id);
    const std::vector<T> defaults = T::defaultEntries();
    std::set<Id> defaultIds;
    for (const T& entry : defaults)
        defaultIds.insert(entry.id);
    std::set<Id> storedIds;
    bool allStoredKnown = true;
    for (const T& entry : stored) {
        storedIds.insert(entry.id);
        if (!defaultIds.contains(entry.id)) allStoredKnown = false;
    }
    std::vector<T> missing;
    for (const T& entry : defaults)
        if (!storedIds.contains(entry.id)) missing.push_back(entry);
    if (allStoredKnown && missing.empty()) return std::nullopt;

    std::vector<T> merged;
    merged.reserve(stored.size() + missing.size());
    for (const T& entry : stored)
        if (defaultIds.contains(entry.id)) merged.push_back(entry);
    merged.insert(merged.end(), missing.begin(), missing.end());
    return merged;
}

} // namespace quayline
