/*
 * Builds one sort key per application, sorts the keys and copies the applications out in that
 * order. Each key holds the pid, the start time where one is known and, for alphabetical order,
 * the display name, all read before sorting so that the comparator works on values that cannot
 * change under it.
 */
#include "core/RunningAppSorting.h"

#include "core/AppRuntimeIdentity.h"
#include "core/LocalizedStandardCompare.h"
#include "platform/Platform.h"
#include "platform/ProcessTable.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace quayline {

QList<platform::RunningApp> RunningAppSorting::sorted(const platform::Platform& platform,
                                                      const QList<platform::RunningApp>& apps,
                                                      RunningAppSortOrder order) {
    // `app` points into the caller's list, which must stay unchanged until the result has been
    // copied out.
    struct SortKey {
        const platform::RunningApp* app;
        QString name;
        std::optional<QDateTime> launchDate;
        pid_t pid;
    };
    const bool alphabetical = order == RunningAppSortOrder::alphabetical;
    std::vector<SortKey> keys;
    keys.reserve(apps.size());
    for (const platform::RunningApp& app : apps) {
        const pid_t pid = AppRuntimeIdentity::processIdentifier(app);
        std::optional<QDateTime> start = pid > 0 ? platform.processTable().startTime(pid) : std::nullopt;
        // An invalid time or one in the epoch's first second counts as unreadable, the same as no
        // time at all.
        if (start && (!start->isValid() || start->toSecsSinceEpoch() == 0)) start.reset();
        keys.push_back(
            {&app, alphabetical ? AppRuntimeIdentity::displayName(platform, app) : QString(), std::move(start), pid});
    }

    const QCollator collator = localizedStandardCollator();
    const auto byStartTime = [](const SortKey& a, const SortKey& b) {
        // A missing start time sorts as the distant past.
        const qint64 aTime = a.launchDate ? a.launchDate->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const qint64 bTime = b.launchDate ? b.launchDate->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        if (aTime == bTime) return a.pid < b.pid;
        return aTime < bTime;
    };
    // Entries that tie on everything keep their input order. By start time, two applications
    // without one and with pids 40 and 12 come out as 12, 40, ahead of those with a readable time.
    std::stable_sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        if (alphabetical) {
            const int compared = collator.compare(a.name, b.name);
            if (compared != 0) return compared < 0;
        }
        return byStartTime(a, b);
    });

    QList<platform::RunningApp> result;
    result.reserve(apps.size());
    for (const SortKey& key : keys)
        result.append(*key.app);
    return result;
}

} // namespace quayline
