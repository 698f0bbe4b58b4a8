/*
 * Holds the catalogue of window actions to a written-out table and checks what is derived from it.
 * The table fixes the order, and the category groups and the picker follow from that order. Later
 * tests cover colours and keywords, the settings search id, the alert for one action, and the rule
 * that picks the buttons to show from the enabled list.
 */
#include "model/WindowAction.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace quayline;
using A = PreviewAction;
using Category = PreviewActionCategory;

// One line of the expected catalogue. Rows are matched to actions by position, so a new action
// needs its row at the same place as in WindowAction::all().
struct ExpectedAction {
    const char* rawValue;
    Category category;
    const char* symbolName;
    const char* glyphSymbolName;
    const char* firstKeyword;
};

TEST(WindowActionCatalogue, lists_the_24_actions_in_order_with_their_category_and_symbols) {
    const ExpectedAction expected[] = {
        {"focus", Category::appAndWindow, "arrow.up.forward.app", "arrow.up.forward", "focus"},
        {"bringToCurrentSpace", Category::appAndWindow, "rectangle.on.rectangle", "arrow.left.and.right", "bring"},
        {"newWindow", Category::appAndWindow, "plus.circle.fill", "plus", "new"},
        {"close", Category::appAndWindow, "xmark.circle.fill", "xmark", "close"},
        {"minimize", Category::minimize, "minus.circle.fill", "minus", "minimize"},
        {"restore", Category::minimize, "arrow.up.left.and.arrow.down.right.circle", "arrow.counterclockwise",
         "restore"},
        {"toggleMinimize", Category::minimize, "minus.circle", "arrow.up.arrow.down", "toggle"},
        {"hide", Category::visibility, "eye.slash", "eye.slash", "hide"},
        {"unhide", Category::visibility, "eye", "eye", "show"},
        {"toggleHidden", Category::visibility, "eye.trianglebadge.exclamationmark", "eye", "toggle"},
        {"enterFullScreen", Category::size, "arrow.up.left.and.arrow.down.right.circle.fill",
         "arrow.up.left.and.arrow.down.right", "enter"},
        {"exitFullScreen", Category::size, "arrow.down.right.and.arrow.up.left.circle",
         "arrow.down.right.and.arrow.up.left", "exit"},
        {"fullscreen", Category::size, "arrow.up.left.and.arrow.down.right.circle.fill",
         "arrow.up.left.and.arrow.down.right", "fullscreen"},
        {"quit", Category::appAndWindow, "power.circle.fill", "power", "quit"},
        {"forceQuit", Category::appAndWindow, "bolt.circle.fill", "bolt", "force quit"},
        {"maximize", Category::size, "arrow.up.backward.and.arrow.down.forward", "arrow.up.to.line", "maximize"},
        {"fillLeftHalf", Category::tiling, "rectangle.lefthalf.filled", "arrow.left.to.line", "tile"},
        {"fillRightHalf", Category::tiling, "rectangle.righthalf.filled", "arrow.right.to.line", "tile"},
        {"fillTopHalf", Category::tiling, "rectangle.tophalf.filled", "arrow.up.to.line", "tile"},
        {"fillBottomHalf", Category::tiling, "rectangle.bottomhalf.filled", "arrow.down.to.line", "tile"},
        {"fillTopLeftQuarter", Category::tiling, "rectangle.inset.topleft.filled", "arrow.up.left", "tile"},
        {"fillTopRightQuarter", Category::tiling, "rectangle.inset.topright.filled", "arrow.up.right", "tile"},
        {"fillBottomLeftQuarter", Category::tiling, "rectangle.inset.bottomleft.filled", "arrow.down.left", "tile"},
        {"fillBottomRightQuarter", Category::tiling, "rectangle.inset.bottomright.filled", "arrow.down.right", "tile"},
    };
    const auto all = WindowAction::all();
    // Has to stop the test on a mismatch: the loop runs over the catalogue's size and would read
    // past the end of the expected table if the catalogue were longer.
    ASSERT_EQ(all.size(), 24u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].rawValue);
        const WindowAction& action = all[i];
        EXPECT_EQ(action.rawValue(), QLatin1String(expected[i].rawValue));
        EXPECT_EQ(action.category(), expected[i].category);
        EXPECT_EQ(action.symbolName(), QLatin1String(expected[i].symbolName));
        EXPECT_EQ(action.glyphSymbolName(), QLatin1String(expected[i].glyphSymbolName));
        // The button symbol has no column of its own because it is derived from the glyph: "xmark"
        // becomes "xmark.circle.fill".
        EXPECT_EQ(action.buttonSymbolName(), QLatin1String(expected[i].glyphSymbolName) + ".circle.fill");
        // Stops here on an empty list, since calling first() on one is not allowed.
        ASSERT_FALSE(action.searchKeywords().isEmpty());
        EXPECT_EQ(action.searchKeywords().first(), QLatin1String(expected[i].firstKeyword));
        // Each keyword must already be in lower case. One with a capital letter would fail here,
        // whatever its position in the list.
        for (const QString& keyword : action.searchKeywords())
            EXPECT_EQ(keyword, keyword.toLower());
    }
}

