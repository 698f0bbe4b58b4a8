#include "widgets/framework/WidgetMarketplace.h"

#include "core/DebugLogger.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"

#include <QDir>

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

// No manifest can be fetched yet; nothing is written.
void WidgetMarketplace::checkInstalledForUpdates(std::function<void(bool succeeded)> done) {
    if (done) done(false);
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
    if (!m_storedMaxSlotSpans) m_storedMaxSlotSpans = SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans());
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
