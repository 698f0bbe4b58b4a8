/*
 * Resolves a bundle identifier to the name and picture that the linked-app lists show. A single
 * private search supplies both the full entry and the bare name for summaries, so both follow the
 * same order of fallbacks.
 */
#include "settingswindow/LinkedAppInfo.h"

#include "core/AppRuntimeIdentity.h"
#include "core/ProcessUtilities.h"
#include "model/DockItem.h"
#include "model/DockItemIconImage.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace quayline {

namespace {

struct Found {
    QString name;
    std::optional<QString> url;
};

Found find(const platform::Platform& platform, const QString& bundleId) {
    const auto url = AppRuntimeIdentity::applicationURL(platform, bundleId, std::nullopt);
    if (!url) return {bundleId, std::nullopt};
    if (auto name = applicationDisplayName(platform.desktopEntries(), *url); name && !name->isEmpty())
        return {*name, url};
    // Reached without a display name or with an empty one, which would leave the label blank. Only
    // the last suffix goes: "org.example.Viewer.desktop" gives "org.example.Viewer".
    return {QFileInfo(*url).completeBaseName(), url};
}

} // namespace

LinkedAppInfo LinkedAppInfo::lookUp(const platform::Platform& platform, const QString& bundleId) {
    const Found found = find(platform, bundleId);
    // Not installed: the item's picture is the generic application icon.
    const DockItem item = DockItem::app(bundleId, found.name, std::nullopt, found.url);
    return {bundleId, found.name, iconImage(platform, item).pixels};
}

std::vector<LinkedAppInfo> LinkedAppInfo::lookUp(const platform::Platform& platform, const QStringList& bundleIds) {
    std::vector<LinkedAppInfo> infos;
    for (const QString& bundleId : bundleIds)
        infos.push_back(lookUp(platform, bundleId));
    return infos;
}

QString appDisplayName(const platform::Platform& platform, const QString& bundleId) {
    return find(platform, bundleId).name;
}

} // namespace quayline
