#pragma once

#include <QObject>
#include <QString>

#include <functional>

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
    // Fetches the manifest and records which installed widgets have updates; `done` gets false on failure.
    void checkInstalledForUpdates(std::function<void(bool succeeded)> done);

private:
    platform::Platform& m_platform;
};

} // namespace quayline
