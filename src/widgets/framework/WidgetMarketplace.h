#pragma once

#include "settings/store/WidgetKeys.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// The widget marketplace: installed widget bundles in "VovudidaZov/Widgets" under Application Support.
// One instance, owned by the service container and reached through shared().
class WidgetMarketplace : public QObject {
    Q_OBJECT
public:
    explicit WidgetMarketplace(platform::Platform& platform);
    ~WidgetMarketplace() override;

    static WidgetMarketplace* shared();
    static void setShared(WidgetMarketplace* instance);

    QString widgetsDirectory() const;

    // Loads the installed widget bundles (launch step 7).
    void loadAll();

    // What a loaded widget's provider reports about itself.
    struct LoadedWidget {
        QString widgetId;
        QString name;
        QString iconSymbol;
        Qt::Orientations supportedOrientations = Qt::Horizontal | Qt::Vertical;

        bool operator==(const LoadedWidget&) const = default;
    };
    // The loaded widgets in loading order; the bundle loader adds each one it loads (an equal id replaces).
    const std::vector<LoadedWidget>& loadedWidgets() const { return m_loadedWidgets; }
    const LoadedWidget* loadedWidget(const QString& typeId) const;
    void addLoadedWidget(LoadedWidget widget);

    // The provider table: the object a loaded bundle's principal class made (or a test's own), keyed by its
    // id. The table does not own it; whoever registers it keeps it alive until it unregisters it, and a
    // provider destroyed meanwhile drops out of the table. False, and nothing changes, for an object that is no
    // provider. An equal id replaces. Each change raises the marketplace generation.
    bool registerProvider(QObject* provider);
    void unregisterProvider(const QString& typeId);
    sdk::QuaylineWidgetProvider* provider(const QString& typeId) const;
    // The provider's scroll handling, when it implements it.
    sdk::WidgetScrollHandling* scrollHandling(const QString& typeId) const;

    // One definition per loaded widget, in loading order, made afresh on every call.
    std::vector<WidgetDefinition> widgetDefinitions() const;

    // The span a bundle's information list gives under "maxSlotSpan"; only positive spans are kept.
    void recordBundleMaxSlotSpan(const QString& typeId, int span);
    // The most slots a widget of the type fills: 3 for every type that is no loaded marketplace widget; else
    // its stored span, else its bundle's, else 2.
    int maxSlotSpan(const QString& typeId) const;
    // Whether the type can show on a dock of that orientation; only marketplace widgets are limited.
    bool supportsOrientation(const QString& typeId, bool vertical) const;
    // Writes the stored spans of marketplace widgets and drops the copy kept of them.
    void storeMaxSlotSpans(const SettingsKeys::MarketplaceWidgetSlotSpans& spans);

private:
    platform::Platform& m_platform;
    std::vector<LoadedWidget> m_loadedWidgets;
    std::map<QString, QPointer<QObject>> m_providers;
    std::map<QString, int> m_bundleMaxSlotSpans;
    // The setting, read once and kept until the marketplace changes it.
    mutable std::optional<SettingsKeys::MarketplaceWidgetSlotSpans> m_storedMaxSlotSpans;
};

} // namespace quayline
