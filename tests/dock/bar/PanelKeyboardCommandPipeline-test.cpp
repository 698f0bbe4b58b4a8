/*
 * Feeds single key events to a pipeline wired with recording callbacks and checks which way each
 * one goes: to the preview action on the current target, or to the fallback. The table holds one
 * combination that performs and others that each miss a single condition. A separate test sets no
 * callbacks and expects the event to be reported as not handled.
 */
#include "dock/bar/PanelKeyboardCommandPipeline.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::KeyTapEvent;
using platform::KeyTapEventType;

constexpr quint32 keyQ = 12;
constexpr quint32 keyM = 46;

struct PipelineCase {
    // Also becomes the suffix of the test name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* label;
    bool shortcutsEnabled;
    bool previewsEnabled;
    bool hasTarget;
    KeyTapEventType type;
    quint32 keyCode;
    bool performs;
};

void PrintTo(const PipelineCase& c, std::ostream* os) {
    *os << c.label;
}

class PanelPipeline : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(PanelPipeline, a_bound_key_runs_its_action_on_the_target_and_anything_else_falls_back) {
    const PipelineCase& c = GetParam();
    std::vector<std::pair<PreviewAction, qint64>> performed;
    int fallbacks = 0;
    PanelKeyboardCommandPipeline<qint64> pipeline;
    pipeline.previewKeyboardConfig.shortcutsEnabled = c.shortcutsEnabled;
    pipeline.previewKeyboardConfig.previewsEnabled = c.previewsEnabled;
    // With two bindings, getting minimize for keyM shows that the key code chose the action and
    // not the position in the list.
    pipeline.previewKeyboardConfig.actionBindings = {{0, PreviewAction::quit, keyQ, true},
                                                     {1, PreviewAction::minimize, keyM, true}};
    pipeline.previewActionTarget = [&]() -> std::optional<qint64> {
        return c.hasTarget ? std::optional<qint64>(77) : std::nullopt;
    };
    pipeline.performPreviewAction = [&](PreviewAction action, const qint64& target) {
        performed.emplace_back(action, target);
    };
    pipeline.fallbackHandler = [&](const KeyTapEvent&) {
        ++fallbacks;
        return true;
    };

    // The fallback returns true, so handle gives true on both paths; only the recorded calls tell
    // them apart.
    EXPECT_TRUE(pipeline.handle(KeyTapEvent{c.type, c.keyCode, 0, false}));
    if (c.performs) {
        ASSERT_EQ(performed.size(), 1u);
        EXPECT_EQ(performed.front(), std::make_pair(PreviewAction::minimize, qint64(77)));
        EXPECT_EQ(fallbacks, 0);
    } else {
        EXPECT_TRUE(performed.empty());
        EXPECT_EQ(fallbacks, 1);
    }
}

// Rows after the first differ from bound_key in one value, so a failure points at the condition
// that was ignored. Key code 0 matches neither binding.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelPipeline,
    ::testing::Values(PipelineCase{"bound_key", true, true, true, KeyTapEventType::keyDown, keyM, true},
                      PipelineCase{"unbound_key", true, true, true, KeyTapEventType::keyDown, 0, false},
                      PipelineCase{"no_target", true, true, false, KeyTapEventType::keyDown, keyM, false},
                      PipelineCase{"shortcuts_off", false, true, true, KeyTapEventType::keyDown, keyM, false},
                      PipelineCase{"previews_off", true, false, true, KeyTapEventType::keyDown, keyM, false},
                      PipelineCase{"flags_change", true, true, true, KeyTapEventType::flagsChanged, keyM, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PanelPipelineTest, without_a_fallback_an_unbound_key_passes) {
    PanelKeyboardCommandPipeline<qint64> pipeline;
    EXPECT_FALSE(pipeline.handle(KeyTapEvent{KeyTapEventType::keyDown, keyQ, 0, false}));
}

} // namespace
} // namespace quayline
