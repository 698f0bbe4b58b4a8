#pragma once

#include "model/DockZone.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quayline {

// One persisted dock entry: an application, folder, file, link, divider, gap, widget stack, group of
// items, one of the two anchors or a zone boundary. A plain value: an edit builds a new item.
struct DockItem {
    // Declaration order is also the order of the stored case keys.
    enum class Kind {
        app,
        folder,
        file,
        url,
        appGroup,
        separator,
        spacer,
        widgetStackReference,
        runningAppsAnchor,
        handoffAnchor,
        zoneBoundary
    };

    Kind kind = Kind::app;
    QString bundleIdentifier;                  // app; may be empty
    QString name;                              // app, folder, file, url, appGroup
    std::optional<QString> customIconPath;     // app, folder, file, url, appGroup
    std::optional<QString> applicationPath;    // app: the application's entry remembered when it was pinned
    QString path;                              // folder, file
    QString urlString;                         // url
    std::optional<QString> iconName;           // url: a symbol image name
    QString itemId;                            // appGroup, separator, spacer, widgetStackReference
    std::vector<DockItem> items;               // appGroup: its members, which may be groups again
    DockZoneEdge edge = DockZoneEdge::leading; // zoneBoundary

    static DockItem app(QString bundleIdentifier, QString name, std::optional<QString> customIconPath = std::nullopt,
                        std::optional<QString> applicationPath = std::nullopt);
    static DockItem folder(QString path, QString name, std::optional<QString> customIconPath = std::nullopt);
    static DockItem file(QString path, QString name, std::optional<QString> customIconPath = std::nullopt);
    static DockItem url(QString urlString, QString name, std::optional<QString> iconName = std::nullopt,
                        std::optional<QString> customIconPath = std::nullopt);
    static DockItem appGroup(QString id, QString name, std::vector<DockItem> items,
                             std::optional<QString> customIconPath = std::nullopt);
    static DockItem separator(QString id);
    static DockItem spacer(QString id);
    static DockItem widgetStackReference(QString id);
    static DockItem runningAppsAnchor();
    static DockItem handoffAnchor();
    static DockItem zoneBoundary(DockZoneEdge edge);

    // The stable text identifier: the kind's prefix and the item's key, as stored.
    QString id() const;
    // For an app: its bundle identifier, else its name trimmed of blanks and invisible format
    // characters. None for the other kinds.
    std::optional<QString> appKey() const;
    std::optional<QString> appBundleIdentifier() const;
    // The stored name for apps, folders, files, links and groups; "Widget Stack" for a stack
    // reference (the stack library supplies real titles from above); empty for the rest.
    QString displayName() const;
    QString typeName() const;
    // A copy with the custom icon replaced; the kinds without one are returned unchanged.
    DockItem withCustomIconPath(std::optional<QString> iconPath) const;
    // The app keys of an app, or of every app inside a group at any depth, in member order.
    QStringList nestedAppKeys() const;
    // An app gives itself, a group the apps among its members at any depth, in member order; other kinds none.
    std::vector<DockItem> appItems() const;

    // The stored JSON form: one key naming the case. Reading tests the case keys in declaration
    // order and reads only the first one present.
    QJsonObject toJson() const;
    static std::optional<DockItem> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const DockItem&) const = default;
};

// Combines the kind's position with every payload field, so equal items hash alike.
size_t qHash(const DockItem& item, size_t seed = 0);

} // namespace quayline
