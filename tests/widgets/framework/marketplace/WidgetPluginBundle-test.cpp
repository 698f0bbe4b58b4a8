// Real widget plug-ins loaded by the marketplace from a private data home: the SDK's example at launch, its face
// painted through the provider table, unloading and loading again, and the bookkeeping of each pass.

#include "MarketplaceBundles.h"

#include "settings/store/SettingsStore.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace quayline {
namespace {

using test::exampleId;

class WidgetPluginBundleTest : public test::MarketplaceFixture {};

QColor paintedCorner(sdk::QuaylineWidgetProvider& provider) {
    QImage face(64, 64, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    provider.paintDockView(painter, false, 64, 64);
    painter.end();
    return face.pixelColor(32, 6);
}

TEST_F(WidgetPluginBundleTest, the_example_is_loaded_at_launch_registered_and_paints_through_the_provider_table) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    SettingsStore::write(
        SettingsKeys::installedMarketplaceWidgetHashes(),
        {{exampleId, QStringLiteral("h1")}, {QStringLiteral("com.example.gone"), QStringLiteral("h2")}});
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), {{QStringLiteral("com.example.gone"), 3}});

    marketplace.loadAll();

    sdk::QuaylineWidgetProvider* provider = marketplace.provider(exampleId);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->name(), "Hello Widget");
    EXPECT_EQ(paintedCorner(*provider), QColor(0x1e, 0x90, 0xff));
    ASSERT_EQ(marketplace.widgetDefinitions().size(), 1u);
    EXPECT_EQ(marketplace.widgetDefinitions()[0].id, exampleId);
    EXPECT_EQ(marketplace.maxSlotSpan(exampleId), 1) << "the bundle's own span";
    EXPECT_EQ(generation(), 1);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes()),
              SettingsKeys::MarketplaceWidgetHashes({{exampleId, QStringLiteral("h1")}}))
        << "the bookkeeping keeps only what loaded";
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()).empty());
    EXPECT_FALSE(QFile::exists(marketplace.crashMarkerPath()));

    const QPointer<QObject> instance = marketplace.loadedBundle(exampleId)->instance();
    marketplace.loadAll();
    EXPECT_EQ(marketplace.loadedBundle(exampleId)->instance(), instance.data()) << "a loaded bundle is kept";
    EXPECT_EQ(generation(), 1) << "nothing changed";
}

TEST_F(WidgetPluginBundleTest, unloading_closes_the_panels_first_deletes_the_provider_and_a_later_pass_loads_it_anew) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    marketplace.loadAll();
    ASSERT_NE(marketplace.loadedBundle(exampleId), nullptr);
    const QPointer<QObject> instance = marketplace.loadedBundle(exampleId)->instance();
    QStringList closed;
    marketplace.setPanelCloser([&](const QString& typeId) {
        EXPECT_TRUE(instance) << "panels close while the provider still exists";
        closed << typeId;
    });

    marketplace.unloadWidget(exampleId);
    EXPECT_EQ(closed, QStringList{exampleId});
    EXPECT_TRUE(instance.isNull());
    EXPECT_EQ(marketplace.provider(exampleId), nullptr);
    EXPECT_TRUE(marketplace.widgetDefinitions().empty());
    EXPECT_EQ(marketplace.maxSlotSpan(exampleId), 3) << "no longer a marketplace widget";
    EXPECT_EQ(generation(), 2);

    marketplace.loadAll();
    sdk::QuaylineWidgetProvider* again = marketplace.provider(exampleId);
    ASSERT_NE(again, nullptr) << "the code stayed mapped and makes a new provider";
    EXPECT_EQ(paintedCorner(*again), QColor(0x1e, 0x90, 0xff));
    EXPECT_EQ(generation(), 3);
}

TEST_F(WidgetPluginBundleTest, a_missing_folder_drops_every_loaded_widget_but_the_try_out_and_clears_the_bookkeeping) {
    const QString copy = install(QStringLiteral("HelloWidget"));
    const QString probe = install(QStringLiteral("ProbeWidget"));
    marketplace.loadAll();
    ASSERT_NE(marketplace.provider(exampleId), nullptr);
    const QString probeId = QStringLiteral("com.vovudidazov.test.probe");
    marketplace.registerTrialProvider(marketplace.loadBundle(probe, probeId), 3);
    ASSERT_TRUE(marketplace.isTrialWidget(probeId));
    EXPECT_EQ(marketplace.maxSlotSpan(probeId), 3);
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), {{exampleId, QStringLiteral("h1")}});
    const int before = generation();

    ASSERT_TRUE(QDir(marketplace.widgetsDirectory()).removeRecursively());
    marketplace.loadAll();
    EXPECT_EQ(marketplace.provider(exampleId), nullptr);
    EXPECT_NE(marketplace.provider(probeId), nullptr) << "a try-out survives";
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes()).empty());
    EXPECT_EQ(generation(), before + 1);

    marketplace.unregisterTrialProvider(exampleId);
    EXPECT_EQ(generation(), before + 1) << "not a try-out: nothing happens";
    marketplace.unregisterTrialProvider(probeId);
    EXPECT_EQ(marketplace.provider(probeId), nullptr);
    EXPECT_EQ(generation(), before + 2);
}

