/*
 * Runs the settings views' animations on a simulated clock and checks both the values they animate
 * and the pixels they draw. Two tables feed parameterized tests: a row of the first samples one
 * number from a view, a row of the second has the window's pixels compared at the start, midway
 * and at rest. In both, the row's start function builds the view and triggers the change inside
 * the test body, once the fixture's temporary store and clock exist. The remaining tests drive
 * SettingsMotion directly: turning round midway, running without a scheduler, and losing its
 * scheduler while moving.
 */
#include "tunewell/SettingsMotion.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsHeroTextField.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsPageContainer.h"
#include "tunewell/SettingsPermissionNote.h"
#include "tunewell/SettingsProgressBar.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSearch.h"
#include "tunewell/SettingsSearchField.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSearchResults.h"
#include "tunewell/SettingsSidebar.h"
#include "tunewell/SettingsSlider.h"
#include "tunewell/SettingsSymbolPicker.h"
#include "tunewell/SettingsTabBar.h"
#include "tunewell/SettingsView.h"
#include "tunewell/SettingsViewMarks.h"

#include "SettingsPixels.h"
#include "SettingsSearchSimClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

// One animated property of a kit view: `start` builds the view (held by `owner`) and triggers the change, `read`
// samples the property. A spring of response r comes to rest within 1.8 r; a curve at its duration.
struct Animated {
    // Must outlive `read`, which captures raw pointers or references into the view.
    std::shared_ptr<QObject> owner;
    std::function<double()> read;
};

