#pragma once

#include "settings/store/FooterZonePageKind.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// One entry of the shelf's ordered page list.
struct ShelfPage {
    QString id; // the built-in pages use their kind's raw value
    FooterZonePageKind kind = FooterZonePageKind::fileTray;
    bool isEnabled = true;

    // {"id", "kind", "isEnabled"}, all required; any text reads as a kind (see footerZonePageKindFromJson).
    QJsonObject toJson() const;
    static std::optional<ShelfPage> fromJson(const QJsonObject& object);

    // File tray and open apps on, widgets off.
    static const std::vector<ShelfPage>& defaultPages();
    static std::vector<ShelfPage> defaultEntries() { return defaultPages(); }
    static std::optional<std::vector<ShelfPage>> reconcile(const std::vector<ShelfPage>& stored);

    bool operator==(const ShelfPage&) const = default;
};

// The pages in use: the stored list merged with the defaults (nothing written back); without a stored
// list the default pages, each enabled when the older `shelfPageConfiguration` selects its kind.
std::vector<ShelfPage> currentShelfPageList();
// The kinds of the enabled entries of the current list, in order (a kind enabled twice shows twice); never
// empty: the file tray alone when nothing is enabled.
std::vector<FooterZonePageKind> enabledShelfPageKinds();

} // namespace quayline
