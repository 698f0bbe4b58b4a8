/*
 * Plays scripted sequences of showing, clearing and waiting against the hover state, then compares
 * the final item, the number of change signals and whether the id was ever empty on the way. The
 * state schedules its delayed clear on the simulated desktop's scheduler, so time passes only when
 * a test advances it and the limits can be checked to the millisecond. The desktop has to outlive
 * the state that uses its scheduler. A separate test destroys the state while a clear is still
 * waiting.
 */
#include "dock/magnification/DockHoverStatusState.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// One step of a hover sequence: show or clear an item, or let virtual time pass.
struct Step {
    enum Kind { show, clearLater, clearNow, wait } kind;
    // A wait ignores id and name, but the table still passes empty strings for them to reach the
    // time in aggregate initialisation.
    const char* id = "";
    const char* name = "";
    // Read by wait steps alone.
    std::chrono::milliseconds time{0};
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::optional<QString> itemID; // at the end
    std::optional<QString> itemName;
    // The first show counts 2, one for the id and one for the name; a rename under the same id
    // adds 1.
    int publishes;  // changes of itemID and itemName together
    // Catches a flicker that the final values would hide, such as passing through no item on the
    // way from one icon to its neighbour.
    bool wentEmpty; // the id was none at some point after the first show
};

class DockHoverStatusSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(DockHoverStatusSequence, publishes_the_hovered_item_and_clears_it_only_after_the_delay) {
    // Declared before the state so that it is destroyed after it.
    platform::sim::SimDesktop desktop;
    DockHoverStatusState state(desktop.platform().scheduler());
    int publishes = 0;
    bool wentEmpty = false;
    QObject::connect(&state, &DockHoverStatusState::itemIDChanged, [&] {
        ++publishes;
        // The slot runs inside the emission, so it sees the id just published. The empty id before
        // the first show does not count, since nothing is emitted for it.
        wentEmpty |= !state.itemID();
    });
    QObject::connect(&state, &DockHoverStatusState::itemNameChanged, [&] { ++publishes; });
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
        case Step::show:
            state.show(QString::fromLatin1(step.id), QString::fromLatin1(step.name));
            break;
        // Both kinds name the item to clear and differ in the flag alone: true clears at once,
        // false after the delay.
        case Step::clearLater:
        case Step::clearNow:
            state.clear(QString::fromLatin1(step.id), step.kind == Step::clearNow);
            break;
        case Step::wait:
            // Virtual time moves on and work that falls due runs here, without a real wait.
            desktop.advance(step.time);
            break;
        }
    }
    EXPECT_EQ(state.itemID(), GetParam().itemID);
    EXPECT_EQ(state.itemName(), GetParam().itemName);
    EXPECT_EQ(publishes, GetParam().publishes);
    EXPECT_EQ(wentEmpty, GetParam().wentEmpty);
}

// The waits of 69 and 71 ms bracket the 70 ms delay: a is still shown after the first and gone
// after the second, where 2 signals for showing and 2 for clearing make 4. Moving from a to b
// within the delay also makes 4, but without an empty moment; clearing in between would make 6. A
// clear naming an item that is no longer shown changes nothing, at once or later. The case names
// become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockHoverStatusSequence,
    ::testing::Values(SequenceCase{"NeighbourWithinTheDelay",
                                   {{Step::show, "a", "Alpha"},
                                    {Step::clearLater, "a"},
                                    {Step::wait, "", "", 40ms},
                                    {Step::show, "b", "Beta"},
                                    {Step::wait, "", "", 1000ms}},
                                   QStringLiteral("b"),
                                   QStringLiteral("Beta"),
                                   4,
                                   false},
                      SequenceCase{"ClearedAfterSeventyMilliseconds",
                                   {{Step::show, "a", "Alpha"}, {Step::clearLater, "a"}, {Step::wait, "", "", 69ms}},
                                   QStringLiteral("a"),
                                   QStringLiteral("Alpha"),
                                   2,
                                   false},
                      SequenceCase{"Gone",
                                   {{Step::show, "a", "Alpha"}, {Step::clearLater, "a"}, {Step::wait, "", "", 71ms}},
                                   std::nullopt,
                                   std::nullopt,
                                   4,
                                   true},
                      SequenceCase{"StaleImmediateClear",
                                   {{Step::show, "b", "Beta"}, {Step::clearNow, "a"}},
                                   QStringLiteral("b"),
                                   QStringLiteral("Beta"),
                                   2,
                                   false},
                      SequenceCase{"StaleDelayedClear",
                                   {{Step::show, "a", "Alpha"},
                                    {Step::clearLater, "a"},
                                    {Step::show, "b", "Beta"},
                                    {Step::clearLater, "a"},
                                    {Step::wait, "", "", 200ms}},
                                   QStringLiteral("b"),
                                   QStringLiteral("Beta"),
                                   4,
                                   false},
                      SequenceCase{"SameItemAgainCancelsTheClearAndPublishesNothing",
                                   {{Step::show, "a", "Alpha"},
                                    {Step::clearLater, "a"},
                                    {Step::show, "a", "Alpha"},
                                    {Step::wait, "", "", 200ms}},
                                   QStringLiteral("a"),
                                   QStringLiteral("Alpha"),
                                   2,
                                   false},
                      SequenceCase{"RenamedItem",
                                   {{Step::show, "a", "Alpha"}, {Step::show, "a", "Alpha 2"}},
                                   QStringLiteral("a"),
                                   QStringLiteral("Alpha 2"),
                                   3,
                                   false},
                      SequenceCase{"ImmediateClear",
                                   {{Step::show, "a", "Alpha"}, {Step::clearLater, "a"}, {Step::clearNow, "a"}},
                                   std::nullopt,
                                   std::nullopt,
                                   4,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockHoverStatusStateTest, a_pending_clear_of_a_state_that_is_gone_does_nothing) {
    platform::sim::SimDesktop desktop;
    // Held by pointer so that it can be destroyed in mid-test while the desktop and its scheduler
    // live on.
    auto state = std::make_unique<DockHoverStatusState>(desktop.platform().scheduler());
    state->show(QStringLiteral("a"), QStringLiteral("Alpha"));
    state->clear(QStringLiteral("a"), false);
    // Proves that a clear is really waiting; otherwise the rest would pass without testing
    // anything.
    EXPECT_TRUE(state->isClearPending());
    state.reset();
    // Goes well past the 70 ms delay, so the moment of the clear comes after the state has been
    // destroyed.
    desktop.advance(200ms); // the sanitizer would catch a late write
}

} // namespace
} // namespace quayline
