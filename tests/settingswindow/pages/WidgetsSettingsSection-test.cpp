/*
 * Tests the Stacks page as a whole: the list of stacks, the editor beside it and the switches for
 * the profiles, inside a scroll area sized like the settings window. open() writes a library and
 * profiles to the temporary store, builds the manager over them and shows the page; the tests then
 * click rows and wait for the editor to follow. Several checks are about cost, namely that widgets
 * are reused, that only the switches near the view exist and that no objects pile up. The others
 * measure geometry and text lengths in the shown page.
 */
#include "settingswindow/pages/WidgetsSettingsSection.h"

#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "model/WidgetStackKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settingswindow/WidgetStackInstanceOptions.h"
#include "settingswindow/pages/WidgetStackShowInMenu.h"
#include "settingswindow/window/SettingsView.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/clocks/FlipClockWidget.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Leaves the name unset and the widgets with the ids that make() gives them. An empty list of
// types gives a stack without widgets.
WidgetStackConfig stackOf(const char* id, WidgetStackConfig::SlotSize size, std::vector<const char*> types) {
    WidgetStackConfig stack;
    stack.id = QString::fromLatin1(id);
    stack.slotSize = size;
    for (const char* type : types)
        stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(type)));
    return stack;
}

// The Stacks page as the settings window shows it at its default size, over a library and profiles of its own.
class StacksPageTest : public testing::Test {
protected:
    // The kit is set up before any page exists and gets the simulated desktop's scheduler, so its
    // timed work belongs to the same desktop that the tests settle.
    StacksPageTest() { tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler()}); }
    // Runs before the members are destroyed, so the kit lets go of the scheduler while the desktop
    // is still there.
    ~StacksPageTest() override { tunewell::SettingsKit::uninstall(); }

    // The library must not be empty, since its first stack is the one pinned in the first profile;
    // the other profiles don't hold any. The built-in profile is part of the count, so 60 means
    // that one and P1 to P59.
    WidgetsSettingsSection& open(std::vector<WidgetStackConfig> library, int profileCount = 1) {
        std::vector<DockProfile> profiles{DockProfile::builtInDefault()};
        for (int i = 1; i < profileCount; ++i) {
            DockProfile profile;
            profile.id = QStringLiteral("P%1").arg(i);
            profile.name = QStringLiteral("Profile %1").arg(i);
            profiles.push_back(profile);
        }
        profiles.front().configuration.pinnedItems.push_back(DockItem::widgetStackReference(library.front().id));
        // Both are written before the manager is made, so that it starts out with them.
        SettingsStore::write(SettingsKeys::dockProfiles(), profiles);
        SettingsStore::write(SettingsKeys::widgetStackLibrary(), library);
        manager = std::make_unique<DockProfileManager>(desktop.platform());
        page = std::make_unique<QScrollArea>();
        page->setWidgetResizable(true);
        // Owned by the scroll area from setWidget() on. The section keeps pointers to the registry
        // and the manager, which are declared before the page and so outlive it.
        auto* section = new WidgetsSettingsSection(
            {.registry = &registry, .marketplace = nullptr, .optionEditors = {}, .locations = {}}, manager.get());
        page->setWidget(section);
        // The settings window's default size (1040 × 680) less its sidebar.
        page->resize(1040 - int(SettingsView::sidebarWidth), 680);
        page->show();
        // Lets the page come to rest, so a test starts from the finished layout and a selected
        // stack.
        desktop.settle();
        return *section;
    }

    static void click(tunewell::SettingsItemList& list, int row) {
        // The click goes to the widget around the row's content, as that is the part which takes
        // the mouse.
        QTest::mouseClick(list.rowContent(row)->parentWidget(), Qt::LeftButton);
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    BuiltInWidgetRegistry registry;
    std::unique_ptr<DockProfileManager> manager;
    std::unique_ptr<QScrollArea> page;
};

