// The section frame: where its label goes for each dock edge, and what the label shows while an item is hovered.

#include "panels/shelf/FooterZoneSection.h"
#include "panels/shelf/FooterZoneSectionLabel.h"
#include "panels/shelf/VerticalMarqueeLabel.h"

#include "dock/magnification/DockHoverStatusState.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/MarqueeText.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class SectionTest : public ::testing::Test {
protected:
    // At this speed changes apply at once, so activeProgress can be compared with exactly 0 or 1
    // straight after a hover starts or ends.
    SectionTest() { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }

    FooterZoneSection& open(DockPosition position, bool withHover = true,
                            const QString& title = QStringLiteral("Open Apps")) {
        content = new QWidget;
        content->setMinimumSize(56, 56);
        section = std::make_unique<FooterZoneSection>(
            desktop.platform(), FooterZoneSection::Inputs{title, position, 48, withHover ? &hover : nullptr}, content);
        // A side dock gets a tall, narrow frame. Its 64 points still leave room for the 56 that
        // the content needs at least.
        const bool side = position == DockPosition::left || position == DockPosition::right;
        section->resize(side ? QSize(64, 300) : QSize(300, 100));
        section->show();
        QCoreApplication::processEvents();
        return *section;
    }
    // The 22-point row the label stands in, in the section's coordinates.
    QRect labelRow() const {
        QWidget* label = section->label();
        // The label is either a direct child of the section or sits in a row widget of its own.
        // Geometry is relative to the parent, so the widget directly under the section has to be
        // measured. Deeper nesting would break this.
        QWidget* row = label->parentWidget() == section.get() ? label : label->parentWidget();
        return row->geometry();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Needs the desktop's scheduler, so it follows the desktop. It comes before the section, which
    // is given a pointer to it and is therefore destroyed first.
    DockHoverStatusState hover{desktop.platform().scheduler()};
    QWidget* content = nullptr;
    std::unique_ptr<FooterZoneSection> section;
};

// Only the bottom dock puts the label after the content. The side docks put it first, as the top
// dock does, but use the vertical label.
struct PlacementCase {
    const char* name;
    DockPosition position;
    bool labelFirst;
    bool vertical;
};

