/*
 * Keeps one dock's selection, rubber band and drag count on top of a storage that holds the
 * entries themselves. Changes go into the members first and are then signalled, and removals reach
 * the storage only after the ids have left the selection. Sharing reads the settings at each call
 * and picks between a chosen app and nearby sharing.
 */
#include "dock/cells/FileTrayState.h"

#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

namespace {

// A static inside the function is built on first use, so setting the hook does not depend on the
// initialisation order of other files.
std::function<void(FileTrayState&)>& creationHook() {
    static std::function<void(FileTrayState&)> hook;
    return hook;
}

} // namespace

void FileTrayState::setCreationHook(std::function<void(FileTrayState&)> hook) {
    creationHook() = std::move(hook);
}

FileTrayState::FileTrayState(platform::Platform* platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_storage(platform ? FileTrayStorage::shared(*platform) : std::make_shared<FileTrayStorage>()) {
    // Runs after the initialisers, so the hook already finds the storage and platform in place.
    if (const auto& hook = creationHook()) hook(*this);
}

void FileTrayState::setSelectedFileIds(QSet<QUuid> ids) {
    // An unchanged set emits nothing, so a binding that writes back the same value cannot loop.
    if (ids == m_selectedFileIds) return;
    m_selectedFileIds = std::move(ids);
    Q_EMIT selectedFileIdsChanged();
}

void FileTrayState::setDragSelectedIds(QSet<QUuid> ids) {
    if (ids == m_dragSelectedIds) return;
    m_dragSelectedIds = std::move(ids);
    Q_EMIT dragSelectedIdsChanged();
}

void FileTrayState::beginTrayDrag() {
    // Drags are counted because they may overlap: begin, begin, end, end counts 1, 2, 1, 0 and
    // signals only at the first and last step.
    if (++m_runningTrayDrags == 1) Q_EMIT trayDragRunningChanged();
}

void FileTrayState::endTrayDrag() {
    // A surplus end is ignored; a count below zero would swallow the signal of the next begin.
    if (m_runningTrayDrags == 0) return;
    if (--m_runningTrayDrags == 0) Q_EMIT trayDragRunningChanged();
}

QList<FileItem> FileTrayState::selectedFiles() const {
    QList<FileItem> selected;
    for (const FileItem& item : m_storage->storedFiles())
        if (m_selectedFileIds.contains(item.id)) selected.append(item);
    return selected;
}

void FileTrayState::toggleSelection(const QUuid& id) {
    QSet<QUuid> ids = m_selectedFileIds;
    // remove() returns false when the id was not in the set, which is the case for adding it.
    if (!ids.remove(id)) ids.insert(id);
    setSelectedFileIds(std::move(ids));
}

void FileTrayState::clearSelection() {
    if (m_selectedFileIds.isEmpty() && m_dragSelectedIds.isEmpty()) return;
    // Both sets are emptied before the first signal, so a slot that reads either one never sees
    // half the change.
    m_selectedFileIds.clear();
    m_dragSelectedIds.clear();
    Q_EMIT selectedFileIdsChanged();
    Q_EMIT dragSelectedIdsChanged();
}

void FileTrayState::commitDragSelection() {
    // The order matters: emptying the band first would commit an empty selection.
    setSelectedFileIds(m_dragSelectedIds);
    setDragSelectedIds({});
}

void FileTrayState::resetInteraction() {
    setDraggingFromTrayId(std::nullopt);
    m_selectedFileIds.clear();
    m_dragSelectedIds.clear();
    Q_EMIT selectedFileIdsChanged();
    Q_EMIT dragSelectedIdsChanged();
}

void FileTrayState::removeItem(const QUuid& id) {
    m_selectedFileIds.remove(id);
    m_dragSelectedIds.remove(id);
    Q_EMIT selectedFileIdsChanged();
    Q_EMIT dragSelectedIdsChanged();
    m_storage->removeItem(id);
}

void FileTrayState::removeSelected() {
    // The copy is needed because the member is emptied before the storage is told which ids to
    // remove.
    const QSet<QUuid> taken = m_selectedFileIds;
    m_selectedFileIds.clear();
    m_dragSelectedIds.clear();
    Q_EMIT selectedFileIdsChanged();
    Q_EMIT dragSelectedIdsChanged();
    m_storage->removeItems(taken);
}

void FileTrayState::share(const FileItem& item) {
    shareURLs({item.originalURL});
}

namespace {

std::optional<platform::InstalledApplication> chosenShareApp(const platform::FileViewer& viewer) {
    if (SettingsStore::read(SettingsKeys::fileTrayShareTarget()) != FileTrayShareTarget::customApp)
        return std::nullopt;
    // An app that is not found gives an empty result, and the callers then fall back to nearby
    // sharing.
    return viewer.applicationWithIdentifier(SettingsStore::read(SettingsKeys::fileTrayShareAppBundleId()));
}

} // namespace

void FileTrayState::shareURLs(const QList<QUrl>& urls) {
    if (!m_platform || urls.isEmpty()) return;
    platform::FileViewer& viewer = m_platform->fileViewer();
    if (const auto app = chosenShareApp(viewer)) {
        viewer.openWithApplication(urls, *app, {});
        return;
    }
    // A desktop without nearby sharing gets nothing: there is no one to hand the files to.
    if (viewer.canShareWithNearbyDevices()) viewer.shareWithNearbyDevices(urls);
}

bool FileTrayState::canShareURLs() const {
    if (!m_platform) return false;
    const platform::FileViewer& viewer = m_platform->fileViewer();
    // Has to test the same two targets as shareURLs, or the answer would no longer match what
    // sharing does.
    return chosenShareApp(viewer) || viewer.canShareWithNearbyDevices();
}

} // namespace quayline
