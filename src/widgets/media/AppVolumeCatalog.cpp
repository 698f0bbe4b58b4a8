/*
 * Lists the applications that own audio processes, one entry for each key. It reads the audio
 * process objects, traces each process to its owning application, groups the objects by owner,
 * then merges owners that share a key and sorts the result by name. Application details and
 * resolved owners are cached between calls; entries() fills these caches and prunes processes it
 * no longer meets, while forgetOwners() empties both.
 */
#include "widgets/media/AppVolumeCatalog.h"

#include "core/LocalizedStandardCompare.h"
#include "core/ProcessAncestry.h"
#include "platform/Platform.h"
#include "widgets/framework/WidgetAppIcon.h"

#include <algorithm>
#include <set>

namespace quayline {

namespace {

platform::AudioPropertyAddress processAddress(std::uint32_t selector) {
    return {selector, platform::audio::globalScope, platform::audio::mainElement};
}

} // namespace

AppVolumeCatalog::AppVolumeCatalog(const platform::Platform& platform)
    : m_platform(platform) {}

void AppVolumeCatalog::forgetOwners() {
    // The caches are emptied together, as entries() takes an owner's name from the first after
    // finding the owner in the second.
    m_appCache.clear();
    m_ownerCache.clear();
}

bool AppVolumeCatalog::isRegular(pid_t pid) {
    // Negative answers are cached too, so a helper process costs one workspace query while its
    // record is kept.
    if (const auto cached = m_appCache.find(pid); cached != m_appCache.end()) return cached->second.isRegular;
    AppInfo info;
    info.app = m_platform.workspace().runningApplication(pid);
    info.isRegular =
        info.app && !info.app->isTerminated && info.app->activationPolicy == platform::ActivationPolicy::regular;
    // Copied out first, because the record is moved into the cache before the return.
    const bool regular = info.isRegular;
    m_appCache.emplace(pid, std::move(info));
    return regular;
}

pid_t AppVolumeCatalog::resolveOwner(pid_t pid) {
    // The test has a side effect entries() relies on: it leaves the record of every candidate it
    // checks in m_appCache, where the owner's name and identifier are read later.
    return nearestMatchingProcess(m_platform.processTable(), pid, maximumParentSteps,
                                  [this](pid_t candidate) { return isRegular(candidate); });
}

QImage AppVolumeCatalog::iconOf(pid_t owner) {
    // An owner without a record gets an empty one here, which leads to a null icon.
    AppInfo& info = m_appCache[owner];
    // The optional separates "not looked up" from "has no icon", so a null image is kept and not
    // fetched again.
    if (!info.icon) {
        const QString identifier = info.app ? info.app->bundleIdentifier : QString();
        info.icon = identifier.isEmpty() ? QImage() : WidgetAppIcon{identifier, &m_platform}.image().pixels;
    }
    return *info.icon;
}

std::vector<AppVolumeEntry> AppVolumeCatalog::entries(pid_t excluding) {
    namespace audio = platform::audio;
    const platform::AudioHardware& hardware = m_platform.audioHardware();
    // A failed read counts as an empty list: the result is empty and the pruning below clears both
    // caches.
    const std::vector<std::uint32_t> objects =
        hardware.readObjectList(audio::systemObject, processAddress(audio::processObjectList))
            .value_or(std::vector<std::uint32_t>());

    struct Owner {
        bool isPlaying = false;
        std::vector<platform::AudioObjectID> objects;
        std::optional<QString> bundleIdentifier;
    };
    std::map<pid_t, Owner> owners;
    std::set<pid_t> seen;
    for (const std::uint32_t object : objects) {
        const std::optional<std::uint32_t> raw = hardware.readUInt32(object, processAddress(audio::processPID));
        // Converted through a signed type so that 0xFFFFFFFF becomes -1 and fails the test below,
        // like a failed read.
        const pid_t pid = raw ? pid_t(std::int32_t(*raw)) : -1;
        if (pid < 1 || pid == excluding) continue;
        seen.insert(pid);
        pid_t owner = -1;
        if (const auto cached = m_ownerCache.find(pid); cached != m_ownerCache.end()) {
            owner = cached->second;
        } else {
            owner = resolveOwner(pid);
            // An owner below 1 is stored as well, so the walk through the parents is not repeated
            // while the process stays listed.
            m_ownerCache.emplace(pid, owner);
        }
        if (owner < 1 || owner == excluding) continue;
        // The owner may have no audio object of its own; without this its record would be pruned
        // and looked up again.
        seen.insert(owner);
        Owner& entry = owners[owner];
        if (hardware.readUInt32(object, processAddress(audio::processIsRunningOutput)).value_or(0) != 0)
            entry.isPlaying = true;
        entry.objects.push_back(object);
        if (!entry.bundleIdentifier) {
            const auto info = m_appCache.find(owner);
            if (info != m_appCache.end() && info->second.app && !info->second.app->bundleIdentifier.isEmpty()) {
                entry.bundleIdentifier = info->second.app->bundleIdentifier;
            } else if (pid == owner) {
                // Asked only of the owner's own object, since a helper's identifier would name the
                // helper instead of the application.
                const auto identifier = hardware.readString(object, processAddress(audio::processBundleID));
                if (identifier && !identifier->isEmpty()) entry.bundleIdentifier = *identifier;
            }
        }
    }
    // Pruned only after the loop, when all listed processes and owners are known. The system
    // reuses process ids, so a record kept longer could describe another program.
    std::erase_if(m_appCache, [&](const auto& cached) { return !seen.contains(cached.first); });
    std::erase_if(m_ownerCache, [&](const auto& cached) { return !seen.contains(cached.first); });

    std::vector<AppVolumeEntry> result;
    std::map<QString, std::size_t> byKey;
    // The map runs in ascending pid order, so of several owners with one key the lowest pid gives
    // the entry its pid and name.
    for (auto& [pid, owner] : owners) {
        AppVolumeEntry entry;
        entry.pid = pid;
        const auto info = m_appCache.find(pid);
        const QString name = info != m_appCache.end() && info->second.app ? info->second.app->name : QString();
        entry.name = name.isEmpty() ? QStringLiteral("pid %1").arg(pid) : name;
        entry.bundleIdentifier = owner.bundleIdentifier;
        // Without an identifier the name is the key, so two such owners of the same name are
        // merged.
        entry.key = owner.bundleIdentifier.value_or(entry.name);
        entry.isPlaying = owner.isPlaying;
        entry.isBypassed = AppVolumeEntry::isBypassedApplication(entry.bundleIdentifier, entry.name);
        entry.audioObjects = owner.objects;
        std::sort(entry.audioObjects.begin(), entry.audioObjects.end());
        entry.icon = iconOf(pid);
        if (const auto found = byKey.find(entry.key); found != byKey.end()) {
            AppVolumeEntry& first = result[found->second];
            // Objects 3, 7 joined with 5, 7 become 3, 5, 7; the sort must come before unique(),
            // which removes only neighbouring duplicates.
            first.audioObjects.insert(first.audioObjects.end(), entry.audioObjects.begin(), entry.audioObjects.end());
            std::sort(first.audioObjects.begin(), first.audioObjects.end());
            first.audioObjects.erase(std::unique(first.audioObjects.begin(), first.audioObjects.end()),
                                     first.audioObjects.end());
            first.isPlaying = first.isPlaying || entry.isPlaying;
            first.isBypassed = first.isBypassed || entry.isBypassed;
            if (first.icon.isNull()) first.icon = entry.icon;
            continue;
        }
        // An index, not a pointer, because push_back() may move the entries. It is taken before
        // the push, when the size equals the new position.
        byKey.emplace(entry.key, result.size());
        result.push_back(std::move(entry));
    }
    const QCollator collator = localizedStandardCollator();
    std::sort(result.begin(), result.end(), [&](const AppVolumeEntry& a, const AppVolumeEntry& b) {
        const int order = collator.compare(a.name, b.name);
        // Keys are unique after merging, so equal names still get a fixed order. Sorting has to
        // wait until here, as it makes the indices in byKey stale.
        return order != 0 ? order < 0 : a.key < b.key;
    });
    return result;
}

} // namespace quayline
