/*
 * Runs short sequences of setting a scroll target on a root widget and showing or hiding its child
 * page, then compares what the modifier's action heard with the expected list. A target reaches
 * the action while the page is visible; one set before the page appears, or while it is hidden,
 * waits for the next show. No step runs the event loop, so the action has to be called inside the
 * set or show that causes it.
 */
#include "settingswindow/pages/SettingsScrollTargetModifier.h"

#include "tunewell/SettingsNavigate.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quayline {
namespace {

using Target = std::optional<QString>;

// A window whose root sets the target, with the page that takes it as a child.
struct ScrollTargetWorld {
    QWidget root;
    QWidget* page = new QWidget;
    std::vector<Target> heard;

    ScrollTargetWorld() {
        auto* layout = new QVBoxLayout(&root);
        // The layout belongs to the root, so adding the page makes it the root's child and the
        // root deletes it.
        layout->addWidget(page);
        new SettingsScrollTargetModifier(page, [this](const Target& target) { heard.push_back(target); });
    }
    void set(const Target& target) { tunewell::setSettingsScrollTarget(&root, target); }
};

struct ModifierCase {
    const char* name;
    std::function<void(ScrollTargetWorld&)> steps;
    std::vector<Target> heard;
};

class ScrollTargetModifier : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(ScrollTargetModifier, hands_the_action_each_target_once) {
    ScrollTargetWorld world;
    GetParam().steps(world);
    // Whole lists are compared, so a repeated, missing or reordered target fails as much as a
    // wrong one.
    EXPECT_EQ(world.heard, GetParam().heard);
}

const QString dockTarget = QStringLiteral("apps.item.p1:app:com.example.editor");
const QString stackTarget = QStringLiteral("widgets.stack.s1");

INSTANTIATE_TEST_SUITE_P(
    Sequences, ScrollTargetModifier,
    ::testing::Values(
        ModifierCase{"appearing_without_a_target_hears_none",
                     [](ScrollTargetWorld& w) { w.root.show(); },
                     {std::nullopt}},
        ModifierCase{"a_target_set_before_appearing_is_heard_once_on_appearing",
                     [](ScrollTargetWorld& w) {
                         w.set(dockTarget);
                         w.root.show();
                     },
                     {dockTarget}},
        ModifierCase{"each_later_change_once_and_the_clearing_as_none",
                     [](ScrollTargetWorld& w) {
                         w.set(dockTarget);
                         w.root.show();
                         w.set(stackTarget);
                         w.set(stackTarget); // the same again tells nothing
                         w.set(std::nullopt);
                     },
                     {dockTarget, stackTarget, std::nullopt}},
        ModifierCase{"a_change_while_hidden_is_heard_when_it_appears_again",
                     [](ScrollTargetWorld& w) {
                         w.root.show();
                         // Hidden after hearing none, the page lets the new target pass unheard
                         // until it is shown: two entries in the list, not three.
                         w.page->hide();
                         w.set(stackTarget);
                         w.page->show();
                     },
                     {std::nullopt, stackTarget}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
