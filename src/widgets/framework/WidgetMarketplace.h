#pragma once

#include "settings/store/WidgetKeys.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/marketplace/InstalledWidgetInfo.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"
#include "widgets/framework/marketplace/PluginCrashGuard.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class PluginWatchdog;

// The widget marketplace: installed widget bundles in "VovudidaZov/Widgets" under Application Support.
// One instance, owned by the service container and reached through shared().
class WidgetMarketplace : public QObject {
    Q_OBJECT
public:
    explicit WidgetMarketplace(platform::Platform& platform);
    ~WidgetMarketplace() override;

    static WidgetMarketplace* shared();
    static void setShared(WidgetMarketplace* instance);

    // The desktop the marketplace's pages reveal and open files on.
    platform::Platform& platform() const { return m_platform; }

    QString widgetsDirectory() const;

    // Loads the installed widget bundles (launch step 7): each one that passes every check, after a bundle that
    // took an earlier run down while it was untried has been set aside (and named in an alert). A folder whose id
    // another folder's bundle already has is refused before any of its code runs. Built against an older SDK:
    // deleted, and named in one alert. Then the bookkeeping is pruned to what loaded.
    void loadAll();

    // The provider members this build's SDK declares: what a bundle's "sdkRequirementCount" may not fall below.
    static int sdkRequirementCount();
    // Checks the bundle at the path (its files, its identifier, which must be `expectedId` when given and no
    // built-in widget's, and its metadata) and loads it: a provider whose id is its identifier, or none, with the
    // check's reason in `refusal` (PluginBundleCheck::Verdict; accepted when the code failed). Registers nothing.
    std::unique_ptr<WidgetPluginBundle> loadBundle(const QString& bundlePath,
                                                   const std::optional<QString>& expectedId = std::nullopt,
                                                   int* refusal = nullptr);
    // Registers a loaded bundle's provider, replacing (and unloading) any of the same id, and records its span.
    void registerBundle(std::unique_ptr<WidgetPluginBundle> bundle);
    // Closes the widget's panels, drops its faces and provider and unloads its bundle (the code stays mapped).
    void unloadWidget(const QString& typeId);
    // Forgets an installed widget's bookkeeping and removes its instances from every stack; never for an id of a
    // built-in widget.
    void forgetWidget(const QString& typeId);
    // The try-out's provider: never dropped by loadAll, never kept in the bookkeeping.
    void registerTrialProvider(std::unique_ptr<WidgetPluginBundle> bundle, std::optional<int> maxSlotSpan);
    void unregisterTrialProvider(const QString& typeId);
    bool isTrialWidget(const QString& typeId) const { return m_trialWidgetIds.count(typeId) > 0; }
    const WidgetPluginBundle* loadedBundle(const QString& typeId) const;

    // The bundles in the widgets folder, loaded or not, sorted by name (case-insensitive, equal names in listing
    // order); empty when the folder cannot be listed.
    std::vector<InstalledWidgetInfo> installedWidgets() const;

    // What the layers above hand in: the alert of removed widgets (message, informative text; modal), and the
    // closing of every panel of a widget type, pinned copies too, before its code goes.
    using AlertPresenter = std::function<void(const QString& message, const QString& informativeText)>;
    void setAlertPresenter(AlertPresenter presenter) { m_alertPresenter = std::move(presenter); }
    using PanelCloser = std::function<void(const QString& typeId)>;
    void setPanelCloser(PanelCloser closer) { m_panelCloser = std::move(closer); }
    // Where a marker names the bundle whose code is being started.
    QString crashMarkerPath() const;

    // Until a loaded bundle has been named and painted once, each call into its code is made under the crash marker
    // and the watchdog: a crash, a hang or a runaway allocation there sets the bundle aside at the next start.
    // Nothing is armed for a proven bundle or for a provider without one.
    class BundleCall {
    public:
        BundleCall(const WidgetMarketplace* marketplace, const QString& typeId);
        ~BundleCall();
        BundleCall(const BundleCall&) = delete;
        BundleCall& operator=(const BundleCall&) = delete;
        // False when the marker could not be written: the code must not be called.
        explicit operator bool() const { return m_allowed; }

    private:
        const WidgetMarketplace* m_marketplace = nullptr;
        bool m_entered = false;
        bool m_allowed = true;
    };
    // A face of the widget has been painted: its code has proven itself for this run.
    void notePainted(const QString& typeId) const;
    // The watchdog of untried bundle code.
    PluginWatchdog& watchdog() const;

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

    // The span a bundle's information list gives under "maxSlotSpan"; only positive spans are kept, another
    // value drops the one recorded.
    void recordBundleMaxSlotSpan(const QString& typeId, int span);
    // The most slots a widget of the type fills: 3 for every type that is no loaded marketplace widget; else
    // its stored span, else its bundle's, else 2.
    int maxSlotSpan(const QString& typeId) const;
    // Whether the type can show on a dock of that orientation; only marketplace widgets are limited.
    bool supportsOrientation(const QString& typeId, bool vertical) const;
    // Writes the stored spans of marketplace widgets and drops the copy kept of them.
    void storeMaxSlotSpans(const SettingsKeys::MarketplaceWidgetSlotSpans& spans);
    // Tells every view that lists or draws marketplace widgets that they changed.
    void raiseGeneration();

private:
    std::set<QString> providerIds() const;
    bool placeProvider(QObject* object, const WidgetPluginBundle::Description* described = nullptr);
    bool enterBundleCode(const QString& bundlePath) const;
    void leaveBundleCode() const;
    const WidgetPluginBundle* untriedBundle(const QString& typeId) const;
    void tellSetAside(const PluginCrashGuard::SetAside& setAside);
    void dropWidget(const QString& typeId);
    void placeBundle(std::unique_ptr<WidgetPluginBundle> bundle);
    void pruneBookkeeping(const std::set<QString>& kept);
    void loadAllMissingFolder(const std::set<QString>& previous);

    platform::Platform& m_platform;
    std::map<QString, std::unique_ptr<WidgetPluginBundle>> m_bundles;
    std::set<QString> m_trialWidgetIds;
    AlertPresenter m_alertPresenter;
    PanelCloser m_panelCloser;
    std::vector<LoadedWidget> m_loadedWidgets;
    std::map<QString, QPointer<QObject>> m_providers;
    std::map<QString, int> m_bundleMaxSlotSpans;
    // Why the last pass did not load a folder, by its path.
    std::map<QString, PluginBundleCheck::Verdict> m_refusals;
    // The bundles whose untried code runs now, innermost last; the marker names the last.
    mutable std::vector<QString> m_bundleCalls;
    std::unique_ptr<PluginWatchdog> m_watchdog;
    // The setting, read once and kept until the marketplace changes it.
    mutable std::optional<SettingsKeys::MarketplaceWidgetSlotSpans> m_storedMaxSlotSpans;
};

} // namespace quayline
