/*
 * Holds the page list and active index of a shelf pager and signals their changes. Moves through
 * select are clamped and stored as a page kind, not an index; syncPages looks that kind up again
 * in the reloaded list. The list is replaced before the index moves.
 */
#include "panels/shelf/FooterZoneScrollController.h"

#include "core/HapticFeedback.h"
#include "dock/DockAnimationSpeed.h"
#include "model/ShelfPage.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>

namespace quayline {

namespace {

int firstIndexOf(const std::vector<FooterZonePageKind>& pages, FooterZonePageKind kind) {
    const auto found = std::find(pages.begin(), pages.end(), kind);
    return found == pages.end() ? -1 : int(found - pages.begin());
}

} // namespace

FooterZoneScrollController::FooterZoneScrollController(QObject* parent)
    : QObject(parent) {}

FooterZonePageKind FooterZoneScrollController::activePage() const {
    if (m_pages.empty()) return FooterZonePageKind::fileTray;
    // During pagesChanged the index may still belong to a longer, older list; the clamp keeps such
    // a read in range.
    return m_pages[std::clamp(m_activeIndex, 0, int(m_pages.size()) - 1)];
}

void FooterZoneScrollController::setPages(std::vector<FooterZonePageKind> pages) {
    if (pages == m_pages) return;
    m_pages = std::move(pages);
    Q_EMIT pagesChanged();
}

void FooterZoneScrollController::setActiveIndex(int index, std::optional<double> response) {
    if (index == m_activeIndex) return;
    m_activeIndex = index;
    // Stored before the signal, so a slot that reads changeResponse gets the response of this very
    // change.
    m_changeResponse = response;
    Q_EMIT activeIndexChanged(index);
}

void FooterZoneScrollController::syncPages(std::optional<double> response) {
    setPages(enabledShelfPageKinds());
    const int remembered = firstIndexOf(m_pages, SettingsStore::read(SettingsKeys::footerZoneLastOpenedPage()));
    // A remembered page that is not enabled is found at -1, which becomes 0, the first page.
    setActiveIndex(std::max(remembered, 0), response);
}

void FooterZoneScrollController::focusFileTray() {
    const int index = firstIndexOf(m_pages, FooterZonePageKind::fileTray);
    if (index < 0) return;
    setActiveIndex(index, std::nullopt);
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), FooterZonePageKind::fileTray);
}

void FooterZoneScrollController::select(int index) {
    if (m_pages.empty()) return;
    index = std::clamp(index, 0, int(m_pages.size()) - 1);
    if (index == m_activeIndex) return;
    setActiveIndex(index, DockAnimationSpeed::response(selectResponse, DockAnimationSpeed::current()));
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), m_pages[index]);
}

void FooterZoneScrollController::advance() {
    const int before = m_activeIndex;
    // Of three pages, index 2 wraps to 0. With a single page select gets 0 again and changes
    // nothing, so no haptic follows.
    select(m_activeIndex + 1 == int(m_pages.size()) ? 0 : m_activeIndex + 1);
    if (m_activeIndex != before) HapticFeedback::performAlignmentModerate();
}

} // namespace quayline