TEST(WindowActionCatalogue, gives_the_title_bar_colours_and_keywords) {
    const WindowAction close(A::close);
    EXPECT_EQ(close.title(), QStringLiteral("Close"));
    EXPECT_EQ(close.orbColor(), QColor::fromRgbF(1.0f, 0.30f, 0.28f));
    EXPECT_EQ(close.glyphColor(), QColor::fromRgbF(0.49f, 0.02f, 0.04f));
    // The lists are compared in order, so moving a keyword fails this check as well as removing
    // one.
    EXPECT_EQ(close.searchKeywords(), (QStringList{"close", "red", "traffic light", "button"}));
    EXPECT_EQ(WindowAction(A::minimize).orbColor(), QColor::fromRgbF(1.0f, 0.80f, 0.20f));
    EXPECT_EQ(WindowAction(A::bringToCurrentSpace).searchKeywords().last(), QStringLiteral("mission control"));
    EXPECT_EQ(WindowAction(A::fillBottomRightQuarter).orbColor(), QColor::fromRgbF(0.80f, 0.62f, 0.18f));
    EXPECT_EQ(WindowAction(A::fillBottomRightQuarter).glyphColor(), QColor::fromRgbF(0.34f, 0.24f, 0.02f));
}

TEST(WindowActionCatalogue, keeps_shared_and_distinct_presentation_apart) {
    // Entering full screen and toggling it share their symbols and glyph colour and differ in the
    // orb colour, so the colour is what tells the two apart. Changing a shared value for one of
    // them breaks these checks.
    const WindowAction enter(A::enterFullScreen), exit(A::exitFullScreen), full(A::fullscreen);
    EXPECT_EQ(enter.symbolName(), full.symbolName());
    EXPECT_EQ(enter.glyphSymbolName(), full.glyphSymbolName());
    EXPECT_NE(enter.orbColor(), full.orbColor());
    EXPECT_EQ(exit.glyphColor(), enter.glyphColor());
    EXPECT_EQ(full.glyphColor(), enter.glyphColor());
    EXPECT_EQ(WindowAction(A::unhide).glyphSymbolName(), QStringLiteral("eye"));
    EXPECT_EQ(WindowAction(A::toggleHidden).glyphSymbolName(), QStringLiteral("eye"));
}

