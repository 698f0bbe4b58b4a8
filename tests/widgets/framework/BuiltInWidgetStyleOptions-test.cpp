/*
 * Tests the style section of a widget's settings: a picker offering Standard and the type's
 * variants, with the chosen variant's own options below it. The view works on a WidgetInstance
 * through a binding, so the tests drive the picker or a control and then look at the instance's
 * options map. Choosing a style writes the "variant" option, and choosing Standard removes it; the
 * other options the tests store stay in place.
 */
#include "widgets/framework/BuiltInWidgetStyleOptions.h"

#include "TestWidgetModule.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// A test module whose display name differs from its id, so that the picker's texts can be told
// apart from the ids it stores.
class NamedVariant : public TestWidgetModule {
public:
    NamedVariant(QString id, QString name, std::vector<WidgetOptionDescriptor> descriptors)
        : TestWidgetModule(std::move(id), std::move(descriptors))
        , m_name(std::move(name)) {}
    QString name() const override { return m_name; }

private:
    QString m_name;
};

// Holds the registry and the one instance that the views edit. Each test builds its view as a
// local, so the view is gone before the members its binding refers to.
class BuiltInWidgetStyleOptionsTest : public testing::Test {
protected:
    // Pixel is registered before flip, the reverse of the order in which the picker must show
    // them.
    BuiltInWidgetStyleOptionsTest() {
        registry.registerModule(timer);
        registry.registerVariants(QStringLiteral("clock"), {&pixel, &flip});
    }

    // Reads and writes the fixture's instance member directly, so a change made in the view shows
    // up there at once. Both lambdas capture this and must not outlive the fixture.
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }

    NamedVariant pixel{
        QStringLiteral("pixelClock"),
        QStringLiteral("Pixel"),
        {{QStringLiteral("glow"), QStringLiteral("Glow"), WidgetOptionDescriptor::Toggle{true}, {}, {}}}};
    NamedVariant flip{QStringLiteral("flipClock"), QStringLiteral("Flip"), {}};
    TestWidgetModule timer{QStringLiteral("timer")};
    BuiltInWidgetRegistry registry;
    // Starts as a clock without a stored variant, which the picker shows as Standard.
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("clock"));
};

TEST_F(BuiltInWidgetStyleOptionsTest, a_type_without_variants_draws_nothing) {
    // Replaced before the view is built, so that the bound instance and the type id given to the
    // view agree.
    instance = WidgetInstance::make(QStringLiteral("timer"));
    BuiltInWidgetStyleOptions view(QStringLiteral("timer"), binding(), registry);
    EXPECT_EQ(view.picker(), nullptr);
    EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
}

// Standard has no id of its own: the picker represents it by a null string, and no options view is
// created for it.
TEST_F(BuiltInWidgetStyleOptionsTest, offers_standard_then_the_variants_and_starts_on_standard) {
    BuiltInWidgetStyleOptions view(QStringLiteral("clock"), binding(), registry);
    ASSERT_NE(view.picker(), nullptr);
    // The variants come in the registry's fixed order, not the order they were registered in.
    EXPECT_EQ(view.picker()->optionTexts(),
              (QStringList{QStringLiteral("Standard"), QStringLiteral("Flip"), QStringLiteral("Pixel")}));
    EXPECT_EQ(view.picker()->selection().toString(), QString());
    EXPECT_EQ(view.variantOptions(), nullptr);
}

TEST_F(BuiltInWidgetStyleOptionsTest, choosing_a_variant_stores_it_and_shows_its_options_and_standard_removes_it) {
    // An option unrelated to style, checked at the end to show that switching styles leaves other
    // keys alone.
    instance.options[QStringLiteral("tint")] = WidgetOptionValue::fromString(QStringLiteral("red"));
    BuiltInWidgetStyleOptions view(QStringLiteral("clock"), binding(), registry);
    view.show();

    view.picker()->choose(QStringLiteral("pixelClock"));
    EXPECT_EQ(instance.options.at(QStringLiteral("variant")),
              WidgetOptionValue::fromString(QStringLiteral("pixelClock")));
    ASSERT_NE(view.variantOptions(), nullptr);
    // Compares addresses, so the options view has to refer to the registered module itself.
    EXPECT_EQ(&view.variantOptions()->module(), &pixel);
    EXPECT_NE(view.variantOptions()->control(QStringLiteral("glow")), nullptr);
    EXPECT_EQ(view.variantOptions()->emptyState(), nullptr);

    // A variant without options adds no note either.
    view.picker()->choose(QStringLiteral("flipClock"));
    ASSERT_NE(view.variantOptions(), nullptr);
    EXPECT_EQ(view.variantOptions()->emptyState(), nullptr);

    // Removes the key instead of storing an empty value, and takes the options view away with it.
    view.picker()->choose(QString());
    EXPECT_FALSE(instance.options.count(QStringLiteral("variant")));
    EXPECT_EQ(view.variantOptions(), nullptr);
    EXPECT_EQ(instance.options.at(QStringLiteral("tint")), WidgetOptionValue::fromString(QStringLiteral("red")));
}

// Opens with a stored variant, so the picker and the options view must pick it up without any
// click.
TEST_F(BuiltInWidgetStyleOptionsTest, a_variant_option_edit_is_written_and_kept_after_switching_back) {
    instance.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(QStringLiteral("pixelClock"));
    BuiltInWidgetStyleOptions view(QStringLiteral("clock"), binding(), registry);
    ASSERT_NE(view.variantOptions(), nullptr);
    EXPECT_EQ(view.picker()->selection().toString(), QStringLiteral("pixelClock"));
    // The cast is unchecked and relies on "glow" being declared as a Toggle. Its default is true
    // and nothing is stored yet, so one click writes false.
    static_cast<tunewell::SettingsToggle*>(view.variantOptions()->control(QStringLiteral("glow")))->click();
    EXPECT_EQ(instance.options.at(QStringLiteral("glow")), WidgetOptionValue::fromBool(false));
    view.picker()->choose(QString());
    // The edit stays in the instance under Standard, so choosing Pixel again would find it.
    EXPECT_EQ(instance.options.at(QStringLiteral("glow")), WidgetOptionValue::fromBool(false));
}

// An id that no registered variant has is treated as Standard for display, but opening the view
// must not write that back. The stored "gone" survives until the user picks a style.
TEST_F(BuiltInWidgetStyleOptionsTest, a_stored_variant_of_no_known_style_reads_standard_and_stays_stored) {
    instance.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(QStringLiteral("gone"));
    BuiltInWidgetStyleOptions view(QStringLiteral("clock"), binding(), registry);
    EXPECT_EQ(view.picker()->selection().toString(), QString());
    EXPECT_EQ(view.variantOptions(), nullptr);
    EXPECT_EQ(instance.options.at(QStringLiteral("variant")), WidgetOptionValue::fromString(QStringLiteral("gone")));
}

} // namespace
} // namespace quayline
