/*
 * Turns a Handoff offer into the data of a tile and passes its activation back to the window
 * package. fromItem reads the device label into a name and a symbol and fetches the icon by app
 * name. Icons sit in one cache shared by the whole process, where a running use counter decides
 * which entry goes when it is full. Neither the cache nor the counter is locked, so icon calls
 * belong on one thread.
 */
#include "dock/bar/HandoffActivity.h"

#include "paneforge/dock/DockHandoffTracker.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <chrono>

namespace quayline {
namespace {

// The icon may be null: a failed look-up is remembered like a found one, and the name is not
// searched again while its entry stays.
struct CachedHandoffIcon {
    SharedIconImage icon;
    quint64 lastUse = 0;
};

QHash<QString, CachedHandoffIcon>& iconCache() {
    static QHash<QString, CachedHandoffIcon> cache;
    return cache;
}

// Rises with each cache hit and each insertion, so no two entries share a value and the smallest
// marks the entry unused for longest.
quint64 handoffIconUses = 0;

// Accepts ASCII digits after at most one plus sign: "2" and "+12" pass, while "", "+" and "-2" do
// not.
bool isWholeNumber(const QString& text) {
    qsizetype start = text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (start >= text.size()) return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
    return true;
}

// Lower-cases everything first, so "JOHNS" becomes "Johns". Only white space starts a new word.
QString capitalized(const QString& text) {
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& character : result) {
        if (character.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            character = character.toUpper();
            wordStart = false;
        }
    }
    return result;
}

// Matches the whole component regardless of case: "MACBOOK" gives "MacBook", but "iphone2" is not
// in the table and becomes "Iphone2".
QString deviceWord(const QString& component) {
    static const QHash<QString, QString> names{
        {QStringLiteral("iphone"), QStringLiteral("iPhone")}, {QStringLiteral("ipad"), QStringLiteral("iPad")},
        {QStringLiteral("ipod"), QStringLiteral("iPod")},     {QStringLiteral("macbook"), QStringLiteral("MacBook")},
        {QStringLiteral("mac"), QStringLiteral("Mac")},       {QStringLiteral("watch"), QStringLiteral("Apple Watch")},
    };
    if (const auto found = names.constFind(component.toLower()); found != names.cend()) return *found;
    if (isWholeNumber(component)) return component;
    return capitalized(component);
}

// The first needle found anywhere in the text wins, so the order matters: "macs iphone" gives
// "iphone" because that rule stands before "mac". The needles are lower case, and so must the text
// be.
QString deviceSymbolFor(const QString& lowerCaseText) {
    static const std::pair<const char*, const char*> rules[] = {
        {"ipad", "ipad"},          {"iphone", "iphone"},       {"watch", "applewatch"},
        {"mac", "laptopcomputer"}, {"book", "laptopcomputer"},
    };
    for (const auto& [needle, symbol] : rules)
        if (lowerCaseText.contains(QLatin1String(needle))) return QLatin1String(symbol);
    return HandoffActivity::genericDeviceSymbol();
}

// Names must match exactly, including case. The first match ends the search, whatever image it
// yields; null means that neither list has the name.
SharedIconImage lookUpIcon(const platform::Platform& platform, const QString& appName) {
    // An installed application of that name first, then a running one.
    for (const platform::DesktopEntry& entry : platform.desktopEntries().entries()) {
        if (entry.name != appName) continue;
        const DockItem item = DockItem::app(entry.id, appName, std::nullopt, entry.path);
        return DockItemIconPresentation::makeImage(
            DockItemIconPresentation::forApp(platform, std::nullopt, item, {}, 0, 0));
    }
    for (const platform::RunningApp& app : platform.workspace().runningApplications()) {
        if (app.name != appName) continue;
        return DockItemIconPresentation::makeImage(
            DockItemIconPresentation::forApp(platform, app, std::nullopt, {}, 0, 0));
    }
    return nullptr;
}

} // namespace

HandoffActivity HandoffActivity::fromItem(const platform::Platform& platform, const paneforge::DockHandoffItem& item) {
    HandoffActivity activity;
    activity.id = item.id;
    activity.appName = item.appName;
    std::tie(activity.sourceDeviceName, activity.deviceSymbol) = deviceInfo(item.deviceStatusLabel);
    activity.icon = appIcon(platform, item.appName);
    return activity;
}

// "com.apple.macbook-pro-14" loses its prefix, splits into three parts, drops the 14 and gives
// "MacBook Pro" with "laptopcomputer". A label that is only a number keeps it as the name, and one
// made only of hyphens counts as no label.
std::pair<std::optional<QString>, QString>
HandoffActivity::deviceInfo(const std::optional<QString>& deviceStatusLabel) {
    if (!deviceStatusLabel || deviceStatusLabel->isEmpty()) return {std::nullopt, genericDeviceSymbol()};
    QString label = *deviceStatusLabel;
    label.remove(QStringLiteral("com.apple."));
    QStringList components = label.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (components.isEmpty()) return {std::nullopt, genericDeviceSymbol()};
    // A trailing counter tells devices of one name apart; it is not part of the name.
    if (components.size() > 1 && isWholeNumber(components.last())) components.removeLast();

    const QString symbol = deviceSymbolFor(components.join(QLatin1Char(' ')).toLower());
    QStringList words;
    words.reserve(components.size());
    for (const QString& component : std::as_const(components))
        words.append(deviceWord(component));
    return {words.join(QLatin1Char(' ')), symbol};
}

// A hit renews the entry's place in the order of use, so reading an icon also protects it from
// removal.
SharedIconImage HandoffActivity::appIcon(const platform::Platform& platform, const QString& appName) {
    auto& cache = iconCache();
    if (const auto found = cache.find(appName); found != cache.end()) {
        found->lastUse = ++handoffIconUses;
        return found->icon;
    }
    SharedIconImage icon = lookUpIcon(platform, appName);
    // The names come from another device, one a handoff: the few of a while are kept, not every one ever seen.
    // The one used longest ago makes room, so the apps of the moment keep their icons.
    if (cache.size() >= largestIconCacheCount) {
        // Making room before the insertion keeps the count from passing the limit. The scan covers
        // the whole cache, which stays cheap at 32 entries.
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->lastUse < oldest->lastUse) oldest = it;
        cache.erase(oldest);
    }
    cache.insert(appName, CachedHandoffIcon{icon, ++handoffIconUses});
    return icon;
}

// Both values go in with one arg call, so an app name that itself contains "%2" is left as it is.
QString HandoffActivity::tooltip() const {
    if (!sourceDeviceName) return appName;
    //: Handoff tile tooltip: app name and source device
    return QCoreApplication::translate("HandoffActivity", "%1, from %2").arg(appName, *sourceDeviceName);
}

// The id is captured by value because the task runs after this call has returned. The facade is
// fetched inside the task, so one that is gone by then is simply skipped.
void HandoffActivity::activate(platform::Platform& platform, const QString& id) {
    platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0), [id] {
        if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) facade->activateHandoffItem(id);
    });
}

// The use counter runs on, which is harmless as only the order of its values counts.
void HandoffActivity::clearIconCache() {
    iconCache().clear();
}

// Does not count as a use, and is also true for a name whose look-up found no icon.
bool HandoffActivity::hasCachedIcon(const QString& appName) {
    return iconCache().contains(appName);
}

qsizetype HandoffActivity::cachedIconCount() {
    return iconCache().size();
}

} // namespace quayline
