/*
 * Turns a picker context into one string and back: the two kinds that carry an id write a prefix
 * and the id, the other two a fixed word.
 */
#include "settingswindow/pages/AppPickerContext.h"

namespace quayline {

namespace {

const QString groupPrefix = QStringLiteral("addToGroup:");
const QString profilePrefix = QStringLiteral("rovOzuvi:");

} // namespace

QString AppPickerContext::identity() const {
    switch (kind) {
    case Kind::addToGroup:
        return groupPrefix + id;
    case Kind::rovOzuvi:
        return profilePrefix + id;
    case Kind::addTopLevel:
        return QStringLiteral("addTopLevel");
    case Kind::newGroup:
        return QStringLiteral("newGroup");
    }
    return {};
}

std::optional<AppPickerContext> AppPickerContext::fromIdentity(const QString& identity) {
    if (identity == QLatin1String("addTopLevel")) return addTopLevel();
    if (identity == QLatin1String("newGroup")) return newGroup();
    // What follows the prefix is the id, further colons included: "addToGroup:a:b" gives "a:b",
    // and a bare "addToGroup:" an empty id.
    if (identity.startsWith(groupPrefix)) return addToGroup(identity.mid(groupPrefix.size()));
    if (identity.startsWith(profilePrefix)) return rovOzuvi(identity.mid(profilePrefix.size()));
    return std::nullopt;
}

} // namespace quayline