// `from` and `to` are in whatever unit `read` returns: an opacity, degrees, a width or a fraction
// of the way.
struct MotionCase {
    const char* name;
    std::function<Animated()> start;
    double from;
    double to;
    // The sample times are cut from this value: too long and the motion is already at rest at the
    // halfway check, too short and it has not arrived at the final one.
    double endsBy; // seconds at speed 1
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's raw bytes.
void PrintTo(const MotionCase& c, std::ostream* out) {
    *out << c.name;
}

// Turns a response into an `endsBy`. A response of 0.2 gives 0.36 s, so the first test samples at
// 90 ms, 180 ms and 377 ms, the last being 360 ms plus one frame.
double spring(double response) {
    return 1.8 * response;
}

// Searches the owner's whole subtree by object name, so a motion held by a nested child is found
// too. It returns a reference and so cannot report a miss as null; the exception fails the test
// with the missing name as its message.
const SettingsMotion& motionNamed(const QObject& owner, const char* name) {
    const auto* motion = owner.findChild<SettingsMotion*>(QString::fromLatin1(name));
    if (!motion) throw std::runtime_error(name);
    return *motion;
}

// Gives the rows one common size and hands the same pointer back; ownership stays with the caller.
QWidget* shown(QWidget* view) {
    view->resize(400, 300);
    view->show();
    return view;
}

// This table is built during static initialization, before an application object exists. Widgets
// may therefore be created only inside the `start` lambdas, which run in the test body.
const std::vector<MotionCase> motionCases = {
    {"sidebar_arming_dims_the_danger_row",
     [] {
         auto model = std::make_shared<SettingsSidebarModel>(
             QList<SettingsTab>{{.id = 1, .title = QStringLiteral("Quit"), .isDanger = true}}, nullptr);
         model->setArmed(1);
         // Reads the opacity through the model's data role, so this row needs no view on screen.
         return Animated{model, [m = model.get()] {
                             return m->data(m->indexOfTab(1), SettingsSidebarModel::OpacityRole).toDouble();
                         }};
     },
     1, 0.7, spring(0.225)},
    {"clear_button_scales_in",
     [] {
         auto holder = std::make_shared<QWidget>();
         auto* engine = new SettingsSearchEngine({}, {}, holder.get());
         auto* field = new SettingsSearchField(engine, holder.get());
         shown(holder.get());
         // The engine starts with an empty query; a non-empty one is what brings the button in.
         engine->setQuery(QStringLiteral("a"));
         return Animated{holder, [field] { return motionNamed(*field, "clearButtonShown").value(); }};
     },
     0, 1, spring(0.15)},
    {"dropdown_springs_in",
     [] {
         auto holder = std::make_shared<QWidget>();
         auto* engine = new SettingsSearchEngine({}, {}, holder.get());
         auto* dropdown = new SettingsSearchDropdown(engine, {}, 40, {}, holder.get());
         shown(holder.get());
         engine->setQuery(QStringLiteral("a"));
         return Animated{holder, [dropdown] { return motionNamed(*dropdown, "dropdownPresence").value(); }};
     },
     0, 1, spring(0.18)},
    {"highlight_eases_in",
     [] {
         auto view = std::make_shared<QWidget>();
         auto* target = new QLabel(QStringLiteral("Row"), view.get());
         settingsSearchTarget(target, QStringLiteral("row"));
         shown(view.get());
         SettingsSearchHighlight::of(target)->light();
         return Animated{view, [target] { return motionNamed(*target, "highlightOpacity").value(); }};
     },
     0, 1, 0.2},
    {"badge_dot_eases_out",
     [] {
         auto view = std::make_shared<QWidget>();
         auto* marked = new QLabel(QStringLiteral("Row"), view.get());
         // The dot keeps calling its predicate after this lambda has returned, so the flag is
         // shared with the predicate instead of being a captured local.
         auto shows = std::make_shared<bool>(true);
         auto* dot = new SettingsNewBadgeDot(marked, [shows] { return *shows; });
         shown(view.get());
         *shows = false;
         // The dot has no way to notice a plain bool changing; the refresh makes it ask the
         // predicate again, and the fade starts here.
         dot->refresh();
         return Animated{view, [dot] { return motionNamed(*dot, "dotPresence").value(); }};
     },
     1, 0, 0.2},
    {"advanced_section_opens",
     [] {
         auto section = std::make_shared<SettingsAdvancedSection>(QStringLiteral("More"), QString(), false, false, 0,
                                                                  new QLabel(QStringLiteral("Inner")));
         shown(section.get());
         section->setExpanded(true);
         return Animated{section, [s = section.get()] { return motionNamed(*s, "opening").value(); }};
     },
     0, 1, spring(0.18)},
    {"disclosure_chevron_turns",
     [] {
         auto card = std::make_shared<SettingsDisclosure>(false, 10, new QLabel(QStringLiteral("Summary")),
                                                          new QLabel(QStringLiteral("Body")));
         shown(card.get());
         card->setExpanded(true);
         return Animated{card, [c = card.get()] { return c->chevronRotation(); }};
     },
     0, 90, spring(0.25)},
    {"tab_bar_capsule_glides",
     [] {
         auto bar =
             std::make_shared<SettingsTabBar>(1, QList<SettingsTabBarItem>{{.id = 1, .title = QStringLiteral("One")},
                                                                           {.id = 2, .title = QStringLiteral("Two")}});
         bar->show();
         bar->setSelection(2);
         const double from = bar->segmentRect(0).left();
         const double to = bar->segmentRect(1).left();
         // Scales the capsule's left edge to a fraction of the way between the two segments, which
         // keeps the row independent of font widths. With segments starting at 2 and 62, a capsule
         // at 32 reads 0.5.
         return Animated{bar,
                         [b = bar.get(), from, to] { return (b->selectionCapsule().left() - from) / (to - from); }};
     },
     0, 1, 0.18},
    {"progress_bar_fills",
     [] {
         auto bar = std::make_shared<SettingsProgressBar>(5, 0, Qt::blue, Qt::gray, 6, 0, true);
         bar->resize(400, 6);
         // Steps count from 0: of five steps, step 0 fills nothing and step 4, the last, fills the
         // whole 400.
         bar->setCurrentStep(4);
         return Animated{bar, [b = bar.get()] { return b->fillWidth(); }};
     },
     0, 400, spring(0.3)},
    {"slider_knob_springs_to_its_default",
     [] {
         auto slider = std::make_shared<SettingsSlider>(
             QStringLiteral("Size"), SettingsCGFloatSlider::Range{16, 128, 1}, QStringLiteral("%.0f"), true, 64);
         shown(slider.get());
         // The knob has to follow this at once, without a spring, because the row expects it at
         // the slid position when the reset is clicked. The row's 80 and 48 are distances from the
         // range's lower bound: 96 - 16 and 64 - 16.
         slider->slideTo(96);
         slider->resetButton()->click();
         return Animated{slider, [s = slider.get()] { return motionNamed(*s, "knobPosition").value(); }};
     },
     80, 48, spring(0.2)},
    {"slider_reset_capsule_dims_under_the_pointer",
     [] {
         auto slider = std::make_shared<SettingsSlider>(
             QStringLiteral("Size"), SettingsCGFloatSlider::Range{16, 128, 1}, QStringLiteral("%.0f"), true, 64);
         shown(slider.get());
         // No real pointer is involved: the event is sent by hand, and sendEvent delivers it
         // before returning, so it can live on the stack.
         QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
         QApplication::sendEvent(slider->resetButton(), &enter);
         return Animated{slider, [s = slider.get()] { return motionNamed(*s, "resetHover").value(); }};
     },
     0, 1, spring(0.15)},
    {"slider_digits_roll",
     [] {
         // The value is read back from the displayed text, so the format needs more decimals than
         // the 0.001 tolerance; with whole numbers the roll could not be followed closely enough.
         auto slider = std::make_shared<SettingsCGFloatSlider>(
             QStringLiteral("Delay"), std::nullopt, SettingsCGFloatSlider::Range{0, 10, 0.5}, QStringLiteral("%.4f"));
         shown(slider.get());
         slider->setValue(5);
         return Animated{slider, [s = slider.get()] { return s->valueText().toDouble(); }};
     },
     0, 5, spring(0.5)},
    {"page_title_fades_in",
     [] {
         auto view = std::make_shared<SimpleSettingsView>(
             1,
             QList<SettingsTab>{{.id = 1, .title = QStringLiteral("General"), .icon = QStringLiteral("gearshape")},
                                {.id = 2, .title = QStringLiteral("Dock"), .icon = QStringLiteral("dock.rectangle")}},
             QSizeF(900, 600), 20, 220, nullptr, [](qint64) { return new QWidget; });
         shown(view.get());
         view->setCurrentPage(2);
         return Animated{view, [v = view.get()] { return motionNamed(*v, "titleOpacity").value(); }};
     },
     0, 1, 0.22},
    {"hero_field_outline_answers_the_pointer",
     [] {
         auto field = std::make_shared<SettingsHeroTextField>(QStringLiteral("Name"), QStringLiteral("Type"), false,
                                                              false, false, false, std::nullopt, nullptr);
         shown(field.get());
         const SettingsMotion& hover = motionNamed(*field, "fieldHover");
         QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
         // The enter event goes to the motion's parent, the part of the field that reacts to the
         // pointer, and not to the field itself. The cast is unchecked, so that parent has to be a
         // widget.
         QApplication::sendEvent(static_cast<QWidget*>(hover.parent()), &enter);
         return Animated{field, [&hover] { return hover.value(); }};
     },
     0, 1, spring(0.15)},
    {"permission_restart_notice_opens",
     [] {
         auto note = std::make_shared<SettingsPermissionNote>(
             std::vector<SettingsPermissionState>{
                 {QStringLiteral("Accessibility"), QStringLiteral("hand.raised.fill"), false, [] {}}},
             true, [] {});
         shown(note.get());
         note->grantControl()->click();
         return Animated{note, [n = note.get()] { return motionNamed(*n, "opening").value(); }};
     },
     0, 1, spring(0.2)},
    {"scroll_to_target_springs",
     [] {
         auto page = std::make_shared<SettingsScrollablePage>(0, 0);
         QWidget* target = nullptr;
         for (int i = 0; i < 6; ++i) {
             auto* row = new QWidget;
             // Six rows of 200 make at least 1200 of content in a page about 300 high, which
             // leaves room to centre row 2. If the rows stand without gaps its middle is at 500,
             // and the scroll ends near 500 - 150 = 350.
             row->setFixedHeight(200);
             if (i == 2) settingsSearchTarget(target = row, QStringLiteral("mid"));
             page->addRow(row);
         }
         shown(page.get());
         page->scrollToSearchTarget(QStringLiteral("mid"));
         // Centred, short of the end of the page, so no overshoot is cut off.
         const double end = target->mapTo(page->widget(), QPoint(0, 100)).y() - page->viewport()->height() / 2;
         // The scroll bar holds whole pixels. With an end of 350, one pixel is already about 0.003
         // of the way, more than the tolerance, so the page has to land on the exact pixel.
         return Animated{page, [p = page.get(), end] { return double(p->verticalScrollBar()->value()) / end; }};
     },
     0, 1, spring(0.3)},
};

// Runs each row with its own settings store and clock. The `Animated` values are locals of the
// test body, so their views are destroyed while both still exist.
class SettingsMotionTable : public ::testing::TestWithParam<MotionCase> {
protected:
    // Writes the global speed factor to the settings store. The tests call it before `start`, so
    // that the change is triggered under the new speed.
    void setSpeed(double speed) {
        quayline::SettingsStore::write(quayline::SettingsKeys::globalAnimationSpeed(), speed);
    }
    // Rounds to whole milliseconds: a quarter of 0.405 s is 101.25 ms and becomes 101 ms.
    std::chrono::milliseconds at(double seconds) { return std::chrono::milliseconds(std::llround(seconds * 1000)); }

