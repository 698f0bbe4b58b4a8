// The "Windows" rows of an app's panel: when the section shows, what each row says, what a click and a button do,
// and the hovered window the panel's keys act on.

#include "panels/action/PerWindowList.h"

#include "kit/DrawerActionRow.h"
#include "support/TemporarySettingsStore.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Builds a preview whose id is derived from the window id, so 11 gives "org.example.mail-11" and
// two previews with the same window id would share an id. The title stays optional because a null
// QString and nullopt are different inputs, and both are tried below.
WindowPreview preview(qint64 windowId, std::optional<QString> title, std::optional<QImage> icon = std::nullopt) {
    WindowPreview made;
    made.id = QStringLiteral("org.example.mail-") + QString::number(windowId);
    made.windowId = windowId;
    made.title = std::move(title);
    made.browserProfileIcon = std::move(icon);
    return made;
}

// No windows hide the section, one shows it only with the per-window item, and from two on it
// shows, with the flag off at 2 and on at 3. The two rows with one preview are the pair where the
// flag decides.
struct SectionCase {
    qsizetype previews;
    bool perWindowItem;
    bool shows;
};

class PerWindowListSection : public ::testing::TestWithParam<SectionCase> {};

TEST_P(PerWindowListSection, shows_for_two_windows_or_one_behind_a_per_window_item) {
    EXPECT_EQ(PerWindowList::showsSection(GetParam().previews, GetParam().perWindowItem), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerWindowListSection,
                         ::testing::Values(SectionCase{0, false, false}, SectionCase{0, true, false},
                                           SectionCase{1, false, false}, SectionCase{1, true, true},
                                           SectionCase{2, false, true}, SectionCase{3, true, true}));

class PerWindowListTest : public ::testing::Test {
protected:
    // The callbacks write into the fixture through this, so a list must not outlive its test; each
    // test keeps its list as a local. Hover is reported twice, through the callback into hovered
    // and through the shared box, so both have to be checked.
    PerWindowList::Inputs inputs(QList<WindowPreview> previews) {
        return {.previews = std::move(previews),
                .previewActions = {PreviewAction::close, PreviewAction::minimize},
                .setHoveredWindowId = [this](PerWindowList::HoveredWindow window) { hovered = window; },
                .keyHoveredWindowId = box,
                .performPreviewAction =
                    [this](PreviewAction action, qint64 window) {
                        performed.push_back({action, window});
                    },
                .onDismiss = [this] { ++dismissals; }};
    }

    test::TemporarySettingsStore store;
    PerWindowList::HoveredWindow hovered;
    std::shared_ptr<MutableBox<PerWindowList::HoveredWindow>> box =
        std::make_shared<MutableBox<PerWindowList::HoveredWindow>>();
    std::vector<std::pair<PreviewAction, qint64>> performed;
    int dismissals = 0;
};

TEST_F(PerWindowListTest, rows_name_their_windows_and_only_a_profile_window_carries_an_icon) {
    QImage profile(16, 16, QImage::Format_ARGB32);
    profile.fill(Qt::red);
    PerWindowList list(
        inputs({preview(11, QStringLiteral("Inbox"), profile), preview(12, QString()), preview(13, std::nullopt)}));
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_EQ(list.rows()[0]->title(), "Inbox");
    EXPECT_EQ(list.rows()[1]->title(), "Untitled Window");
    EXPECT_EQ(list.rows()[2]->title(), "Untitled Window");
    const auto showsPicture = [](QWidget* row) {
        for (QLabel* label : row->findChildren<QLabel*>())
            if (!label->pixmap().isNull()) return true;
        return false;
    };
    EXPECT_TRUE(showsPicture(list.rows()[0]));
    EXPECT_FALSE(showsPicture(list.rows()[1]));
    // The buttons show only under the pointer.
    ASSERT_NE(list.rows()[1]->trailing(), nullptr);
    // isHidden() reads the widget's own flag. The list is not shown in this test, so isVisible()
    // would be false before and after the hover and prove nothing.
    EXPECT_TRUE(list.rows()[1]->trailing()->isHidden());
    list.rows()[1]->setHovered(true);
    EXPECT_FALSE(list.rows()[1]->trailing()->isHidden());
}

TEST_F(PerWindowListTest, a_click_focuses_and_closes_a_button_acts_and_stays_a_window_zero_does_nothing) {
    PerWindowList list(inputs({preview(11, QStringLiteral("Inbox")), preview(0, QStringLiteral("Ghost"))}));
    list.performButton(0, PreviewAction::minimize);
    EXPECT_EQ(performed, (std::vector<std::pair<PreviewAction, qint64>>{{PreviewAction::minimize, 11}}));
    EXPECT_EQ(dismissals, 0);
    list.rows()[0]->trigger();
    EXPECT_EQ(performed.back(), std::make_pair(PreviewAction::focus, qint64(11)));
    EXPECT_EQ(dismissals, 1);
    // Row 1 has window id 0. Neither its button nor its click may add an entry, so performed keeps
    // the two from row 0: minimize on 11, then focus on 11.
    list.performButton(1, PreviewAction::close);
    list.rows()[1]->trigger();
    EXPECT_EQ(performed.size(), 2u) << "window 0 is never acted on";
    EXPECT_EQ(dismissals, 2) << "but the click still closes the panel";
}

TEST_F(PerWindowListTest, the_hovered_row_is_the_key_target_until_the_pointer_leaves) {
    PerWindowList list(inputs({preview(11, QStringLiteral("Inbox")), preview(12, QStringLiteral("Draft"))}));
    list.rows()[0]->setHovered(true);
    EXPECT_EQ(hovered, 11u);
    EXPECT_EQ(box->value, 11u);
    // Row 0 is left before row 1 is entered, so the target goes from 11 to 12. The last leave must
    // clear both places, or the keys would still have window 12 as their target.
    list.rows()[0]->setHovered(false);
    list.rows()[1]->setHovered(true);
    EXPECT_EQ(box->value, 12u);
    list.rows()[1]->setHovered(false);
    EXPECT_FALSE(hovered.has_value());
    EXPECT_FALSE(box->value.has_value());
}

} // namespace
} // namespace quayline
