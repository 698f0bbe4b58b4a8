/*
 * Builds dock items, derives their text keys and labels, and turns them to and from stored JSON.
 * The factories start from a default item and set only the fields of one kind, so the rest keep
 * defaults that comparison and hashing also take in. toJson wraps the payload under one case key;
 * fromJson finds that key, reads the payload through PayloadReader and passes the values to the
 * same factories. Groups hold items, so both directions, the app listings and the hash recurse. A
 * new kind touches the enum, the case key table and the switches together.
 */
#include "model/DockItem.h"

#include "core/ProcessUtilities.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QJsonArray>
#include <QUuid>

#include <iterator>

namespace quayline {

namespace {

// DockItem is not a QObject and so has no tr of its own; this gives the labels below the usual
// spelling.
QString tr(const char* text) {
    //: Dock item type
    return translatedText(text);
}

// These are the kinds for which toJson writes customIconPath. withCustomIconPath relies on this
// list, so a separator, for one, never gains a path that would be lost on storing.
bool carriesCustomIcon(DockItem::Kind kind) {
    using Kind = DockItem::Kind;
    return kind == Kind::app || kind == Kind::folder || kind == Kind::file || kind == Kind::url ||
           kind == Kind::appGroup;
}

// Reading one payload object; the first failure is kept for the caller.
class PayloadReader {
public:
    // Holds the object by reference and the error as a bare pointer, so both must outlive the
    // reader. The error may be null.
    PayloadReader(const QJsonObject& object, QString caseKey, QString* error)
        : m_object(object)
        , m_caseKey(std::move(caseKey))
        , m_error(error) {}

    // A failed read returns an empty string, which looks just like a stored empty one, so ok() has
    // to be asked before the result is used. A stored null is present but not a string, and
    // therefore counts as a type mismatch.
    QString required(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // The comma operator runs fail, which returns nothing, and then yields the empty string as
        // the result.
        if (value.isUndefined()) return fail(QStringLiteral("Key not found: %1.%2").arg(m_caseKey, key)), QString();
        if (!value.isString())
            return fail(QStringLiteral("Type mismatch: %1.%2 is not a string").arg(m_caseKey, key)), QString();
        return value.toString();
    }

    std::optional<QString> optional(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // Here null means the same as a missing key; any other non-string value fails the whole
        // read, although the field is optional.
        if (value.isUndefined() || value.isNull()) return std::nullopt;
        if (!value.isString()) {
            fail(QStringLiteral("Type mismatch: %1.%2 is not a string").arg(m_caseKey, key));
            return std::nullopt;
        }
        return value.toString();
    }

