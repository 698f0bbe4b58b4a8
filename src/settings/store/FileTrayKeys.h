#pragma once

#include "settings/store/DockExternalDropBehavior.h"
#include "settings/store/FileTrayShareTarget.h"
#include "settings/store/FileTrayTapAction.h"
#include "settings/store/FooterRunningAppsAlignment.h"
#include "settings/store/FooterZonePageKind.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/ShelfPageConfiguration.h"

#include <QString>

#include <vector>

// File tray, Trash and shelf keys.
namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(bool, showAirDropZone, true)
QUAYLINE_SETTINGS_KEY(FileTrayShareTarget, fileTrayShareTarget, FileTrayShareTarget::airDrop)
QUAYLINE_SETTINGS_KEY(QString, fileTrayShareAppBundleId, QString())
QUAYLINE_SETTINGS_KEY(DockExternalDropBehavior, dockExternalDropBehavior, DockExternalDropBehavior::injectIntoDock)
QUAYLINE_SETTINGS_KEY(bool, enableScrollToOpenFileTray, true)
QUAYLINE_SETTINGS_KEY(FileTrayTapAction, fileTrayTapAction, FileTrayTapAction::open)
QUAYLINE_SETTINGS_KEY(bool, fileTrayConfirmTrash, false)
QUAYLINE_SETTINGS_KEY(bool, confirmDockItemRemoval, true)
QUAYLINE_SETTINGS_KEY(bool, confirmEmptyTrash, true)
QUAYLINE_SETTINGS_KEY(bool, openUnifiedTrash, false)
QUAYLINE_SETTINGS_KEY(bool, trashClickShowsMenu, false)
QUAYLINE_SETTINGS_KEY(bool, fileTrayShowThumbnails, true)
QUAYLINE_SETTINGS_KEY(bool, fileTrayShowBackgrounds, true)
QUAYLINE_SETTINGS_KEY(bool, fileTrayPersistItems, false)
QUAYLINE_SETTINGS_KEY(bool, enableFileTray, true)
QUAYLINE_SETTINGS_KEY(FooterZonePageKind, footerZoneLastOpenedPage, FooterZonePageKind::fileTray)
QUAYLINE_SETTINGS_KEY(bool, showShelfPageIndicator, true)
// Only read to derive the page list while `shelfPageList` has no value.
QUAYLINE_SETTINGS_KEY(ShelfPageConfiguration, shelfPageConfiguration, ShelfPageConfiguration::both)
QUAYLINE_SETTINGS_KEY(QString, fileTrayShelfSymbol, QStringLiteral("tray.and.arrow.down"))
QUAYLINE_SETTINGS_KEY(QString, openAppsShelfSymbol, QStringLiteral("app.dashed"))
QUAYLINE_SETTINGS_KEY(FooterRunningAppsAlignment, footerRunningAppsAlignment, FooterRunningAppsAlignment::leading)
QUAYLINE_SETTINGS_KEY(bool, hidePinnedAppsInOpenApps, false)
QUAYLINE_SETTINGS_KEY(std::vector<QString>, shelfWidgetStackIds, {})
QUAYLINE_SETTINGS_KEY(QString, widgetsShelfSymbol, QStringLiteral("square.grid.2x2"))
QUAYLINE_SETTINGS_KEY(FooterRunningAppsAlignment, shelfWidgetsAlignment, FooterRunningAppsAlignment::center)

} // namespace quayline::SettingsKeys
