#include "widgets/framework/WidgetMarketplace.h"

#include "core/DebugLogger.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"

#include <QDir>

#include <algorithm>

namespace quayline {
namespace {
WidgetMarketplace* sharedInstance = nullptr;
}

WidgetMarketplace::WidgetMarketplace(platform::Platform& platform)
    : m_platform(platform) {}

WidgetMarketplace::~WidgetMarketplace() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

WidgetMarketplace* WidgetMarketplace::shared() {
    return sharedInstance;
}

void WidgetMarketplace::setShared(WidgetMarketplace* instance) {
    sharedInstance = instance;
}

QString WidgetMarketplace::widgetsDirectory() const {
    return m_platform.fileLocations().productSupportDirectory() + QStringLiteral("/Widgets");
}

void WidgetMarketplace::loadAll() {
    const QString folder = widgetsDirectory();
    DebugLogger::log(QStringLiteral("[Marketplace] loadAll"), folder);
    const QDir directory(folder);
    if (!directory.exists()) {
        DebugLogger::log(QStringLiteral("[Marketplace] loadAll: widgets directory missing or empty"));
        return;
    }
    const QStringList bundles = directory.entryList({QStringLiteral("*.bundle")}, QDir::AllEntries | QDir::Hidden);
    DebugLogger::log(QStringLiteral("[Marketplace] Found %1 bundle(s) on disk").arg(bundles.size()));
    // Widget bundles are loaded once the plug-in interface exists.
}

const WidgetMarketplace::LoadedWidget* WidgetMarketplace::loadedWidget(const QString& typeId) const {
    for (const LoadedWidget& widget : m_loadedWidgets)
        if (widget.widgetId == typeId) return &widget;
    return nullptr;
}

void WidgetMarketplace::addLoadedWidget(LoadedWidget widget) {
    for (LoadedWidget& loaded : m_loadedWidgets)
        if (loaded.widgetId == widget.widgetId) {
            loaded = std::move(widget);
            return;
        }
    m_loadedWidgets.push_back(std::move(widget));
}

namespace {
void raiseGeneration() {
    SettingsStore::write(SettingsKeys::marketplaceWidgetGeneration(),
                         SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration()) + 1);
}
} // namespace

bool WidgetMarketplace::registerProvider(QObject* object) {
    const auto* provider = qobject_cast<sdk::QuaylineWidgetProvider*>(object);
    if (!provider) return false;
    const QString id = provider->id();
    m_providers[id] = object;
    addLoadedWidget({id, provider->name(), provider->iconSymbol(), provider->supportedOrientations()});
    DebugLogger::log(QStringLiteral("[Marketplace] registered"), QStringLiteral("id=") + id);
    raiseGeneration();
    return true;
}

void WidgetMarketplace::unregisterProvider(const QString& typeId) {
    const bool known = m_providers.erase(typeId) > 0;
    const auto loaded = std::find_if(m_loadedWidgets.begin(), m_loadedWidgets.end(),
                                     [&](const LoadedWidget& widget) { return widget.widgetId == typeId; });
    if (loaded != m_loadedWidgets.end())
        m_loadedWidgets.erase(loaded);
    else if (!known)
        return;
    raiseGeneration();
}

sdk::QuaylineWidgetProvider* WidgetMarketplace::provider(const QString& typeId) const {
    const auto found = m_providers.find(typeId);
    return found != m_providers.end() ? qobject_cast<sdk::QuaylineWidgetProvider*>(found->second.data()) : nullptr;
}

sdk::WidgetScrollHandling* WidgetMarketplace::scrollHandling(const QString& typeId) const {
    const auto found = m_providers.find(typeId);
    return found != m_providers.end() ? qobject_cast<sdk::WidgetScrollHandling*>(found->second.data()) : nullptr;
}

std::vector<WidgetDefinition> WidgetMarketplace::widgetDefinitions() const {
    std::vector<WidgetDefinition> definitions;
    definitions.reserve(m_loadedWidgets.size());
    for (const LoadedWidget& widget : m_loadedWidgets)
        definitions.push_back({widget.widgetId, widget.name, widget.iconSymbol, std::nullopt, false, std::nullopt, {}});
    return definitions;
}

void WidgetMarketplace::recordBundleMaxSlotSpan(const QString& typeId, int span) {
    if (span > 0) m_bundleMaxSlotSpans[typeId] = span;
}

int WidgetMarketplace::maxSlotSpan(const QString& typeId) const {
    if (!loadedWidget(typeId)) return 3;
    if (!m_storedMaxSlotSpans)
        m_storedMaxSlotSpans = SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans());
    if (const auto stored = m_storedMaxSlotSpans->find(typeId); stored != m_storedMaxSlotSpans->end())
        return stored->second;
    if (const auto recorded = m_bundleMaxSlotSpans.find(typeId); recorded != m_bundleMaxSlotSpans.end())
        return recorded->second;
    return 2;
}

bool WidgetMarketplace::supportsOrientation(const QString& typeId, bool vertical) const {
    const LoadedWidget* widget = loadedWidget(typeId);
    return !widget || widget->supportedOrientations.testFlag(vertical ? Qt::Vertical : Qt::Horizontal);
}

void WidgetMarketplace::storeMaxSlotSpans(const SettingsKeys::MarketplaceWidgetSlotSpans& spans) {
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), spans);
    m_storedMaxSlotSpans.reset();
}

} // namespace quayline