TEST_F(StacksPageTest, a_click_on_another_stack_builds_no_row_and_keeps_the_profiles_switches) {
    WidgetsSettingsSection& section = open({stackOf("a", WidgetStackConfig::SlotSize::single, {"clock"}),
                                            stackOf("b", WidgetStackConfig::SlotSize::double_, {"battery", "weather"}),
                                            stackOf("c", WidgetStackConfig::SlotSize::single, {})},
                                           60);
    tunewell::SettingsItemList& list = section.stackList();
    ASSERT_EQ(list.items().size(), 3);
    ASSERT_NE(section.editor(), nullptr);
    WidgetStackDetailEditor* editor = section.editor();
    const auto* showIn = editor->findChild<WidgetStackShowInMenu*>();
    ASSERT_NE(showIn, nullptr);
    ASSERT_FALSE(showIn->switches().isEmpty());
    // A QPointer turns null when its object is deleted. A switch that was replaced would thus fail
    // the comparison below, even if the new one happened to get the same address.
    const QPointer<tunewell::SettingsToggle> firstSwitch = showIn->switches().front();
    // Taken after the page has been built, so the later comparison counts only what the clicks
    // cause.
    const int builds = list.rowBuilds();
    // The route goes through the stack without widgets and returns to row 1, so it covers both
    // going to and coming from an empty stack.
    for (const int row : {1, 2, 0, 1}) {
        click(list, row);
        const QString id = list.items().at(row);
        // The editor can follow the click with a delay, so the test waits for the id and doesn't
        // read it at once. The items of the list are the ids of the stacks.
        ASSERT_TRUE(test::waitUntil([&] { return section.editor() && section.editor()->config().id == id; }));
        EXPECT_EQ(section.selection(), id);
    }
    EXPECT_EQ(list.rowBuilds(), builds) << "the rows stay as they were";
    EXPECT_EQ(section.editor(), editor);
    EXPECT_EQ(showIn->switches().front(), firstSwitch.data()) << "the switches stay as they were";
    // The kept switches say where the stack now shown is placed: only the first profile holds "a".
    click(list, 0);
    ASSERT_TRUE(test::waitUntil([&] { return section.editor()->config().id == QStringLiteral("a"); }));
    EXPECT_TRUE(showIn->switches().front()->isChecked());
    EXPECT_FALSE(showIn->switches().at(1)->isChecked());
    click(list, 1);
    ASSERT_TRUE(test::waitUntil([&] { return section.editor()->config().id == QStringLiteral("b"); }));
    // The same switch was on for "a" a moment ago. A kept switch has to take on the state of the
    // new stack and not carry the old one over.
    EXPECT_FALSE(showIn->switches().front()->isChecked());
    // The delete confirmation names the stack shown now.
    const auto* remove = section.editor()->findChild<tunewell::SettingsDangerButton*>();
    ASSERT_NE(remove, nullptr);
    // The button is kept along with the editor, so its question has to be renewed with each stack;
    // an old title would ask about the wrong one.
    EXPECT_TRUE(remove->confirmTitle().contains(section.editor()->config().displayTitle()));
}

// Clicks back and forth between two stacks over 2,000 profiles: each shows its stack with the switches' states, the
// switches built are those near the view only, and the clicks leave nothing behind.
TEST_F(StacksPageTest, clicks_between_stacks_over_thousands_of_profiles_leave_nothing_behind) {
    WidgetsSettingsSection& section = open({stackOf("a", WidgetStackConfig::SlotSize::single, {"clock"}),
                                            stackOf("b", WidgetStackConfig::SlotSize::double_, {"battery"})},
                                           2000);
    tunewell::SettingsItemList& list = section.stackList();
    const auto clickAndSettle = [&](int row) {
        click(list, row);
        desktop.settle();
        // Objects passed to deleteLater() go only once their deferred delete events are delivered.
        // They are sent here explicitly, or objects already given up would still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return page->findChildren<QObject*>().size();
    };
    // Each stack's editor holds its own options: the objects under the page as each first showed.
    const qsizetype objects[] = {clickAndSettle(0), clickAndSettle(1)};
    for (int click = 0; click < 10; ++click) {
        // Even clicks open row 0 and odd ones row 1. The last click is number 9, so the loop ends
        // on "b", which the checks after it rely on.
        const int row = click % 2;
        EXPECT_EQ(clickAndSettle(row), objects[row]) << "click " << click;
        ASSERT_NE(section.editor(), nullptr);
        EXPECT_EQ(section.editor()->config().id, list.items().at(row));
    }
    WidgetStackShowInMenu* showIn = section.editor()->showIn();
    ASSERT_NE(showIn, nullptr);
    // All 2,000 profiles are listed, although switches exist only for those near the view.
    EXPECT_EQ(showIn->profileIds().size(), 2000);
    EXPECT_GT(showIn->switches().size(), 0);
    EXPECT_LT(showIn->switches().size(), 60) << "a window's height of switches, not one a profile";
    // The first profile holds "a" only.
    ASSERT_EQ(showIn->firstSwitchOffset(), 0);
    ASSERT_EQ(section.editor()->config().id, QStringLiteral("b"));
    EXPECT_FALSE(showIn->switches().front()->isChecked());
    // Back on "a", the first switch must be on again, which shows that the state follows the stack
    // in both directions.
    clickAndSettle(0);
    EXPECT_TRUE(showIn->switches().front()->isChecked());
}

