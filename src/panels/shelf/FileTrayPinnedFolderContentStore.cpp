/*
 * Keeps at most one scanner per key in a map and hands out shared pointers to it. Prewarming walks
 * a folder list, obtains a scanner for each folder that is available, then releases the scanners
 * whose keys were not collected on the way. A section that asks later with an equal key finds the
 * running scanner and its listing. The global pointer does not own the store; the destructor
 * clears it when it points to the store being destroyed.
 */
#include "panels/shelf/FileTrayPinnedFolderContentStore.h"

#include "model/ShelfKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

namespace {

FileTrayPinnedFolderContentStore* sharedInstance = nullptr;

} // namespace

FileTrayPinnedFolderContentStore::FileTrayPinnedFolderContentStore(platform::Platform& platform,
                                                                   FileTrayFolderScanner::Lister lister)
    : m_platform(platform)
    , m_lister(std::move(lister)) {}

FileTrayPinnedFolderContentStore::~FileTrayPinnedFolderContentStore() {
    if (sharedInstance == this) sharedInstance = nullptr;
    releaseScanners({});
}

FileTrayPinnedFolderContentStore* FileTrayPinnedFolderContentStore::shared() {
    return sharedInstance;
}

void FileTrayPinnedFolderContentStore::setShared(FileTrayPinnedFolderContentStore* store) {
    sharedInstance = store;
}

std::shared_ptr<FileTrayFolderScanner>
FileTrayPinnedFolderContentStore::scanner(const FileTrayPinnedFolderContentKey& key, const QUrl& folderURL) {
    // On a hit `folderURL` goes unused: the scanner keeps the address it was made with.
    if (auto found = cachedScanner(key)) return found;
    auto made = std::make_shared<FileTrayFolderScanner>(m_platform, folderURL, key.sortOrder, key.sortDirection,
                                                        key.displayLimit, m_lister);
    m_scanners.emplace(key, made);
    made->scan();
    made->startMonitoring();
    return made;
}

std::shared_ptr<FileTrayFolderScanner>
FileTrayPinnedFolderContentStore::cachedScanner(const FileTrayPinnedFolderContentKey& key) const {
    const auto found = m_scanners.find(key);
    return found == m_scanners.end() ? nullptr : found->second;
}

void FileTrayPinnedFolderContentStore::prewarm(const std::vector<FileTrayPinnedFolder>& folders,
                                               std::optional<int> displayLimit) {
    std::set<FileTrayPinnedFolderContentKey> wanted;
    for (const FileTrayPinnedFolder& folder : folders) {
        if (!folder.isAvailable()) continue;
        const auto key = FileTrayPinnedFolderContentKey::forFolder(folder, displayLimit.value_or(defaultDisplayLimit));
        scanner(key, folder.resolvedURL());
        wanted.insert(key);
    }
    releaseScanners(wanted);
}

void FileTrayPinnedFolderContentStore::prewarmPinnedFolders() {
    std::vector<FileTrayPinnedFolder> folders = SettingsStore::read(SettingsKeys::fileTrayPinnedFolders());
    // Five pinned folders are cut to the first three; a list of two is left alone, since resizing
    // upwards would append default-made folders.
    if (folders.size() > std::size_t(prewarmedFolderCount)) folders.resize(prewarmedFolderCount);
    prewarm(folders, defaultDisplayLimit);
}

void FileTrayPinnedFolderContentStore::releaseScanners(const std::set<FileTrayPinnedFolderContentKey>& keep) {
    for (auto it = m_scanners.begin(); it != m_scanners.end();) {
        if (keep.contains(it->first)) {
            ++it;
            continue;
        }
        // Erasing drops only the store's reference, and a view may still hold the scanner, so the
        // watch has to be ended explicitly.
        it->second->stopMonitoring();
        it = m_scanners.erase(it);
    }
}

} // namespace quayline