    // The message is written only while m_ok still holds, so a later failure cannot replace the
    // first one. m_ok drops even when no error string was passed.
    void fail(const QString& message) {
        if (m_ok && m_error) *m_error = message;
        m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    const QJsonObject& m_object;
    QString m_caseKey;
    QString* m_error;
    bool m_ok = true;
};

// An unset value leaves its key out. A value that is set but empty is still written, so the two
// remain distinct after reading back.
void insertOptional(QJsonObject& object, const char* key, const std::optional<QString>& value) {
    if (value) object.insert(QLatin1String(key), *value);
}

// Gives 36 characters: 32 upper-case hex digits and four hyphens.
QString newItemId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

DockItem DockItem::app(QString bundleIdentifier, QString name, std::optional<QString> customIconPath,
                       std::optional<QString> applicationPath) {
    DockItem item;
    item.kind = Kind::app;
    item.bundleIdentifier = std::move(bundleIdentifier);
    item.name = std::move(name);
    item.customIconPath = std::move(customIconPath);
    item.applicationPath = std::move(applicationPath);
    return item;
}

DockItem DockItem::folder(QString path, QString name, std::optional<QString> customIconPath) {
    DockItem item;
    item.kind = Kind::folder;
    item.path = std::move(path);
    item.name = std::move(name);
    item.customIconPath = std::move(customIconPath);
    return item;
}

DockItem DockItem::file(QString path, QString name, std::optional<QString> customIconPath) {
    // Files and folders use the same fields, so only the kind has to be changed afterwards.
    DockItem item = folder(std::move(path), std::move(name), std::move(customIconPath));
    item.kind = Kind::file;
    return item;
}

DockItem DockItem::url(QString urlString, QString name, std::optional<QString> iconName,
                       std::optional<QString> customIconPath) {
    DockItem item;
    item.kind = Kind::url;
    item.urlString = std::move(urlString);
    item.name = std::move(name);
    item.iconName = std::move(iconName);
    item.customIconPath = std::move(customIconPath);
    return item;
}

DockItem DockItem::appGroup(QString id, QString name, std::vector<DockItem> items,
                            std::optional<QString> customIconPath) {
    DockItem item;
    item.kind = Kind::appGroup;
    item.itemId = std::move(id);
    item.name = std::move(name);
    item.items = std::move(items);
    item.customIconPath = std::move(customIconPath);
    return item;
}

DockItem DockItem::separator(QString id) {
    DockItem item;
    item.kind = Kind::separator;
    item.itemId = std::move(id);
    return item;
}

DockItem DockItem::spacer(QString id) {
    // Separator, spacer and stack reference carry nothing but an id, so the separator factory
    // serves all three.
    DockItem item = separator(std::move(id));
    item.kind = Kind::spacer;
    return item;
}

DockItem DockItem::widgetStackReference(QString id) {
    DockItem item = separator(std::move(id));
    item.kind = Kind::widgetStackReference;
    return item;
}

// Has no id of its own, so two of these compare equal and share one id().
DockItem DockItem::runningAppsAnchor() {
    DockItem item;
    item.kind = Kind::runningAppsAnchor;
    return item;
}

DockItem DockItem::handoffAnchor() {
    DockItem item;
    item.kind = Kind::handoffAnchor;
    return item;
}

DockItem DockItem::zoneBoundary(DockZoneEdge edge) {
    DockItem item;
    item.kind = Kind::zoneBoundary;
    item.edge = edge;
    return item;
}

// The prefix keeps kinds apart that share a key: a folder and a file at /a/b give "folder:/a/b"
// and "file:/a/b". Anchors have a fixed text, and boundaries differ only by edge.
QString DockItem::id() const {
    switch (kind) {
    case Kind::app:
        if (!bundleIdentifier.isEmpty()) return QStringLiteral("app:") + bundleIdentifier;
        // Without a bundle identifier the entry path comes before the name, so two such apps with
        // the same name but different entries get different ids. appKey ignores the path, and for
        // them gives the same key.
        if (applicationPath) return QStringLiteral("app:") + *applicationPath;
        return QStringLiteral("app:") + name;
    case Kind::folder:
        return QStringLiteral("folder:") + path;
    case Kind::file:
        return QStringLiteral("file:") + path;
    case Kind::url:
        return QStringLiteral("url:") + urlString;
    case Kind::appGroup:
        return QStringLiteral("appGroup:") + itemId;
    case Kind::separator:
        return QStringLiteral("separator:") + itemId;
    case Kind::spacer:
        return QStringLiteral("spacer:") + itemId;
    case Kind::widgetStackReference:
        return QStringLiteral("widgetStack:") + itemId;
    case Kind::runningAppsAnchor:
        return QStringLiteral("runningAppsAnchor");
    case Kind::handoffAnchor:
        return QStringLiteral("handoffAnchor");
    case Kind::zoneBoundary:
        return QStringLiteral("zoneBoundary:") + OptionEnumeration<DockZoneEdge>::rawValue(edge);
    }
    // Reached only if kind holds a value outside the enum. With no default label above, compilers
    // can warn about a kind that lacks a case.
    return {};
}

std::optional<QString> DockItem::appKey() const {
    if (kind != Kind::app) return std::nullopt;
    if (!bundleIdentifier.isEmpty()) return bundleIdentifier;
    // The result may be an empty string when the name is blank, but for an app it is always set;
    // nestedAppKeys depends on that.
    return trimmingWhitespaceAndFormatScalars(name);
}

// Unlike appKey, this does not fall back to the name.
std::optional<QString> DockItem::appBundleIdentifier() const {
    if (kind != Kind::app || bundleIdentifier.isEmpty()) return std::nullopt;
    return bundleIdentifier;
}

QString DockItem::displayName() const {
    switch (kind) {
    case Kind::app:
    case Kind::folder:
    case Kind::file:
    case Kind::url:
    case Kind::appGroup:
        return name;
    case Kind::widgetStackReference:
        return tr("Widget Stack");
    default:
        return {};
    }
}

QString DockItem::typeName() const {
    switch (kind) {
    case Kind::app:
        return tr("App");
    case Kind::folder:
        return tr("Folder");
    case Kind::file:
        return tr("File");
    case Kind::url:
        return tr("URL");
    case Kind::appGroup:
        return tr("App Group");
    case Kind::separator:
        return tr("Separator");
    case Kind::spacer:
        return tr("Spacer");
    case Kind::widgetStackReference:
        return tr("Widget Stack");
    case Kind::runningAppsAnchor:
        return tr("Running Apps");
    case Kind::handoffAnchor:
        return tr("Handoff");
    case Kind::zoneBoundary:
        return edge == DockZoneEdge::leading ? tr("Leading Edge") : tr("Trailing Edge");
    }
    return {};
}

DockItem DockItem::withCustomIconPath(std::optional<QString> iconPath) const {
    DockItem copy = *this;
    // Passing no value clears the icon, which differs from passing an empty path.
    if (carriesCustomIcon(kind)) copy.customIconPath = std::move(iconPath);
    return copy;
}

// Walks groups depth first, so a group of A, a group of B and C, then D gives A, B, C, D.
// Duplicates are kept.
std::vector<DockItem> DockItem::appItems() const {
    if (kind == Kind::app) return {*this};
    std::vector<DockItem> apps;
    if (kind == Kind::appGroup)
        for (const DockItem& member : items) {
            // The inner list is a temporary of copies, so its elements can be moved out without
            // touching the members.
            std::vector<DockItem> inner = member.appItems();
            apps.insert(apps.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
        }
    return apps;
}

// Follows the same walk as appItems without copying items, so the keys line up one to one with
// that list. The dereference relies on appKey being set for an app.
QStringList DockItem::nestedAppKeys() const {
    if (kind == Kind::app) return {*appKey()};
    QStringList keys;
    if (kind == Kind::appGroup)
        for (const DockItem& member : items)
            keys += member.nestedAppKeys();
    return keys;
}

// An app with identifier x and name X becomes {"app":{"bundleIdentifier":"x","name":"X"}}. The
// case keys must match the table in fromJson, or stored items can no longer be read.
QJsonObject DockItem::toJson() const {
    QJsonObject payload;
    QString caseKey;
    switch (kind) {
    case Kind::app:
        caseKey = QStringLiteral("app");
        payload.insert(QLatin1String("bundleIdentifier"), bundleIdentifier);
        payload.insert(QLatin1String("name"), name);
        insertOptional(payload, "customIconPath", customIconPath);
        insertOptional(payload, "applicationPath", applicationPath);
        break;
    case Kind::folder:
    case Kind::file:
        caseKey = kind == Kind::folder ? QStringLiteral("folder") : QStringLiteral("file");
        payload.insert(QLatin1String("path"), path);
        payload.insert(QLatin1String("name"), name);
        insertOptional(payload, "customIconPath", customIconPath);
        break;
    case Kind::url:
        caseKey = QStringLiteral("url");
        payload.insert(QLatin1String("urlString"), urlString);
        payload.insert(QLatin1String("name"), name);
        insertOptional(payload, "iconName", iconName);
        insertOptional(payload, "customIconPath", customIconPath);
        break;
    case Kind::appGroup: {
        caseKey = QStringLiteral("appGroup");
        payload.insert(QLatin1String("id"), itemId);
        payload.insert(QLatin1String("name"), name);
        QJsonArray members;
        for (const DockItem& member : items)
            members.append(member.toJson());
        payload.insert(QLatin1String("items"), members);
        insertOptional(payload, "customIconPath", customIconPath);
        break;
    }
    case Kind::separator:
    case Kind::spacer:
    case Kind::widgetStackReference:
        // The stored key is "widgetStack", not the enumerator's name; id() uses the same word as
        // its prefix.
        caseKey = kind == Kind::separator ? QStringLiteral("separator")
                  : kind == Kind::spacer  ? QStringLiteral("spacer")
                                          : QStringLiteral("widgetStack");
        payload.insert(QLatin1String("id"), itemId);
        break;
    case Kind::runningAppsAnchor:
        // Anchors and boundaries store a plain value instead of a payload object, so they return
        // before the common wrapping below.
        return QJsonObject{{QStringLiteral("runningApps"), true}};
    case Kind::handoffAnchor:
        return QJsonObject{{QStringLiteral("handoff"), true}};
    case Kind::zoneBoundary:
        return QJsonObject{{QStringLiteral("zoneBoundary"), OptionEnumeration<DockZoneEdge>::rawValue(edge)}};
    }
    return QJsonObject{{caseKey, payload}};
}

std::optional<DockItem> DockItem::fromJson(const QJsonObject& object, QString* error) {
    // The index found here is cast straight to Kind, so this table must keep the enum's order:
    // "url" at index 3 is Kind::url. Reordering one alone would read items as the wrong kind.
    static const char* const caseKeys[] = {"app",         "folder",    "file",        "url",
                                           "appGroup",    "separator", "spacer",      "widgetStack",
                                           "runningApps", "handoff",   "zoneBoundary"};
    int found = -1;
    for (int i = 0; i < int(std::size(caseKeys)); ++i) {
        if (object.contains(QLatin1String(caseKeys[i]))) {
            found = i;
            // The earliest table entry wins, not the first key in the text: an object with both
            // "url" and "folder" is read as a folder.
            break;
        }
    }
    if (found < 0) {
        if (error) *error = QStringLiteral("Unknown dock item case");
        return std::nullopt;
    }
    const Kind foundKind = Kind(found);
    const QString caseKey = QLatin1String(caseKeys[found]);
    const QJsonValue value = object.value(caseKey);

    // For the two anchors the presence of the key is enough; its value is not looked at.
    if (foundKind == Kind::runningAppsAnchor) return runningAppsAnchor();
    if (foundKind == Kind::handoffAnchor) return handoffAnchor();
    if (foundKind == Kind::zoneBoundary) {
        if (!value.isString()) {
            if (error) *error = QStringLiteral("Type mismatch: zoneBoundary is not a string");
            return std::nullopt;
        }
        const auto edge = OptionEnumeration<DockZoneEdge>::fromRawValue(value.toString());
        if (!edge) {
            if (error)
                *error =
                    QStringLiteral("Cannot initialize DockZoneEdge from invalid String value %1").arg(value.toString());
            return std::nullopt;
        }
        return zoneBoundary(*edge);
    }
    if (!value.isObject()) {
        if (error) *error = QStringLiteral("Type mismatch: %1 is not an object").arg(caseKey);
        return std::nullopt;
    }
    const QJsonObject payload = value.toObject();
    PayloadReader read(payload, caseKey, error);
    DockItem item;
    switch (foundKind) {
    case Kind::app: {
        // The fields are read into locals one by one because C++ leaves the evaluation order of
        // function arguments open. This fixes which failure comes first and so which message is
        // reported.
        QString bundle = read.required("bundleIdentifier");
        QString appName = read.required("name");
        auto icon = read.optional("customIconPath");
        auto entry = read.optional("applicationPath");
        item = app(std::move(bundle), std::move(appName), std::move(icon), std::move(entry));
        break;
    }
    case Kind::folder:
    case Kind::file: {
        QString itemPath = read.required("path");
        QString itemName = read.required("name");
        auto icon = read.optional("customIconPath");
        item = folder(std::move(itemPath), std::move(itemName), std::move(icon));
        // folder() has set Kind::folder, so a file needs its own kind put back.
        item.kind = foundKind;
        break;
    }
    case Kind::url: {
        QString link = read.required("urlString");
        QString itemName = read.required("name");
        auto symbol = read.optional("iconName");
        auto icon = read.optional("customIconPath");
        item = url(std::move(link), std::move(itemName), std::move(symbol), std::move(icon));
        break;
    }
    case Kind::appGroup: {
        QString groupId = read.required("id");
        QString groupName = read.required("name");
        std::vector<DockItem> members;
        const QJsonValue list = payload.value(QLatin1String("items"));
        if (list.isUndefined()) {
            read.fail(QStringLiteral("Key not found: appGroup.items"));
        } else if (!list.isArray()) {
            read.fail(QStringLiteral("Type mismatch: appGroup.items is not an array"));
        } else {
            // One unreadable member fails the whole group.
            const QJsonArray array = list.toArray();
            // Stops at the first failure, and reads no members if the id or name has already
            // failed.
            for (qsizetype i = 0; i < array.size() && read.ok(); ++i) {
                QString memberError;
                std::optional<DockItem> member =
                    array.at(i).isObject() ? fromJson(array.at(i).toObject(), &memberError) : std::nullopt;
                if (!array.at(i).isObject()) memberError = QStringLiteral("Type mismatch: not an object");
                if (member)
                    members.push_back(std::move(*member));
                else
                    read.fail(QStringLiteral("appGroup.items[%1]: %2").arg(i).arg(memberError));
            }
        }
        auto icon = read.optional("customIconPath");
        item = appGroup(std::move(groupId), std::move(groupName), std::move(members), std::move(icon));
        break;
    }
    case Kind::separator:
    case Kind::spacer: {
        // A missing id gets a fresh one; it is kept once the list is next stored.
        auto existing = read.optional("id");
        // A null id also gets a fresh one, while an empty string is kept as it stands.
        item = separator(existing ? *existing : newItemId());
        item.kind = foundKind;
        break;
    }
    case Kind::widgetStackReference:
        item = widgetStackReference(read.required("id"));
        break;
    default:
        break;
    }
    // Failed reads have left empty strings in the item, so it is dropped here as a whole.
    if (!read.ok()) return std::nullopt;
    return item;
}

// Whether an optional is set is hashed beside its value, since unset and empty compare unequal but
// would otherwise add the same text.
size_t qHash(const DockItem& item, size_t seed) {
    seed = qHashMulti(seed, int(item.kind), item.bundleIdentifier, item.name, item.customIconPath.has_value(),
                      item.customIconPath.value_or(QString()), item.applicationPath.has_value(),
                      item.applicationPath.value_or(QString()), item.path, item.urlString, item.iconName.has_value(),
                      item.iconName.value_or(QString()), item.itemId, int(item.edge));
    for (const DockItem& member : item.items)
        seed = qHash(member, seed);
    return seed;
}

} // namespace quayline
