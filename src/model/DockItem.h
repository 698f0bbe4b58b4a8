#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// One persisted dock entry: an application, folder, file, link, divider or a group of items.
struct DockItem {
    enum class Kind { app, folder, file, url, appGroup, separator };

    Kind kind = Kind::app;
    QString bundleIdentifier;               // app; may be empty
    QString name;                           // app, folder, file, url, appGroup
    std::optional<QString> customIconPath;  // app, folder, file, url, appGroup
    std::optional<QString> applicationPath; // app: the application's entry remembered when it was pinned
    QString path;                           // folder, file
    QString urlString;                      // url
    std::optional<QString> iconName;        // url
    QString itemId;                         // appGroup, separator
    std::vector<DockItem> items;            // appGroup: its members, which may be groups again

    static DockItem app(QString bundleIdentifier, QString name, std::optional<QString> customIconPath = std::nullopt,
                        std::optional<QString> applicationPath = std::nullopt);
    static DockItem folder(QString path, QString name);
    static DockItem file(QString path, QString name);
    static DockItem url(QString urlString, QString name);
    static DockItem appGroup(QString id, QString name, std::vector<DockItem> items);
    static DockItem separator(QString id);

    // The stable text identifier: the kind's prefix and the item's key, as stored.
    QString id() const;
    // For an app: its bundle identifier, else its name trimmed of blanks and invisible format
    // characters. None for the other kinds.
    std::optional<QString> appKey() const;

    bool operator==(const DockItem&) const = default;
};

} // namespace quayline
