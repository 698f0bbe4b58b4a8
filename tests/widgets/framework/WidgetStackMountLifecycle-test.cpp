/*
 * Checks how a mounted stack of widgets tells the widget modules which instances it holds. Each
 * new list is compared with the previous one, and a module hears of an instance that begins,
 * changes its options or ends; leaving the screen or destroying the lifecycle ends what is still
 * held. The test modules log these calls as text, so the checks cover their order as well as their
 * content.
 */
#include "widgets/framework/WidgetStackMountLifecycle.h"

#include "TestWidgetModule.h"

#include "model/WidgetOptionValue.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quayline {
namespace {

// An empty mode leaves the option out altogether, which is why such an instance is logged with
// nothing after its id, as in "began b ".
WidgetInstance instance(const QString& id, const QString& typeId, const QString& mode = {}) {
    WidgetInstance made;
    made.id = id;
    made.typeId = typeId;
    if (!mode.isEmpty()) made.options.insert_or_assign(QStringLiteral("mode"), WidgetOptionValue::fromString(mode));
    return made;
}

class WidgetStackMountLifecycleTest : public ::testing::Test {
protected:
    WidgetStackMountLifecycleTest() {
        registry.registerModule(clipboard);
        registry.registerModule(plain);
        registry.registerVariants(QStringLiteral("clock"), {&analog});
    }

    // The modules are declared before the registry that refers to them, so they are destroyed
    // after it.
    TestWidgetModule clipboard{QStringLiteral("clipboard")};
    PlainWidgetModule plain{QStringLiteral("weather")};
    TestWidgetModule analog{QStringLiteral("clock.analog")};
    BuiltInWidgetRegistry registry;
};

TEST_F(WidgetStackMountLifecycleTest, announces_changes_began_before_ended_and_withdraws_everything_in_the_end) {
    {
        WidgetStackMountLifecycle lifecycle(registry);
        lifecycle.shown({instance("a", "clipboard", "text"), instance("w", "weather")});
        EXPECT_EQ(clipboard.calls, QStringList({"began a text"}));

        lifecycle.changed({instance("a", "clipboard", "text"), instance("w", "weather")});
        EXPECT_EQ(clipboard.calls.size(), 1) << "an unchanged list calls nothing";

        clipboard.calls.clear();
        // Changed options count as a new beginning and an end for the same id. The beginning comes
        // first, so a module that counts its holders does not drop to zero in between. The added
        // instance follows after that.
        lifecycle.changed({instance("a", "clipboard", "images"), instance("b", "clipboard")});
        EXPECT_EQ(clipboard.calls, QStringList({"began a images", "ended a", "began b "}));

        clipboard.calls.clear();
        lifecycle.changed({instance("b", "clipboard")});
        EXPECT_EQ(clipboard.calls, QStringList({"ended a"}));

        clipboard.calls.clear();
        lifecycle.gone();
        EXPECT_EQ(clipboard.calls, QStringList({"ended b"}));
        EXPECT_TRUE(lifecycle.heldIds().empty());

        clipboard.calls.clear();
        // The lifecycle can be used again after everything was withdrawn, and the instance begins
        // anew.
        lifecycle.shown({instance("b", "clipboard")});
        EXPECT_EQ(clipboard.calls, QStringList({"began b "}));
        // Empties the log just before the scope closes, so that what is found afterwards can come
        // only from the destructor.
        clipboard.calls.clear();
    }
    EXPECT_EQ(clipboard.calls, QStringList({"ended b"})) << "destroying the tile withdraws what it held";
}

TEST_F(WidgetStackMountLifecycleTest, a_variant_is_chosen_by_its_option_and_an_unknown_one_is_skipped) {
    WidgetStackMountLifecycle lifecycle(registry);
    WidgetInstance chosen = instance("c", "clock");
    chosen.options.insert_or_assign(QStringLiteral("variant"), WidgetOptionValue::fromString("clock.analog"));
    WidgetInstance unknown = instance("d", "clock");
    unknown.options.insert_or_assign(QStringLiteral("variant"), WidgetOptionValue::fromString("clock.binary"));
    // Neither the unregistered variant nor the unregistered type stops the list from being
    // handled; the valid instance still begins.
    lifecycle.shown({chosen, unknown, instance("e", "nothing")});
    EXPECT_EQ(analog.calls, QStringList({"began c "}));
}

TEST_F(WidgetStackMountLifecycleTest, the_shared_registry_knows_no_module_so_nothing_is_called) {
    // Built without an argument, the lifecycle uses the shared registry and not the fixture's, so
    // the clipboard module registered above is out of its reach.
    WidgetStackMountLifecycle lifecycle;
    lifecycle.shown({instance("a", "clipboard")});
    lifecycle.gone();
    EXPECT_TRUE(clipboard.calls.isEmpty());
}

} // namespace
} // namespace quayline
