#include "dock/bar/DockShelfHook.h"

namespace quayline {

namespace {
DockShelfFactory* s_factory = nullptr;
}

void DockShelfFactory::install(DockShelfFactory* factory) {
    s_factory = factory;
}

DockShelfFactory* DockShelfFactory::installed() {
    return s_factory;
}

} // namespace quayline
