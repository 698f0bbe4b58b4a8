#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The earlier single choice of shelf pages, read only while no page list is stored.
enum class ShelfPageConfiguration { both, fileTrayOnly, openAppsOnly };

QUAYLINE_OPTION_ENUMERATION(ShelfPageConfiguration, json, {ShelfPageConfiguration::both, "both"},
                            {ShelfPageConfiguration::fileTrayOnly, "fileTrayOnly"},
                            {ShelfPageConfiguration::openAppsOnly, "openAppsOnly"});

} // namespace quayline