TEST_F(WidgetPluginBundleTest, bundles_of_an_older_sdk_are_deleted_unrun_and_named_in_one_alert_in_listing_order) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    const QString first = install(QStringLiteral("OlderSdkProbe"), QStringLiteral("A.bundle"));
    const QString second = install(QStringLiteral("OlderSdkProbe"), QStringLiteral("B.bundle"));
    ASSERT_TRUE(test::setInfoString(second, QStringLiteral("CFBundleName"), QStringLiteral("Second")));
    const QString olderId = QStringLiteral("com.vovudidazov.test.oldersdk");
    SettingsStore::write(SettingsKeys::marketplaceWidgetIdsWithUpdates(), {olderId, exampleId});
    QStringList alerts;
    marketplace.setAlertPresenter([&](const QString& message, const QString& text) { alerts << message << text; });

    marketplace.loadAll();
    EXPECT_EQ(alerts, QStringList({QStringLiteral("Incompatible Widgets Removed"),
                                   QStringLiteral("The following widgets were built with an older version of the "
                                                  "widget SDK and have been removed: OlderSdkProbe, Second. You can "
                                                  "reinstall them from the marketplace.")}));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(witnesses().isEmpty()) << "none of their code ran";
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates()), std::set<QString>{exampleId})
        << "the removed widget is forgotten";
    EXPECT_NE(marketplace.provider(exampleId), nullptr);
}

TEST_F(WidgetPluginBundleTest, loading_for_the_installer_refuses_another_id_than_the_expected_one) {
    const QString probe = install(QStringLiteral("ProbeWidget"));
    int refusal = 0;
    EXPECT_EQ(marketplace.loadBundle(probe, QStringLiteral("com.vovudidazov.test.other"), &refusal), nullptr);
    EXPECT_EQ(PluginBundleCheck::Verdict(refusal), PluginBundleCheck::Verdict::unexpectedId);
    EXPECT_TRUE(witnesses().isEmpty());

    std::unique_ptr<WidgetPluginBundle> loaded =
        marketplace.loadBundle(probe, QStringLiteral("com.vovudidazov.test.probe"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(witnesses(),
              QStringList({"com.vovudidazov.test.probe.constructed", "com.vovudidazov.test.probe.loaded"}));
    EXPECT_EQ(marketplace.provider(loaded->id()), nullptr) << "loading registers nothing";
    marketplace.registerBundle(std::move(loaded));
    EXPECT_NE(marketplace.provider(QStringLiteral("com.vovudidazov.test.probe")), nullptr);
    EXPECT_EQ(generation(), 1);
}

TEST_F(WidgetPluginBundleTest, the_installed_list_names_loaded_widgets_by_their_provider_and_others_by_their_bundle) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    const QString probe = install(QStringLiteral("ProbeWidget"));
    ASSERT_TRUE(test::setInfoString(probe, QStringLiteral("CFBundleName"), QStringLiteral("apple probe")));
    const QString nameless = install(QStringLiteral("WrongInterfaceProbe"), QStringLiteral("Zed.bundle"));
    ASSERT_TRUE(QFile::remove(nameless + QStringLiteral("/Contents/Info.plist")));
    QFile hidden(probe + QStringLiteral("/Contents/Resources/.cache"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write(QByteArray(4096, 'x'));
    hidden.close();
    QFile stray(marketplace.widgetsDirectory() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), {{exampleId, QStringLiteral("h1")}});
    ASSERT_TRUE(QFile::setPermissions(probe + QStringLiteral("/Contents"), QFile::ReadOwner | QFile::WriteOwner |
                                                                               QFile::ExeOwner | QFile::WriteGroup |
                                                                               QFile::ReadGroup | QFile::ExeGroup));
    marketplace.loadAll(); // the probe is refused: open to its group

    const std::vector<InstalledWidgetInfo> installed = marketplace.installedWidgets();
    ASSERT_EQ(installed.size(), 3u) << "only bundles are listed";
    EXPECT_EQ(installed[0].name, "apple probe") << "case-insensitive order";
    EXPECT_EQ(installed[0].id, "com.vovudidazov.test.probe");
    EXPECT_EQ(installed[0].iconSymbol, "puzzlepiece.extension");
    EXPECT_FALSE(installed[0].isLoaded);
    EXPECT_EQ(installed[0].bundleSize, QFileInfo(probe + QStringLiteral("/Contents/Linux/ProbeWidget")).size() +
                                           QFileInfo(probe + QStringLiteral("/Contents/Info.plist")).size())
        << "hidden files do not count";
    EXPECT_EQ(installed[1].name, "Hello Widget");
    EXPECT_EQ(installed[1].iconSymbol, "hand.wave");
    EXPECT_TRUE(installed[1].isLoaded);
    EXPECT_TRUE(installed[1].isMarketplace);
    EXPECT_EQ(installed[2].id, "Zed") << "without an information list: the folder's name";
    EXPECT_EQ(installed[2].name, "Zed");
    EXPECT_FALSE(installed[2].isMarketplace);
}

} // namespace
} // namespace quayline
