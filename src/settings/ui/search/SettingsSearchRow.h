#pragma once

#include "tunewell/SettingsSearch.h"

#include <QStringList>

namespace quayline {

// The sidebar's page ids that catalog rows lead to.
namespace SettingsSearchPage {
inline constexpr qint64 appsAndProfiles = 0;
inline constexpr qint64 stacks = 1;
inline constexpr qint64 controlCenter = 2;
inline constexpr qint64 fileTray = 3;
inline constexpr qint64 placementAndHiding = 4;
inline constexpr qint64 appearance = 5;
inline constexpr qint64 windowPreviews = 6;
inline constexpr qint64 interactions = 7;
inline constexpr qint64 shortcuts = 8;
inline constexpr qint64 about = 9;
inline constexpr qint64 windowSwitcher = 10;
inline constexpr qint64 sharedStyle = 11;
inline constexpr qint64 marketplace = 12;
inline constexpr qint64 installed = 13;
inline constexpr qint64 setup = 14;
inline constexpr qint64 reride = 15;
inline constexpr qint64 trash = 16;
} // namespace SettingsSearchPage

// One catalog row, its title, description and section in the current language; keywords stay as given.
tunewell::SettingsSearchItem settingsSearchRow(const char* id, const char* title, const char* description,
                                               QStringList keywords, qint64 tab, const char* section);

} // namespace quayline