    quayline::test::TemporarySettingsStore store;
    // Declared after the store and so destroyed before it.
    test::SettingsSearchSimClock clock;
};

TEST_P(SettingsMotionTable, starts_where_it_was_passes_between_and_settles_on_time) {
    const MotionCase& c = GetParam();
    const Animated animated = c.start();
    // The clock has not moved since the change, so a view that jumps ahead when it is triggered
    // fails here.
    EXPECT_NEAR(animated.read(), c.from, 1e-3) << "at the change";
    clock.advance(at(c.endsBy / 4));
    const double mid = animated.read();
    // Some rows run downwards, such as the knob from 80 to 48, hence the min and max. For that row
    // the value must lie strictly between 48.001 and 79.999, which rules out standing still,
    // arriving early and overshooting.
    EXPECT_GT(mid, std::min(c.from, c.to) + 1e-3) << "a quarter of the way";
    EXPECT_LT(mid, std::max(c.from, c.to) - 1e-3) << "a quarter of the way";
    clock.advance(at(c.endsBy / 4));
    // The comparison is exact: a spring within 0.001 of its target but not yet at rest still
    // counts as moving.
    EXPECT_NE(animated.read(), c.to) << "halfway it still moves";
    // Views draw what the last frame gave them: one frame after the end.
    clock.advance(at(c.endsBy / 2) + 17ms);
    EXPECT_NEAR(animated.read(), c.to, 1e-3) << "at the end";

    // Once every delayed step has run, nothing ticks: the scheduler runs no work over a virtual second.
    clock.advance(3s);
    const quint64 frames = SettingsKit::motionFrames();
    // Goes to the scheduler itself because its advance returns how much work it ran. The frame
    // counter is compared as well, so a motion that keeps asking for frames shows up on either
    // count.
    EXPECT_EQ(clock.scheduler().advance(1s), 0);
    EXPECT_EQ(SettingsKit::motionFrames(), frames);
}

// Speed 2 is checked as a scaled duration and speed 4 as a cut-off: the change is not run in a
// quarter of the time but applied at once. A row with an `endsBy` of 0.36 s must be done after 180
// ms plus one frame at speed 2.
TEST_P(SettingsMotionTable, a_speed_of_two_halves_the_time_and_four_applies_at_once) {
    const MotionCase& c = GetParam();
    setSpeed(2);
    const Animated twice = c.start();
    EXPECT_NEAR(twice.read(), c.from, 1e-3);
    clock.advance(at(c.endsBy / 2) + 17ms);
    EXPECT_NEAR(twice.read(), c.to, 1e-3) << "done in half the time";
    // The first view stays alive to the end of the test. Its delayed steps have to run out here,
    // or their frames would be counted against the instant change below.
    clock.advance(3s);

    setSpeed(4);
    // Taken before `start`, so that a frame asked for by the change itself is counted too.
    const quint64 frames = SettingsKit::motionFrames();
    const Animated instant = c.start();
    EXPECT_NEAR(instant.read(), c.to, 1e-3) << "no animation at all";
    clock.advance(1s);
    EXPECT_EQ(SettingsKit::motionFrames(), frames) << "not a frame asked for";
}

// The row's name becomes the last part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kit, SettingsMotionTable, ::testing::ValuesIn(motionCases),
                         [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

// A motion as it is drawn: `start` builds a shown view (kept by `owner`) and triggers the change; `shot` is the
// widget whose window pixels are compared, cut to `area` (its own rectangle when none) as it stands at the end.
struct Drawn {
    std::shared_ptr<QObject> owner;
    // A raw pointer into what `owner` keeps alive. A null here, for instance from a failed lookup
    // by name, stops the test before any pixels are taken.
    QWidget* shot;
    // Called once, after the last shot, and the result cuts all three images, so the same pixels
    // are compared each time.
    std::function<QRect()> area;
};

struct DrawnCase {
    const char* name;
    // Receives the clock because a change may begin only after a delay, which the row then has to
    // let pass before it returns.
    std::function<Drawn(test::SettingsSearchSimClock&)> start;
    // Both times count from the return of `start`, and `settledBy` must be the later one: with 120
    // ms and 700 ms the test advances 120 ms and then 580 ms.
    std::chrono::milliseconds midway;
    std::chrono::milliseconds settledBy; // at rest, and before any later step undoes the change
};

void PrintTo(const DrawnCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<DrawnCase> drawnCases = {
    {"highlight_plate_fades_in",
     [](test::SettingsSearchSimClock&) {
         auto view = std::make_shared<QWidget>();
         auto* target = new QLabel(QStringLiteral("Row"), view.get());
         target->setGeometry(40, 40, 200, 30);
         settingsSearchTarget(target, QStringLiteral("row"));
         shown(view.get());
         SettingsSearchHighlight::of(target)->light();
         // The plate reaches past its label, so the area grows by 6 on each side: the label at
         // (40, 40), 200 by 30, gives an area at (34, 34), 212 by 42.
         return Drawn{view, view.get(), [target] { return target->geometry().adjusted(-6, -6, 6, 6); }};
     },
     120ms, 700ms},
    {"dropdown_fades_in",
     [](test::SettingsSearchSimClock&) {
         auto holder = std::make_shared<QWidget>();
         auto* engine = new SettingsSearchEngine({}, {}, holder.get());
         new SettingsSearchDropdown(engine, {}, 40, {}, holder.get());
         holder->resize(480, 320);
         holder->show();
         engine->setQuery(QStringLiteral("a"));
         // With no area given, the holder's full 480 by 320 is compared, so the row needs no
         // pointer to the dropdown.
         return Drawn{holder, holder.get(), {}};
     },
     50ms, 1s},
    {"page_title_cross_fades",
     [](test::SettingsSearchSimClock&) {
         auto view = std::make_shared<SimpleSettingsView>(
             1,
             QList<SettingsTab>{{.id = 1, .title = QStringLiteral("General"), .icon = QStringLiteral("gearshape")},
                                {.id = 2, .title = QStringLiteral("Dock"), .icon = QStringLiteral("dock.rectangle")}},
             QSizeF(900, 600), 20, 220, nullptr, [](qint64) { return new QWidget; });
         shown(view.get());
         // Delivers the events left over from showing the view, so that its first layout does not
         // fall between the shots and count as part of the fade.
         QCoreApplication::processEvents();
         view->setCurrentPage(2);
         return Drawn{view, view->findChild<QWidget*>(QStringLiteral("SettingsContentTitle")), {}};
     },
     40ms, 1s},
    {"unreachable_hint_slides_in",
     [](test::SettingsSearchSimClock& clock) {
         auto root = std::make_shared<QWidget>();
         auto* layout = new QVBoxLayout(root.get());
         auto* page = new SettingsScrollablePage(10, 8);
         layout->addWidget(page);
         shown(root.get());
         setSettingsScrollTarget(root.get(), QStringLiteral("nowhere"));
         // The hint comes up only once the page has failed to find the target for this long.
         // Waiting here makes the first shot the start of the slide, and the row's 75 ms count
         // from that moment.
         clock.advance(SettingsScrollablePage::reachabilityDelay);
         return Drawn{root, page, [page] { return page->unreachableHint()->geometry().adjusted(0, -12, 0, 0); }};
     },
     75ms, 800ms},
    {"sidebar_arming_dims_the_danger_row",
     [](test::SettingsSearchSimClock&) {
         auto sidebar = std::make_shared<SettingsSidebar>(
             1,
             QList<SettingsTab>{
                 {.id = 1, .title = QStringLiteral("General"), .icon = QStringLiteral("gearshape")},
                 {.id = 2, .title = QStringLiteral("Quit"), .icon = QStringLiteral("power"), .isDanger = true}},
             nullptr);
         sidebar->resize(220, 200);
         sidebar->show();
         QCoreApplication::processEvents();
         sidebar->sidebarModel()->setArmed(2);
         // The viewport is the widget to shoot because visualRect answers in viewport coordinates;
         // the area would be off in any other widget's image.
         return Drawn{sidebar, sidebar->viewport(),
                      [s = sidebar.get()] { return s->visualRect(s->sidebarModel()->indexOfTab(2)); }};
     },
     65ms, 1s},
    {"badge_dot_fades_out",
     [](test::SettingsSearchSimClock&) {
         auto view = std::make_shared<QWidget>();
         auto* marked = new QLabel(QStringLiteral("Row"), view.get());
         marked->setGeometry(40, 40, 200, 30);
         auto shows = std::make_shared<bool>(true);
         auto* dot = new SettingsNewBadgeDot(marked, [shows] { return *shows; });
         shown(view.get());
         QCoreApplication::processEvents();
         *shows = false;
         dot->refresh();
         // The corner the dot stands over.
         const QRect corner(marked->geometry().topRight() - QPoint(12, 12), QSize(24, 24));
         // The label's top right pixel is (239, 40), so the square covers (227, 28) to (250, 51).
         // It is captured by value, as the label does not move.
         return Drawn{view, view.get(), [corner] { return corner; }};
     },
     60ms, 1s},
    {"copied_mark_springs_in",
     [](test::SettingsSearchSimClock&) {
         auto picker = std::make_shared<SettingsSymbolPicker>(QStringLiteral("globe"));
         picker->resize(360, 420);
         picker->show();
         // The grid has to be laid out before cellRect can tell where to click.
         QCoreApplication::processEvents();
         QTest::mouseClick(&picker->grid(), Qt::LeftButton, {}, picker->cellRect(QStringLiteral("star")).center());
         // Only the status row's mark: the grid has its own motions.
         const auto area = [p = picker.get()] {
             // The mark is looked up by its text when the area is asked for, after the last shot.
             // If no such label exists the rectangle comes back empty, and the test fails on that
             // instead of comparing nothing.
             for (auto* label : p->findChildren<QLabel*>())
                 if (label->text() == QStringLiteral("Copied")) {
                     QWidget* mark = label->parentWidget();
                     return QRect(mark->mapTo(p, QPoint(0, 0)), mark->size()).adjusted(-4, -4, 4, 4);
                 }
             return QRect();
         };
         return Drawn{picker, picker.get(), area};
     },
     80ms, 700ms},
    {"hovered_name_fades_in_for_the_count",
     [](test::SettingsSearchSimClock&) {
         auto picker = std::make_shared<SettingsSymbolPicker>(QStringLiteral("globe"));
         picker->resize(360, 420);
         picker->show();
         QCoreApplication::processEvents();
         const QPoint cell = picker->cellRect(QStringLiteral("star")).center();
         // Two moves, one pixel apart, make sure the grid sees the position change even if the
         // pointer already rested on the cell's centre.
         QTest::mouseMove(&picker->grid(), cell + QPoint(1, 0));
         QTest::mouseMove(&picker->grid(), cell);
         // The status line, where the count gives way to the name.
         const auto area = [p = picker.get()] {
             // Unites the rectangles of the count and the name, so pixels of both are compared
             // whichever is showing. Starting from a null rectangle is fine: uniting it with
             // another yields the other.
             QRect line;
             for (auto* label : p->findChildren<QLabel*>())
                 if (label->text() == QStringLiteral("star") || label->text().endsWith(QStringLiteral(" symbols")))
                     line |= QRect(label->mapTo(p, QPoint(0, 0)), label->size());
             return line;
         };
         return Drawn{picker, picker.get(), area};
     },
     45ms, 1s},
    {"clear_button_scales_in",
     [](test::SettingsSearchSimClock&) {
         auto holder = std::make_shared<QWidget>();
         auto* engine = new SettingsSearchEngine({}, {}, holder.get());
         auto* field = new SettingsSearchField(engine, holder.get());
         // A fixed geometry puts the compared strip at x 190 to 219, over the full height of 30.
         field->setGeometry(10, 10, 220, 30);
         shown(holder.get());
         QCoreApplication::processEvents();
         engine->setQuery(QStringLiteral("a"));
         // The trailing end, where the button grows: not the typed text.
         return Drawn{holder, field, [field] { return QRect(field->width() - 30, 0, 30, field->height()); }};
     },
     60ms, 1s},
};

// Gives the drawn rows the same surroundings as the value table. The clock is also handed to each
// row's `start`.
class SettingsMotionDrawnTable : public ::testing::TestWithParam<DrawnCase> {
protected:
    quayline::test::TemporarySettingsStore store;
    test::SettingsSearchSimClock clock;
};

// The views draw each frame as the motion gives it: a frame taken midway shows neither the start nor the end.
TEST_P(SettingsMotionDrawnTable, the_window_shows_a_frame_between_the_start_and_the_end) {
    const DrawnCase& c = GetParam();
    const Drawn drawn = c.start(clock);
    ASSERT_TRUE(drawn.shot);
    // Taken before the clock moves, so it shows the old state even though the change has been
    // triggered.
    const QImage atStart = test::shownOnScreen(*drawn.shot);
    clock.advance(c.midway);
    const QImage midway = test::shownOnScreen(*drawn.shot);
    clock.advance(c.settledBy - c.midway);
    const QImage atEnd = test::shownOnScreen(*drawn.shot);
    const QRect area = drawn.area ? drawn.area() : drawn.shot->rect();
    ASSERT_FALSE(area.isEmpty());
    // The difference between start and end is the yardstick for the midway frame. It must exceed
    // 0.5 first, since a share of a change that hardly draws would mean nothing.
    const double whole = test::meanDifference(atStart.copy(area), atEnd.copy(area));
    ASSERT_GT(whole, 0.5) << "the change shows";
    // Being 15% of the whole away from both ends counts as between them. With a whole difference
    // of 4, the midway frame must differ by more than 0.6 from each; an even fade caught halfway
    // would differ by about 2.
    EXPECT_GT(test::meanDifference(midway.copy(area), atStart.copy(area)), 0.15 * whole) << "on its way midway";
    EXPECT_GT(test::meanDifference(midway.copy(area), atEnd.copy(area)), 0.15 * whole) << "not there yet midway";
}

INSTANTIATE_TEST_SUITE_P(Kit, SettingsMotionDrawnTable, ::testing::ValuesIn(drawnCases),
                         [](const ::testing::TestParamInfo<DrawnCase>& info) { return std::string(info.param.name); });

// Checks the motion by itself, without a view: first a spring reversed on its way, then two timing
// curves compared at the same moment.
TEST(SettingsMotionTest, retargeting_turns_round_from_where_it_stands_and_a_curve_follows_its_shape) {
    test::SettingsSearchSimClock clock;
    SettingsMotion motion(0);
    motion.animateTo(1, SettingsTiming::spring(0.2));
    // A spring of 0.2 needs up to 360 ms, so after 50 ms it is still on its way when it is turned
    // round.
    clock.advance(50ms);
    const double turned = motion.value();
    motion.animateTo(0, SettingsTiming::spring(0.2));
    EXPECT_NEAR(motion.value(), turned, 1e-9) << "no jump when it turns round";
    clock.advance(1s);
    // Exact equality holds because a motion at rest stands on its target and not merely near it.
    EXPECT_EQ(motion.value(), 0);
    EXPECT_FALSE(motion.isMoving());

    // The tab bar's curve (0.2, 0)-(0, 1) is ahead of an even pace early on; ease-in lags behind it.
    SettingsMotion glide(0);
    glide.animateTo(1, SettingsTiming::cubic(0.2, QPointF(0.2, 0), QPointF(0, 1)));
    SettingsMotion easeIn(0);
    easeIn.animateTo(1, SettingsTiming::easeIn(0.2));
    // 50 ms is a quarter of both curves' 0.2 s, where an even pace would stand at 0.25. The tab
    // bar's curve is at about 0.6 by then.
    clock.advance(50ms);
    EXPECT_GT(glide.value(), 0.25);
    EXPECT_LT(easeIn.value(), 0.25);
    int settledSignals = 0;
    // Connected while the motion is running, so the count covers only its arrival. The 200 ms that
    // follow take it to 250 ms, past its end.
    QObject::connect(&glide, &SettingsMotion::settled, [&] { ++settledSignals; });
    clock.advance(200ms);
    EXPECT_EQ(glide.value(), 1);
    EXPECT_EQ(settledSignals, 1);
}

TEST(SettingsMotionTest, without_a_scheduler_every_change_applies_at_once) {
    // With no scheduler there is nobody to ask for frames, so each change goes straight to its
    // target and announces that one value: 5, then 2, with nothing in between.
    SettingsKit::uninstall();
    SettingsMotion motion(0);
    std::vector<double> heard;
    QObject::connect(&motion, &SettingsMotion::valueChanged, [&](double value) { heard.push_back(value); });
    motion.animateTo(5, SettingsTiming::spring(0.3));
    motion.animateTo(2, SettingsTiming::easeOut(0.3));
    EXPECT_EQ(heard, (std::vector<double>{5, 2}));
    EXPECT_FALSE(motion.isMoving());
}

TEST(SettingsMotionTest, a_change_of_scheduler_brings_every_running_motion_to_rest_at_its_target) {
    // Held by pointer so that the test can destroy the clock, and with it the scheduler, while
    // motions are running.
    auto clock = std::make_unique<test::SettingsSearchSimClock>();
    SettingsMotion motion(0);
    std::vector<double> heard;
    int settledSignals = 0;
    QObject::connect(&motion, &SettingsMotion::valueChanged, [&](double value) { heard.push_back(value); });
    QObject::connect(&motion, &SettingsMotion::settled, [&] { ++settledSignals; });
    motion.animateTo(1, SettingsTiming::spring(0.3));
    // A page switch waits for its motion to settle before it uncovers the live page.
    SettingsPageContainer pages(1, [](std::int64_t page) { return new QLabel(QString::number(page)); });
    pages.resize(300, 200);
    pages.show();
    pages.setCurrentPage(2);
    // Establishes that a transition covers the pages now; otherwise the check after the clock is
    // gone would hold without proving anything.
    ASSERT_TRUE(SettingsPageTransition::runningOver(&pages));
    clock->advance(50ms);

    // The spring would need up to 540 ms and has had 50 ms. Removing the clock must finish it: the
    // target is announced as a last value and `settled` is emitted once.
    clock.reset();
    EXPECT_EQ(settledSignals, 1);
    EXPECT_EQ(heard.back(), 1);
    EXPECT_FALSE(motion.isMoving());
    // Objects removed with deleteLater go only when their deferred delete event is delivered. No
    // event loop runs here, so the test delivers those events itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SettingsPageTransition::runningOver(&pages)) << "the snapshots no longer cover the page";

    // The next scheduler runs motions as before.
    test::SettingsSearchSimClock next;
    motion.animateTo(0, SettingsTiming::spring(0.3));
    next.advance(100ms);
    EXPECT_GT(motion.value(), 0);
    next.advance(1s);
    EXPECT_EQ(motion.value(), 0);
    // One signal from the forced finish and one from the run under the new clock.
    EXPECT_EQ(settledSignals, 2);
}

} // namespace
} // namespace tunewell
