/*
 * Stores shelf pages as JSON and works out which pages the shelf shows. A stored page list takes
 * precedence and is merged with the defaults; without one, the older shelfPageConfiguration
 * decides which default pages are on. enabledShelfPageKinds reduces that result to the kinds to
 * display. Both functions read the settings on each call and keep no state.
 */
#include "model/ShelfPage.h"

#include "model/DefaultsReconcilable.h"
#include "model/ShelfKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoredJson.h"

namespace quayline {

QJsonObject ShelfPage::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("kind"), StoredJson::fromOption(kind)},
        {QStringLiteral("isEnabled"), isEnabled},
    };
}

std::optional<ShelfPage> ShelfPage::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue kind = object.value(QLatin1String("kind"));
    const QJsonValue enabled = object.value(QLatin1String("isEnabled"));
    if (!id.isString() || !kind.isString() || !enabled.isBool()) return std::nullopt;
    return ShelfPage{id.toString(), footerZonePageKindFromJson(kind.toString()), enabled.toBool()};
}

const std::vector<ShelfPage>& ShelfPage::defaultPages() {
    static const std::vector<ShelfPage> pages{
        {QStringLiteral("fileTray"), FooterZonePageKind::fileTray, true},
        {QStringLiteral("runningApps"), FooterZonePageKind::runningApps, true},
        {QStringLiteral("widgets"), FooterZonePageKind::widgets, false},
    };
    return pages;
}

std::optional<std::vector<ShelfPage>> ShelfPage::reconcile(const std::vector<ShelfPage>& stored) {
    return reconcileWithDefaults(stored);
}

std::vector<ShelfPage> currentShelfPageList() {
    // An empty stored list still counts as stored, so the older configuration is then not
    // consulted.
    if (const auto stored = SettingsStore::read(SettingsKeys::shelfPageList())) {
        auto merged = ShelfPage::reconcile(*stored);
        // reconcile returns nothing when the list needs no change, and the stored list is then
        // used as it is.
        return merged ? std::move(*merged) : *stored;
    }
    const ShelfPageConfiguration configuration = SettingsStore::read(SettingsKeys::shelfPageConfiguration());
    auto selects = [configuration](FooterZonePageKind kind) {
        switch (configuration) {
        case ShelfPageConfiguration::both:
            return kind == FooterZonePageKind::fileTray || kind == FooterZonePageKind::runningApps;
        case ShelfPageConfiguration::fileTrayOnly:
            return kind == FooterZonePageKind::fileTray;
        case ShelfPageConfiguration::openAppsOnly:
            return kind == FooterZonePageKind::runningApps;
        }
        // Reached only if the configuration holds none of the listed values. All pages then end up
        // off, and enabledShelfPageKinds falls back to the file tray.
        return false;
    };
    std::vector<ShelfPage> pages = ShelfPage::defaultPages();
    // Replaces the default flags but keeps the default order. With openAppsOnly, runningApps is on
    // while fileTray and widgets are off; no configuration turns widgets on.
    for (ShelfPage& page : pages)
        page.isEnabled = selects(page.kind);
    return pages;
}

std::vector<FooterZonePageKind> enabledShelfPageKinds() {
    std::vector<FooterZonePageKind> kinds;
    for (const ShelfPage& page : currentShelfPageList())
        if (page.isEnabled) kinds.push_back(page.kind);
    if (kinds.empty()) kinds.push_back(FooterZonePageKind::fileTray);
    return kinds;
}

} // namespace quayline
