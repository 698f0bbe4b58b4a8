#include "widgets/framework/MarketplaceWidgetTrial.h"

namespace quayline {
namespace {
MarketplaceWidgetTrial* sharedInstance = nullptr;
}

MarketplaceWidgetTrial::MarketplaceWidgetTrial(platform::Platform& platform)
    : m_platform(platform) {}

MarketplaceWidgetTrial::~MarketplaceWidgetTrial() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

MarketplaceWidgetTrial* MarketplaceWidgetTrial::shared() {
    return sharedInstance;
}

void MarketplaceWidgetTrial::setShared(MarketplaceWidgetTrial* instance) {
    sharedInstance = instance;
}

// Try-outs leave nothing behind until they can be started.
void MarketplaceWidgetTrial::removeLeftovers() {}

void MarketplaceWidgetTrial::endCurrent() {
    m_running = false;
}

} // namespace quayline