class SectionPlacement : public SectionTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SectionPlacement, puts_the_label_toward_the_screen_edge_or_above_on_a_side_dock) {
    const PlacementCase& row = GetParam();
    open(row.position);
    const QRect label = labelRow();
    const QRect body = content->geometry();
    EXPECT_EQ(label.height(), 22);
    // The gap is 3 points in either order. As bottom() is the last row inside a rectangle, 1 is
    // added: a label at 0 with height 22 has bottom() 21, and the content then starts at 25.
    if (row.labelFirst)
        EXPECT_EQ(body.top() - (label.bottom() + 1), 3);
    else
        EXPECT_EQ(label.top() - (body.bottom() + 1), 3);
    // qobject_cast returns null for another class, so this tells which of the two label types the
    // section created.
    EXPECT_EQ(qobject_cast<VerticalMarqueeLabel*>(section->label()) != nullptr, row.vertical);
    EXPECT_TRUE(section->label()->testAttribute(Qt::WA_TransparentForMouseEvents));
    if (row.vertical) {
        EXPECT_EQ(section->label()->width(), 56); // the icon and 8
        EXPECT_EQ(section->label()->height(), 22);
    } else {
        EXPECT_EQ(section->label()->x(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionPlacement,
                         ::testing::Values(PlacementCase{"bottom", DockPosition::bottom, false, false},
                                           PlacementCase{"top", DockPosition::top, true, false},
                                           PlacementCase{"left", DockPosition::left, true, true},
                                           PlacementCase{"right", DockPosition::right, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionTest, the_horizontal_label_shows_the_hovered_name_as_its_value_until_the_pointer_leaves) {
    open(DockPosition::bottom);
    auto* label = qobject_cast<FooterZoneSectionLabel*>(section->label());
    // Stops the test here if the section chose the other label type, since the lines below
    // dereference the pointer.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->label().title, QStringLiteral("Open Apps"));
    EXPECT_FALSE(label->label().value.has_value());
    EXPECT_FALSE(label->label().isActive);
    hover.show(QStringLiteral("a"), QStringLiteral("Terminal"));
    EXPECT_EQ(label->label().value, QStringLiteral("Terminal"));
    EXPECT_TRUE(label->label().isActive);
    EXPECT_DOUBLE_EQ(label->activeProgress(), 1);
    // The key matches the one given to show. With true as the second argument the name is gone
    // without the simulated clock moving.
    hover.clear(QStringLiteral("a"), true);
    EXPECT_FALSE(label->label().value.has_value());
    EXPECT_DOUBLE_EQ(label->activeProgress(), 0);
}

TEST_F(SectionTest, the_vertical_label_scrolls_the_hovered_name_in_the_width_left_by_its_dot) {
    open(DockPosition::left);
    auto* label = qobject_cast<VerticalMarqueeLabel*>(section->label());
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->textWidth(), 43); // 56 − (6 + 4 + 3)
    EXPECT_EQ(label->marquee()->maxWidth(), 43);
    EXPECT_EQ(label->marquee()->startDelay(), 1.5);
    EXPECT_EQ(label->marquee()->text(), QStringLiteral("Open Apps"));
    // The dot rests at 0.82 of its size and grows to 1 while an item is hovered.
    EXPECT_DOUBLE_EQ(label->dotScale(), 0.82);
    // Far longer than 43 points, so the marquee has to scroll. A short name would not reach that
    // presentation.
    hover.show(QStringLiteral("a"), QStringLiteral("A very long application name"));
    EXPECT_EQ(label->marquee()->text(), QStringLiteral("A very long application name"));
    EXPECT_EQ(label->marquee()->currentPresentation(), MarqueeText::Presentation::scrolling);
    EXPECT_DOUBLE_EQ(label->dotScale(), 1);
    // With false the test moves the clock on before it expects the title back. It is simulated
    // time, so the second costs no real waiting.
    hover.clear(QStringLiteral("a"), false);
    desktop.advance(1s);
    EXPECT_EQ(label->marquee()->text(), QStringLiteral("Open Apps"));
}

// Each title runs as a case of its own, because a rounding error in the width may show with some
// texts and not with others.
class SectionTitleFits : public SectionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SectionTitleFits, a_horizontal_title_gets_the_whole_width_it_needs) {
    open(DockPosition::bottom, true, QString::fromUtf8(GetParam()));
    auto* label = qobject_cast<FooterZoneSectionLabel*>(section->label());
    ASSERT_NE(label, nullptr);
    // Measured in fractions of a point, as the label elides: any fraction short cuts the last letters.
    const double needed = label->label().width(1000);
    // The widget's width is a whole number and the needed width a fraction, so it must be rounded
    // up: a text of 61.2 points needs a label at least 62 wide.
    EXPECT_GE(label->width(), needed) << "the title would be cut";
}

// The list runs from a single narrow letter to titles of several wide ones, with and without a
// space.
INSTANTIATE_TEST_SUITE_P(Titles, SectionTitleFits,
                         ::testing::Values("File Tray", "AirDrop", "Open Apps", "Downloads", "Widgets", "i"));

TEST_F(SectionTest, a_section_without_a_hover_state_shows_its_title_with_the_idle_dot) {
    // Passes a null hover state, so the label must fall back to its title and report no hover
    // without having a state to ask.
    open(DockPosition::right, false);
    auto* label = qobject_cast<VerticalMarqueeLabel*>(section->label());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHovering());
    EXPECT_EQ(label->shownText(), QStringLiteral("Open Apps"));
    EXPECT_DOUBLE_EQ(label->dotScale(), 0.82);
}

} // namespace
} // namespace quayline
