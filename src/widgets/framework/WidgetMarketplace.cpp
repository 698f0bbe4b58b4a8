#include "widgets/framework/WidgetMarketplace.h"

#include "core/DebugLogger.h"
#include "platform/Platform.h"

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

} // namespace quayline
