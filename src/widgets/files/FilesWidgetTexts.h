#pragma once

#include <QCoreApplication>
#include <QString>

namespace quayline {

// The file widgets' texts, each widget under its own translation context.
inline QString photosText(const char* text) { return QCoreApplication::translate("RecentPhotos", text); }
inline QString screenshotsText(const char* text) { return QCoreApplication::translate("Screenshots", text); }
inline QString wallpaperText(const char* text) { return QCoreApplication::translate("Wallpaper", text); }

} // namespace quayline