TEST(WindowActionCategories, group_the_picker_in_category_then_declaration_order) {
    EXPECT_EQ(WindowAction::allCategories(),
              (std::vector<Category>{Category::appAndWindow, Category::minimize, Category::visibility, Category::size,
                                     Category::tiling}));
    EXPECT_EQ(WindowAction::title(Category::appAndWindow), QStringLiteral("Window"));
    EXPECT_EQ(WindowAction::title(Category::minimize), QStringLiteral("Minimize & Restore"));
    EXPECT_EQ(WindowAction::title(Category::visibility), QStringLiteral("App Visibility"));
    EXPECT_EQ(WindowAction::title(Category::size), QStringLiteral("Size"));
    EXPECT_EQ(WindowAction::title(Category::tiling), QStringLiteral("Tiling"));
    // In the catalogue, quit and forceQuit come after the full screen actions, at places 14 and
    // 15. Grouping must still collect them here, behind close, without changing their relative
    // order.
    EXPECT_EQ(WindowAction::actions(Category::appAndWindow),
              (std::vector<A>{A::focus, A::bringToCurrentSpace, A::newWindow, A::close, A::quit, A::forceQuit}));
    EXPECT_EQ(WindowAction::actions(Category::size),
              (std::vector<A>{A::enterFullScreen, A::exitFullScreen, A::fullscreen, A::maximize}));
    // Four halves and four quarters.
    EXPECT_EQ(WindowAction::actions(Category::tiling).size(), 8u);
    std::size_t grouped = 0;
    for (Category category : WindowAction::allCategories())
        grouped += WindowAction::actions(category).size();
    // 6 + 3 + 3 + 4 + 8 = 24, the size of the whole catalogue. An action whose category was
    // missing from allCategories() would lower the sum.
    EXPECT_EQ(grouped, 24u);
}

TEST(WindowActionSettingsSearch, capitalises_the_raw_value_between_prefix_and_suffix) {
    EXPECT_EQ(WindowAction(A::focus).settingsSearchId(), QStringLiteral("previews.enableFocusButton"));
    // Just the first letter is raised and the capitals inside stay: "fillTopLeftQuarter" gives
    // "FillTopLeftQuarter". Lowering the rest of the word would change the id.
    EXPECT_EQ(WindowAction(A::fillTopLeftQuarter).settingsSearchId(),
              QStringLiteral("previews.enableFillTopLeftQuarterButton"));
}

TEST(WindowActionEnablementAlert, is_given_for_new_window_only) {
    for (const WindowAction& action : WindowAction::all()) {
        SCOPED_TRACE(action.rawValue().toStdString());
        // Compares two truth values, so it fails both when another action gains an alert and when
        // newWindow loses its own.
        EXPECT_EQ(action.enablementAlert().has_value(), action.action() == A::newWindow);
    }
    const auto alert = WindowAction(A::newWindow).enablementAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("How New Window Works"));
    // A blank line separates the two paragraphs. Just the end of the first and the start of the
    // second are checked, which leaves the wording in between free to change.
    const QStringList paragraphs = alert->message.split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].endsWith(QStringLiteral("sends it the usual Ctrl+N keyboard shortcut.")));
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("Most apps open a new window with Ctrl+N")));
}

// An enabled list and the buttons it must lead to, both in order.
struct ButtonCase {
    const char* name;
    std::vector<A> enabled;
    std::vector<A> buttons;
};

// Lets a failure show the case's name in place of the contents of its two lists.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowActionButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(WindowActionButtons, are_the_first_five_distinct_actions) {
    EXPECT_EQ(WindowAction::buttonActions(GetParam().enabled), GetParam().buttons);
}

// Repeats go before the limit of five is applied. In repeatNotCounted, cutting the list first
// would leave focus, close, focus, minimize, hide and so just four buttons, where quit must still
// get in as the fifth. In sevenDistinct the last two fall away. exactlyFive shows that the order
// of the enabled list is kept: restore stays behind the two halves, although the catalogue has it
// earlier.
INSTANTIATE_TEST_SUITE_P(
    Lists, WindowActionButtons,
    ::testing::Values(ButtonCase{"empty", {}, {}},
                      ButtonCase{"duplicateDropped", {A::close, A::close, A::minimize}, {A::close, A::minimize}},
                      ButtonCase{"sevenDistinct",
                                 {A::focus, A::close, A::minimize, A::hide, A::quit, A::maximize, A::fillLeftHalf},
                                 {A::focus, A::close, A::minimize, A::hide, A::quit}},
                      ButtonCase{"repeatNotCounted",
                                 {A::focus, A::close, A::focus, A::minimize, A::hide, A::quit, A::maximize},
                                 {A::focus, A::close, A::minimize, A::hide, A::quit}},
                      ButtonCase{"exactlyFive",
                                 {A::fillTopHalf, A::fillBottomHalf, A::restore, A::unhide, A::forceQuit},
                                 {A::fillTopHalf, A::fillBottomHalf, A::restore, A::unhide, A::forceQuit}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
