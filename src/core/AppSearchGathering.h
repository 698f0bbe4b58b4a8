#pragma once

#include "core/LocalizedStandardCompare.h"

#include <QCollator>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {
class DesktopEntries;
} // namespace platform

namespace quayline {

// One application of the desktop entries, before its icon is drawn.
struct AppSearchItem {
    QString name;
    QString path;
    QString bundleIdentifier;
    QString iconName;

    bool operator==(const AppSearchItem&) const = default;
};

// The most applications one pass returns.
inline constexpr int appSearchMaximumResults = 1000;

// The pass over the desktop entries (any thread): the displayable entries whose name contains `text` (case and
// accents aside, as `foldedForComparison` folds them), or all without one, in name order, at most
// `appSearchMaximumResults`. The text is only compared with names.
QList<AppSearchItem> gatherApplications(const platform::DesktopEntries& entries, const std::optional<QString>& text);

// Sorts by a name as a person reads them: case aside, in the locale's order; stable.
template <typename T, typename Name> void sortByDisplayName(QList<T>& list, Name name) {
    QCollator collator = localizedStandardCollator();
    collator.setNumericMode(false);
    QList<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        keys.append({collator.sortKey(name(list.at(i))), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QList<T> sorted;
    sorted.reserve(list.size());
    for (const auto& key : std::as_const(keys))
        sorted.append(std::move(list[key.second]));
    list = std::move(sorted);
}

} // namespace quayline
