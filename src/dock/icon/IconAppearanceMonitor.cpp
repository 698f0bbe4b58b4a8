/*
 * Compares the desktop's icon theme and colour scheme with the last reading and, on a difference,
 * empties the picture caches and raises the custom icon version. The platform's signals only queue
 * check(), which does the comparison and calls iconAppearanceChanged().
 */
#include "dock/icon/IconAppearanceMonitor.h"

#include "dock/icon/DockIconPixmapCache.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "platform/Platform.h"

#include <QIcon>

namespace quayline {

IconAppearanceMonitor::IconAppearanceMonitor(platform::Platform& platform)
    : m_platform(platform) {}

IconAppearanceMonitor::~IconAppearanceMonitor() {
    stop();
}

void IconAppearanceMonitor::start() {
    if (m_started) return;
    m_started = true;
    platform::Appearance& appearance = m_platform.appearance();
    // Queued: the check reads the settled state, once for a burst of changes in one turn.
    const auto schedule = [this] {
        QMetaObject::invokeMethod(this, &IconAppearanceMonitor::check, Qt::QueuedConnection);
    };
    m_themeConnection = connect(&appearance, &platform::Appearance::iconThemeNameChanged, this, schedule);
    m_schemeConnection = connect(&appearance, &platform::Appearance::colorSchemeChanged, this, schedule);
    m_last = read();
}

void IconAppearanceMonitor::stop() {
    if (!m_started) return;
    m_started = false;
    disconnect(m_themeConnection);
    disconnect(m_schemeConnection);
    m_last.reset();
}

IconAppearanceMonitor::Reading IconAppearanceMonitor::read() const {
    const platform::Appearance& appearance = m_platform.appearance();
    return {appearance.iconThemeName(), appearance.colorScheme()};
}

void IconAppearanceMonitor::check() {
    // A check queued before stop() can still arrive after it.
    if (!m_started) return;
    const Reading now = read();
    // A theme that changes and changes back within one turn reads the same as before, so nothing
    // is redrawn.
    const bool changed = m_last && *m_last != now;
    m_last = now;
    if (!changed) return;
    // Qt's theme name is set before the caches are emptied, so that pictures drawn anew are looked
    // up in the new theme. Without a reported theme name Qt keeps its own.
    if (now.iconThemeName && *now.iconThemeName != QIcon::themeName()) QIcon::setThemeName(*now.iconThemeName);
    iconAppearanceChanged();
}

void IconAppearanceMonitor::iconAppearanceChanged() {
    // The shared pictures were drawn from the old theme or scheme: rebuilt cells draw anew.
    DockItemIconPresentation::clearImageCache();
    if (DockIconPixmapCache::count() > 0) DockIconPixmapCache::clear();
    // The version goes up last: whoever redraws because of it must find the old pictures gone.
    if (DockProfileManager* profiles = DockProfileManager::shared())
        profiles->setCustomIconVersion(profiles->customIconVersion() + 1);
}

} // namespace quayline
