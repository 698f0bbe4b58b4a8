/*
 * Converts the system Dock's preference values and tiles into text and DockItem values, and writes
 * the few preferences that hide, restore or move that Dock. On the reading side, readDictionary
 * decodes a property list, tilesIn takes one array of tiles from it, and a converter turns each
 * tile into an item or drops it. On the writing side, the commands set preferences through
 * platform.systemDock() and restart the Dock last. hideNativeDock and restoreNativeDock are tied
 * together by one stored setting, nativeDockWasAutohidden, so a restore brings back the choice
 * that the last hide recorded.
 */
#include "app/SystemDockPreferences.h"

#include "core/ProcessUtilities.h"
#include "platform/DesktopEntries.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "platform/PropertyListCoding.h"
#include "platform/RegularFile.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace quayline {

namespace {

using platform::PlistValue;
using Dictionary = PlistValue::Dictionary;

// Shared by both conversions: importNativeDockItems puts this entry first, and
// defaultAppItemFromTile drops a tile whose entry has this id.
const QString finderBundleIdentifier = platform::FileViewer::fileViewerBundleIdentifier();

// A value as the Dock's preferences tool prints it.
QString preferenceText(const PlistValue& value) {
    // The case chosen by type is what lets each branch dereference its accessor's optional without
    // a test, so a new case must keep type and accessor paired.
    switch (value.type()) {
    case PlistValue::Type::Boolean:
        return *value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case PlistValue::Type::Integer:
        return QString::number(*value.toInt());
    case PlistValue::Type::Real: {
        const double number = *value.toDouble();
        // A whole number is printed as an integer: 1000.0 gives "1000", while 0.5 goes on to the
        // general format. The bound keeps the cast in range, since converting a double that qint64
        // cannot hold is undefined.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case PlistValue::Type::String:
        return *value.toString();
    case PlistValue::Type::Date:
        // The offset in the format is literal text, so the time has to be in UTC before it is
        // printed: 14:00 in a zone two hours ahead comes out as 12:00:00 +0000.
        return value.toDate()
            ->toDateTime()
            .toTimeZone(QTimeZone::utc())
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    default:
        return value.debugDescription();
    }
}

std::optional<QString> stringIn(const Dictionary& dictionary, const QString& key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? std::nullopt : found->second.toString();
}

// The result is a borrowed pointer, null when the key is missing. Use it only while the dictionary
// it was looked up in is alive and unchanged.
const Dictionary* dictionaryIn(const Dictionary& dictionary, const QString& key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.dictionary();
}

// A URL string as the Dock keeps it: none when it does not parse.
std::optional<QUrl> parsedUrl(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // Strict mode makes a malformed string invalid where Qt's default mode would repair it, for
    // example a percent sign that is not followed by two hexadecimal digits.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

// "/apps//" becomes "/apps"; the length test keeps the root "/" from shrinking to an empty path.
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A string stored without a scheme, such as "/apps/x/", parses as a URL that is not a local file;
// its path part is used then, giving "/apps/x".
QString filePath(const QUrl& url) {
    return withoutTrailingSlash(url.isLocalFile() ? url.toLocalFile() : url.path());
}

// "file-data" with a "_CFURLString" that parses as a URL.
std::optional<QUrl> fileDataUrl(const Dictionary& tileData) {
    const Dictionary* fileData = dictionaryIn(tileData, QStringLiteral("file-data"));
    if (!fileData) return std::nullopt;
    const auto text = stringIn(*fileData, QStringLiteral("_CFURLString"));
    return text ? parsedUrl(*text) : std::nullopt;
}

// An empty label counts as a missing one, so that the callers' fallback names apply to both.
std::optional<QString> nonEmptyLabel(const Dictionary& tileData) {
    auto label = stringIn(tileData, QStringLiteral("file-label"));
    if (label && label->isEmpty()) return std::nullopt;
    return label;
}

// The identifier and the URL are both required, the name is not: the tile's label wins, then the
// application's own name, and with neither the item is kept with an empty name.
std::optional<DockItem> appItemFromTile(const platform::DesktopEntries& entries, const Dictionary& tile) {
    const Dictionary* tileData = dictionaryIn(tile, QStringLiteral("tile-data"));
    if (!tileData) return std::nullopt;
    const auto bundleIdentifier = stringIn(*tileData, QStringLiteral("bundle-identifier"));
    const auto url = fileDataUrl(*tileData);
    if (!bundleIdentifier || !url) return std::nullopt;
    const QString path = filePath(*url);
    auto name = nonEmptyLabel(*tileData);
    if (!name) name = applicationDisplayName(entries, path);
    return DockItem::app(*bundleIdentifier, name.value_or(QString()), std::nullopt, path);
}

std::optional<DockItem> otherItemFromTile(const Dictionary& tile) {
    const Dictionary* tileData = dictionaryIn(tile, QStringLiteral("tile-data"));
    if (!tileData) return std::nullopt;
    const auto tileType = stringIn(tile, QStringLiteral("tile-type"));
    // Links are sorted out first because they carry no "file-data", which the rest of the function
    // requires. Comparing an absent tile type with a string is simply false, so a tile without a
    // type still counts as a link when it has a "url" entry.
    if (tileType == QStringLiteral("url-tile") || tileData->contains(QStringLiteral("url"))) {
        const Dictionary* link = dictionaryIn(*tileData, QStringLiteral("url"));
        if (!link) return std::nullopt;
        const auto urlString = stringIn(*link, QStringLiteral("_CFURLString"));
        if (!urlString) return std::nullopt;
        // The address is passed on as stored, without going through parsedUrl, and doubles as the
        // name when there is no label.
        return DockItem::url(*urlString, stringIn(*tileData, QStringLiteral("label")).value_or(*urlString));
    }
    const auto url = fileDataUrl(*tileData);
    if (!url) return std::nullopt;
    const QString path = filePath(*url);
    QString name = nonEmptyLabel(*tileData).value_or(QFileInfo(path).fileName());
    const auto fileType = tileData->find(QStringLiteral("file-type"));
    // Either sign is enough: a "directory-tile", or an integer "file-type" of 2 whatever the tile
    // type says. The integer test has to precede the dereference.
    const bool isFolder = tileType == QStringLiteral("directory-tile") ||
                          (fileType != tileData->end() && fileType->second.type() == PlistValue::Type::Integer &&
                           *fileType->second.toInt() == 2);
    return isFolder ? DockItem::folder(path, std::move(name)) : DockItem::file(path, std::move(name));
}

// Unlike appItemFromTile, this takes the identifier from the entry found at the tile's path, so a
// tile whose application has no readable entry here is dropped.
std::optional<DockItem> defaultAppItemFromTile(const platform::DesktopEntries& entries, const Dictionary& tile) {
    const Dictionary* tileData = dictionaryIn(tile, QStringLiteral("tile-data"));
    if (!tileData) return std::nullopt;
    const Dictionary* fileData = dictionaryIn(*tileData, QStringLiteral("file-data"));
    if (!fileData) return std::nullopt;
    const auto text = stringIn(*fileData, QStringLiteral("_CFURLString"));
    if (!text) return std::nullopt;
    QString path;
    const auto type = fileData->find(QStringLiteral("_CFURLStringType"));
    if (type != fileData->end() && type->second.type() == PlistValue::Type::Integer && *type->second.toInt() == 15) {
        const auto url = parsedUrl(*text);
        if (!url) return std::nullopt;
        path = filePath(*url);
    } else {
        path = withoutTrailingSlash(*text);
    }
    const auto entry = entries.read(path);
    if (!entry || entry->id.isEmpty() || entry->id == finderBundleIdentifier) return std::nullopt;
    auto name = applicationDisplayName(entries, path);
    // The last resort is the file name without its final suffix: "org.example.App.desktop" gives
    // "org.example.App".
    return DockItem::app(entry->id, name ? *name : QFileInfo(path).completeBaseName(), std::nullopt, path);
}

// An empty path, a failed read, undecodable bytes and a root that is not a dictionary all give
// none, so callers cannot tell a missing file from a damaged one.
std::optional<Dictionary> readDictionary(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    constexpr qint64 largestPreferences = 16 * 1024 * 1024;
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, largestPreferences);
    if (!bytes) return std::nullopt;
    const auto value = platform::PropertyListCoding::decode(*bytes);
    if (!value || !value->dictionary()) return std::nullopt;
    // Returned as a copy, because the decoded value ends with this call.
    return *value->dictionary();
}

std::vector<Dictionary> tilesIn(const std::optional<Dictionary>& preferences, const QString& key) {
    if (!preferences) return {};
    const auto found = preferences->find(key);
    if (found == preferences->end() || !found->second.array()) return {};
    std::vector<Dictionary> tiles;
    for (const PlistValue& element : *found->second.array()) {
        // One element of another type discards the whole list: two dictionaries followed by a
        // string give no tiles, not two.
        if (!element.dictionary()) return {};
        tiles.push_back(*element.dictionary());
    }
    return tiles;
}

} // namespace

std::optional<QString> readNativeDockPreference(platform::Platform& platform, const QString& key) {
    const auto value = platform.systemDock().preference(key);
    if (!value) return std::nullopt;
    // Trimmed before the empty test, so a value of nothing but white space reads as missing.
    const QString text = preferenceText(*value).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Each step runs whether or not the one before it worked; the Dock is restarted in every case.
void hideNativeDock(platform::Platform& platform) {
    // This has to come before the Dock's "autohide" is overwritten below, or the value recorded
    // would be our own. A missing preference differs from "1" and is recorded as false.
    SettingsStore::write(SettingsKeys::nativeDockWasAutohidden(),
                         readNativeDockPreference(platform, QStringLiteral("autohide")) == QStringLiteral("1"));
    platform::SystemDock& dock = platform.systemDock();
    dock.setPreference(QStringLiteral("autohide"), true);
    // Must stay at or above the threshold in nativeDockAutohideDelayKeepsItHidden: preferenceText
    // turns this value into "1000", which that function accepts as hidden.
    dock.setPreference(QStringLiteral("autohide-delay"), 1000.0);
    dock.setPreference(QStringLiteral("no-bouncing"), true);
    // Last, so that the restarted Dock finds all three values in place.
    dock.restart();
}

void restoreNativeDock(platform::Platform& platform) {
    platform::SystemDock& dock = platform.systemDock();
    // hideNativeDock records only "autohide", so these two are removed rather than set back, which
    // leaves them to the Dock's defaults.
    dock.removePreference(QStringLiteral("autohide-delay"));
    dock.removePreference(QStringLiteral("no-bouncing"));
    dock.setPreference(QStringLiteral("autohide"), SettingsStore::read(SettingsKeys::nativeDockWasAutohidden()));
    dock.restart();
}

void setNativeDockOrientation(platform::Platform& platform, NativeDockPosition position) {
    platform::SystemDock& dock = platform.systemDock();
    // The raw value is written unchanged, so the raw values of NativeDockPosition have to be words
    // the Dock understands.
    dock.setPreference(QStringLiteral("orientation"), OptionEnumeration<NativeDockPosition>::rawValue(position));
    dock.restart();
}

bool nativeDockAutohideDelayKeepsItHidden(const std::optional<QString>& autohideDelay) {
    if (!autohideDelay) return false;
    const QByteArray text = autohideDelay->toUtf8();
    // strtod would skip leading white space by itself, so it is refused here first.
    if (text.isEmpty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    // strtod follows LC_NUMERIC; the application never changes it from "C".
    char* end = nullptr;
    const double value = std::strtod(text.constData(), &end);
    // The number must use up the whole text: for "1000s" parsing stops after four of five
    // characters, and the reading is rejected.
    if (end != text.constData() + text.size()) return false;
    return value >= 1000;
}

std::optional<Dictionary> loadNativeDockPreferences(platform::Platform& platform) {
    return readDictionary(platform.systemDock().userPreferencesFile());
}

std::vector<Dictionary> nativeDockPersistentApps(const std::optional<Dictionary>& preferences) {
    return tilesIn(preferences, QStringLiteral("persistent-apps"));
}

std::vector<Dictionary> nativeDockPersistentOthers(const std::optional<Dictionary>& preferences) {
    return tilesIn(preferences, QStringLiteral("persistent-others"));
}

std::vector<DockItem> importNativeDockItems(platform::Platform& platform) {
    const platform::DesktopEntries& entries = platform.desktopEntries();
    const auto preferences = loadNativeDockPreferences(platform);
    std::vector<DockItem> items;
    // Finder does not come from the user's tiles; it is added only when the desktop has an entry
    // for it.
    if (const auto finder = entries.entry(finderBundleIdentifier))
        items.push_back(DockItem::app(
            finderBundleIdentifier,
            applicationDisplayName(entries, finder->path).value_or(platform::FileViewer::fileViewerDisplayName()),
            std::nullopt, finder->path));
    for (const Dictionary& tile : nativeDockPersistentApps(preferences))
        if (auto item = appItemFromTile(entries, tile)) items.push_back(std::move(*item));
    // Gathered apart from the apps, so that the separator is added only when at least one of these
    // tiles converts.
    std::vector<DockItem> others;
    for (const Dictionary& tile : nativeDockPersistentOthers(preferences))
        if (auto item = otherItemFromTile(tile)) others.push_back(std::move(*item));
    if (!others.empty()) {
        // The identifier is random, so importing the same Dock twice gives separators with
        // different identifiers.
        items.push_back(DockItem::separator(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
        std::move(others.begin(), others.end(), std::back_inserter(items));
    }
    return items;
}

std::vector<DockItem> nativeDockDefaultAppItems(platform::Platform& platform) {
    const platform::DesktopEntries& entries = platform.desktopEntries();
    std::vector<DockItem> items;
    // tilesIn hands back copies of the tiles, so the loop does not depend on the temporary
    // dictionary they were read from.
    for (const Dictionary& tile :
         tilesIn(readDictionary(platform.systemDock().factoryLayoutFile()), QStringLiteral("persistent-apps")))
        if (auto item = defaultAppItemFromTile(entries, tile)) items.push_back(std::move(*item));
    return items;
}

} // namespace quayline