TEST_F(StacksPageTest, a_fifty_megabyte_stack_name_is_shown_as_a_bounded_line) {
    WidgetStackConfig huge = stackOf("a", WidgetStackConfig::SlotSize::single, {"clock"});
    // Long enough that laying out or copying the whole name into a label would be plain to see;
    // each text shown has to be cut first.
    huge.name = QString(50 * 1000 * 1000, u'W');
    WidgetsSettingsSection& section = open({huge, stackOf("b", WidgetStackConfig::SlotSize::single, {"battery"})});
    auto* row = qobject_cast<tunewell::SettingsItemRow*>(section.stackList().rowContent(0));
    ASSERT_NE(row, nullptr);
    // One character more than the limit is allowed for the cut title. The tooltip and the question
    // get 100 more, as room for words around the name.
    EXPECT_LE(row->titleLabel()->text().size(), tunewell::shownTextLength + 1);
    EXPECT_LE(row->toolTip().size(), tunewell::shownTextLength + 100);
    const auto* remove = section.editor()->findChild<tunewell::SettingsDangerButton*>();
    ASSERT_NE(remove, nullptr);
    EXPECT_LE(remove->confirmTitle().size(), tunewell::shownTextLength + 100);
}

// Widgets whose names are wider than a small tile's plate.
class StackTileCaptionTest : public StacksPageTest, public testing::WithParamInterface<const char*> {};

TEST_P(StackTileCaptionTest, cuts_a_long_name_to_the_plate_with_the_name_in_the_tooltip) {
    // The type under test is the only widget, so tile 0 is its tile.
    WidgetsSettingsSection& section = open({stackOf("a", WidgetStackConfig::SlotSize::single, {GetParam()})});
    ASSERT_NE(section.editor(), nullptr);
    QWidget* tile = section.editor()->findChild<WidgetStackWidgetTilesRow*>()->tile(0);
    ASSERT_NE(tile, nullptr);
    const auto* caption = tile->findChild<tunewell::SettingsElidedLabel*>();
    ASSERT_NE(caption, nullptr);
    // Measured with the label's own font, so the check holds whichever font the machine has.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->contentsRect().width());
    EXPECT_TRUE(tile->rect().contains(caption->geometry()));
    // Whether a name fits depends on that font. Only a name that was really cut must end in an
    // ellipsis, U+2026, and have its full form in the tooltip.
    if (caption->text() != caption->fullText()) {
        EXPECT_TRUE(caption->text().endsWith(QChar(0x2026))) << caption->text().toStdString();
        EXPECT_EQ(tile->toolTip(), caption->fullText());
    }
}

INSTANTIATE_TEST_SUITE_P(Widgets, StackTileCaptionTest, testing::Values("nowPlaying", "dailyAgenda", "showDesktop"));

TEST_F(StacksPageTest, the_add_tile_stays_in_sight_after_four_large_widgets) {
    WidgetsSettingsSection& section = open(
        {stackOf("a", WidgetStackConfig::SlotSize::triple, {"clock", "battery", "weather", "nowPlaying", "trash"})});
    ASSERT_NE(section.editor(), nullptr);
    const auto* tiles = section.editor()->findChild<WidgetStackWidgetTilesRow*>();
    ASSERT_NE(tiles, nullptr);
    QWidget* add = tiles->addTile();
    ASSERT_NE(add, nullptr);
    // visibleRegion() is empty for a widget that isn't visible, so the measurement has to wait for
    // the tile to show.
    ASSERT_TRUE(test::waitUntil([&] { return add->isVisible(); }));
    // Nothing of it is cut away by the tiles' scrolling or the card: its whole width shows.
    const QRect shown = add->visibleRegion().boundingRect();
    EXPECT_EQ(shown.left(), 0);
    EXPECT_EQ(shown.right(), add->width() - 1);
    // Mapped into the row's coordinates, this also rules out a tile that lies partly outside the
    // row.
    EXPECT_TRUE(QRect(QPoint(), tiles->size()).contains(QRect(add->mapTo(tiles, QPoint()), add->size())));
}

TEST_F(StacksPageTest, a_widget_without_options_says_so_on_whole_lines) {
    const FlipClockWidget flip;
    // Registered before open(), because the section looks the widget up in the registry when it
    // builds the options.
    registry.registerModule(flip);
    WidgetsSettingsSection& section = open({stackOf("a", WidgetStackConfig::SlotSize::single, {"flipClock"})});
    ASSERT_NE(section.editor(), nullptr);
    ASSERT_NE(section.editor()->options(), nullptr);
    const BuiltInWidgetOptionsView* options = section.editor()->options()->moduleOptions();
    ASSERT_NE(options, nullptr);
    QLabel* note = options->emptyState();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return note->isVisible(); }));
    // As tall as its lines at the width it has.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()))
        << note->width() << " wide in " << options->width() << ", " << note->sizeHint().width() << " asked";
    // Half the width of the text on a single line is the least allowed. This catches a note
    // squeezed into a narrow column, which could be tall enough for its lines and still read
    // badly.
    EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()) / 2);
}

} // namespace
} // namespace quayline
