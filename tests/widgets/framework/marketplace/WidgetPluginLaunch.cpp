// What the program does with widget bundles at launch, alone: a marketplace on $XDG_DATA_HOME's widgets folder
// loads every bundle, then prints the ids it loaded, one a line, and exits 0.

#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    quayline::test::TemporarySettingsStore settings;
    auto platform = platform::Platform::create(platform::Backend::sim, platform::FileLocations::fromEnvironment());
    quayline::WidgetMarketplace marketplace(*platform);
    marketplace.loadAll();
    for (const auto& widget : marketplace.loadedWidgets())
        std::printf("%s\n", qPrintable(widget.widgetId));
    return 0;
}
