#pragma once

#include <QString>

#include <optional>

namespace quayline {

// The pinned item a search result of the form "apps.item.<profile id>:<item id>" points to.
struct ItemSearchTarget {
    QString profileId;
    QString itemId;

    bool operator==(const ItemSearchTarget&) const = default;
};

// Splits the target at its first colon after the prefix, so an item id that holds colons itself ("app:…") stays
// whole; none when either part is empty or the target has another form.
std::optional<ItemSearchTarget> parseItemSearchTarget(const QString& target);

} // namespace quayline
