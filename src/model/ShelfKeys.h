#pragma once

#include "model/FileTrayPinnedFolder.h"
#include "model/ShelfPage.h"
#include "settings/store/SettingsKey.h"

#include <optional>
#include <vector>

namespace quayline::SettingsKeys {

QUAYLINE_SETTINGS_KEY(std::vector<FileTrayPinnedFolder>, fileTrayPinnedFolders, {})
// No value until first written: the shelf then derives its pages from `shelfPageConfiguration`.
QUAYLINE_SETTINGS_KEY(std::optional<std::vector<ShelfPage>>, shelfPageList, std::nullopt)

} // namespace quayline::SettingsKeys
