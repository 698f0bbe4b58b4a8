#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace quayline {

// What the folder panels ask of the application's file manager, handed down when they are registered: the file
// manager's name and reveal title, revealing an item and opening a folder. Empty functions do nothing.
struct FileManagerHooks {
    std::function<QString()> displayName;
    std::function<QString()> revealTitle;
    std::function<void(const QUrl&)> reveal;
    std::function<void(const QUrl&)> openFolder;
};

} // namespace quayline
