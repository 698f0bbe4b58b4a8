#include "widgets/framework/WidgetStackMountLifecycle.h"

#include "widgets/framework/BuiltInWidgetStackPresence.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quayline {
namespace {

// Records the hooks in the order they were called.
class RecordingPresence : public BuiltInWidgetStackPresence {
public:
    void stackPresenceBegan(const QString& id, const QJsonObject& options) override {
        calls << QStringLiteral("began %1 %2").arg(id, options.value(QLatin1String("mode")).toString());
    }
    void stackPresenceEnded(const QString& id) override { calls << QStringLiteral("ended %1").arg(id); }
    QStringList calls;
};

WidgetInstance instance(const QString& id, const QString& typeId, const QString& mode = {}) {
    WidgetInstance made;
    made.id = id;
    made.typeId = typeId;
    if (!mode.isEmpty()) made.options.insert(QStringLiteral("mode"), mode);
    return made;
}

class WidgetStackMountLifecycleTest : public ::testing::Test {
protected:
    WidgetStackMountLifecycleTest() {
        registry.registerModule(clipboard);
        registry.registerModule(plain);
        registry.registerVariants(QStringLiteral("clock"), {&analog});
    }

    RecordingPresence presence;
    BuiltInWidgetModule clipboard{QStringLiteral("clipboard"), &presence};
    BuiltInWidgetModule plain{QStringLiteral("weather"), nullptr};
    BuiltInWidgetModule analog{QStringLiteral("clock.analog"), &presence};
    BuiltInWidgetRegistry registry;
};

TEST_F(WidgetStackMountLifecycleTest, announces_changes_began_before_ended_and_withdraws_everything_in_the_end) {
    {
        WidgetStackMountLifecycle lifecycle(registry);
        lifecycle.shown({instance("a", "clipboard", "text"), instance("w", "weather")});
        EXPECT_EQ(presence.calls, QStringList({"began a text"}));

        lifecycle.changed({instance("a", "clipboard", "text"), instance("w", "weather")});
        EXPECT_EQ(presence.calls.size(), 1) << "an unchanged list calls nothing";

        presence.calls.clear();
        lifecycle.changed({instance("a", "clipboard", "images"), instance("b", "clipboard")});
        EXPECT_EQ(presence.calls, QStringList({"began a images", "ended a", "began b "}));

        presence.calls.clear();
        lifecycle.changed({instance("b", "clipboard")});
        EXPECT_EQ(presence.calls, QStringList({"ended a"}));

        presence.calls.clear();
        lifecycle.gone();
        EXPECT_EQ(presence.calls, QStringList({"ended b"}));
        EXPECT_TRUE(lifecycle.heldIds().empty());

        presence.calls.clear();
        lifecycle.shown({instance("b", "clipboard")});
        EXPECT_EQ(presence.calls, QStringList({"began b "}));
        presence.calls.clear();
    }
    EXPECT_EQ(presence.calls, QStringList({"ended b"})) << "destroying the tile withdraws what it held";
}

TEST_F(WidgetStackMountLifecycleTest, a_variant_is_chosen_by_its_option_and_an_unknown_one_is_skipped) {
    WidgetStackMountLifecycle lifecycle(registry);
    WidgetInstance chosen = instance("c", "clock");
    chosen.options.insert(QStringLiteral("variant"), QStringLiteral("clock.analog"));
    WidgetInstance unknown = instance("d", "clock");
    unknown.options.insert(QStringLiteral("variant"), QStringLiteral("clock.binary"));
    lifecycle.shown({chosen, unknown, instance("e", "nothing")});
    EXPECT_EQ(presence.calls, QStringList({"began c "}));
}

TEST_F(WidgetStackMountLifecycleTest, the_shared_registry_knows_no_module_so_nothing_is_called) {
    WidgetStackMountLifecycle lifecycle;
    lifecycle.shown({instance("a", "clipboard")});
    lifecycle.gone();
    EXPECT_TRUE(presence.calls.isEmpty());
}

} // namespace
} // namespace quayline
