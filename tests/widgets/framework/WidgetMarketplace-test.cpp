/*
 * Registers widget providers with a marketplace and checks what can then be found by id: the
 * provider, its optional scroll handling, its definition and its supported directions. A
 * generation number kept in the settings goes up with registrations and effective removals, and
 * the tests use it to tell real changes from refused ones. The last test uses no marketplace and
 * calls a provider through its SDK interface.
 */
#include "widgets/framework/WidgetMarketplace.h"

#include "TestWidgetProvider.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

class WidgetMarketplaceTest : public ::testing::Test {
protected:
    // Read from the settings store, which is fresh for each test, so the count starts at 0.
    int generation() const { return SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration()); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    WidgetMarketplace marketplace{desktop.platform()};
};

TEST_F(WidgetMarketplaceTest, a_registered_provider_is_found_by_its_id_with_its_scroll_handling) {
    // Horizontal only, which is why the vertical query below fails for it. The marketplace refers
    // to this object rather than owning it.
    TestWidgetProvider scrolling(QStringLiteral("ticker"), Qt::Horizontal);
    StillWidgetProvider still;
    ASSERT_TRUE(marketplace.registerProvider(&scrolling));
    ASSERT_TRUE(marketplace.registerProvider(&still));
    EXPECT_EQ(generation(), 2) << "every registration is a change of the marketplace widgets";

    EXPECT_EQ(marketplace.provider(QStringLiteral("ticker")), &scrolling);
    EXPECT_EQ(marketplace.scrollHandling(QStringLiteral("ticker")), &scrolling);
    EXPECT_EQ(marketplace.provider(QStringLiteral("still")), &still);
    EXPECT_EQ(marketplace.scrollHandling(QStringLiteral("still")), nullptr) << "scrolling is optional";
    // This id belongs to a built-in tile, and nothing was registered under it.
    EXPECT_EQ(marketplace.provider(QStringLiteral("nowPlaying")), nullptr);

    const std::vector<WidgetDefinition> definitions = marketplace.widgetDefinitions();
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].id, "ticker");
    EXPECT_EQ(definitions[0].name, "Test ticker");
    EXPECT_EQ(definitions[0].iconSymbol, "star");
    EXPECT_FALSE(definitions[0].category);
    EXPECT_FALSE(marketplace.supportsOrientation(QStringLiteral("ticker"), true));
    EXPECT_TRUE(marketplace.supportsOrientation(QStringLiteral("still"), true));
    // Neither a stored nor a bundle span exists, so the default for a loaded widget applies.
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("ticker")), 2);
}

TEST_F(WidgetMarketplaceTest, an_object_that_is_no_provider_is_refused_and_a_gone_provider_leaves_the_table) {
    QObject plain;
    // A QObject without the provider interface and a null pointer are both turned away before
    // anything is recorded, so the generation stays at 0.
    EXPECT_FALSE(marketplace.registerProvider(&plain));
    EXPECT_FALSE(marketplace.registerProvider(nullptr));
    EXPECT_TRUE(marketplace.loadedWidgets().empty());
    EXPECT_EQ(generation(), 0);

    auto provider = std::make_unique<TestWidgetProvider>(QStringLiteral("ticker"));
    ASSERT_TRUE(marketplace.registerProvider(provider.get()));
    // Destroyed while still registered: lookups must then give null and not a dangling pointer.
    provider.reset();
    EXPECT_EQ(marketplace.provider(QStringLiteral("ticker")), nullptr);
    EXPECT_EQ(marketplace.scrollHandling(QStringLiteral("ticker")), nullptr);

    TestWidgetProvider again(QStringLiteral("ticker"));
    ASSERT_TRUE(marketplace.registerProvider(&again));
    EXPECT_EQ(marketplace.provider(QStringLiteral("ticker")), &again);
    EXPECT_EQ(marketplace.loadedWidgets().size(), 1u) << "an equal id replaces";
    marketplace.unregisterProvider(QStringLiteral("ticker"));
    EXPECT_EQ(marketplace.provider(QStringLiteral("ticker")), nullptr);
    EXPECT_TRUE(marketplace.loadedWidgets().empty());
    // First registration 1, second registration 2, removal 3; the provider's destruction in
    // between did not count.
    EXPECT_EQ(generation(), 3);
    marketplace.unregisterProvider(QStringLiteral("ticker"));
    EXPECT_EQ(generation(), 3) << "removing nothing changes nothing";
}

TEST(WidgetProviderInterfaceTest, providers_are_known_by_the_sdk_interface_id_and_paint_and_tap_through_it) {
    // qobject_cast matches interfaces by this string, so a provider built with a different one
    // would not be recognised.
    EXPECT_STREQ(qobject_interface_iid<sdk::QuaylineWidgetProvider*>(), "com.vovudidazov.quayline.WidgetProvider/1");
    // Stops the build when the member count changes, so a change to the interface cannot slip by
    // unnoticed.
    static_assert(sdk::QuaylineWidgetProvider::memberCount == 9);
    TestWidgetProvider widget(QStringLiteral("ticker"));
    // Going through QObject makes the cast below ask the object for the interface at run time,
    // instead of relying on the known class.
    QObject* object = &widget;
    auto* provider = qobject_cast<sdk::QuaylineWidgetProvider*>(object);
    ASSERT_NE(provider, nullptr);

    QImage face(20, 10, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    provider->paintDockView(painter, false, 20, 10);
    painter.end();
    // The bottom right pixel shows that the painting covered the full 20 by 10.
    EXPECT_EQ(face.pixelColor(19, 9), QColor(Qt::magenta));

    const sdk::WidgetTap tap = provider->tap();
    // The tap only describes what to do and the caller runs the action, so the kind is asserted
    // before the action is called.
    ASSERT_EQ(tap.kind, sdk::WidgetTap::Kind::perform);
    tap.action();
    EXPECT_EQ(widget.calls, QStringList({"paint h 20x10", "tapped"}));
    EXPECT_EQ(provider->panelView([] {}), nullptr) << "no panel unless the widget has one";
    EXPECT_TRUE(provider->settings().isEmpty());
}

} // namespace
} // namespace quayline
