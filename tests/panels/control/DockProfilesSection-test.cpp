/*
 * Exercises DockProfilesSection for one display against a simulated desktop, temporary settings
 * and a profile manager owned by the fixture. The section takes its current profile from the
 * display mapping in the settings and offers the other enabled profiles as rows. Choosing a row
 * writes the mapping; that change comes back through a queued update, so tests wait for the
 * summary before they read the section again. The profile list and the expansion binding are read
 * back without waiting. Extra height leaves through a callback, which the fixture records for
 * comparison.
 */
#include "panels/control/DockProfilesSection.h"

#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsDisclosure.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Keys in the display mapping: the section under test belongs to the first, and the second shows
// that choosing a row leaves another display's entry alone.
const QString display = QStringLiteral("1-2-10");
const QString otherDisplay = QStringLiteral("1-2-11");

DockProfile profile(const char* id, const char* name, bool enabled = true) {
    DockProfile made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromLatin1(name);
    made.isEnabled = enabled;
    return made;
}

// Four profiles, one disabled; this display shows "work", the other display "home".
class DockProfilesSectionTest : public ::testing::Test {
protected:
    // The shared manager has to be set before section() runs, because the section is given no
    // manager and finds its profiles through the shared one.
    DockProfilesSectionTest() {
        CustomIconManager::reset();
        DockProfileManager::setShared(&m_manager);
        m_picture = m_folder.filePath(QStringLiteral("red.png"));
        // A solid red picture lets showsRed() recognise a loaded custom icon from a single pixel.
        QImage red(64, 64, QImage::Format_ARGB32);
        red.fill(Qt::red);
        red.save(m_picture);
        DockProfile work = profile("work", "Work");
        work.linkedAppBundleIds = {QStringLiteral("org.example.mail")};
        // Nothing writes gone.png, so work has a custom icon path that cannot load, while home's
        // picture exists.
        work.customIconPath = m_folder.filePath(QStringLiteral("gone.png"));
        DockProfile home = profile("home", "Home");
        home.customIconPath = m_picture;
        m_manager.setProfiles({profile("default", "Default"), work, home, profile("old", "Old", false)});
        SettingsStore::write(SettingsKeys::displayProfileMapping(),
                             {{display, QStringLiteral("work")}, {otherDisplay, QStringLiteral("home")}});
    }
    // The shared pointer is withdrawn before m_manager is destroyed with the other members;
    // otherwise it would dangle into the next test.
    ~DockProfilesSectionTest() override {
        DockProfileManager::setShared(nullptr);
        CustomIconManager::reset();
    }

    // The section receives the address of m_expanded and a callback that captures the fixture, so
    // it must be destroyed before the fixture.
    std::unique_ptr<DockProfilesSection> section() {
        return std::make_unique<DockProfilesSection>(display, &m_expanded,
                                                     [this](double extra) { m_reported.push_back(extra); });
    }
    static QStringList rowTitles(const DockProfilesSection& section) {
        QStringList titles;
        for (const DrawerActionRow* row : section.rows())
            titles << row->title();
        return titles;
    }
    // Renders the widget and samples its centre; the limits of 200 and 60 leave room for small
    // colour changes from scaling.
    static bool showsRed(QWidget* view) {
        const QImage shot = view->grab().toImage();
        const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        return middle.red() > 200 && middle.green() < 60;
    }
    // Lets the queued settings change rebuild the section.
    static bool waitForSummary(DockProfilesSection& section, const QString& name) {
        // Summary and label are looked up afresh on each poll, because a rebuild can replace them
        // and a kept pointer could dangle.
        return test::waitUntil([&] {
            auto* label =
                section.summary() ? section.summary()->findChild<QLabel*>(QStringLiteral("profileName")) : nullptr;
            return label && label->text() == name;
        });
    }

    // m_manager is built from this desktop's platform, so the desktop must be declared before it;
    // reverse destruction then ends the manager first.
    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    DockProfileManager m_manager{m_desktop.platform()};
    QTemporaryDir m_folder;
    QString m_picture;
    BooleanBinding m_expanded;
    std::vector<double> m_reported;
};

TEST_F(DockProfilesSectionTest, lists_the_other_enabled_profiles_and_choosing_one_maps_only_this_display) {
    m_expanded.setValue(true);
    auto view = section();
    EXPECT_EQ(view->currentProfile().id, QStringLiteral("work"));
    // Of four profiles, work is missing as the current one and old as disabled.
    EXPECT_EQ(rowTitles(*view), (QStringList{"Default", "Home"}));

    // Row 1 is Home. The mapping is stored as one map, so the other display's entry must survive
    // the write.
    view->rows()[1]->trigger();
    const auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    EXPECT_EQ(mapping.at(display), QStringLiteral("home"));
    EXPECT_EQ(mapping.at(otherDisplay), QStringLiteral("home"));
    EXPECT_FALSE(m_expanded.value()) << "the card collapses";
    ASSERT_TRUE(waitForSummary(*view, QStringLiteral("Home")));
    EXPECT_EQ(rowTitles(*view), (QStringList{"Default", "Work"}));
}

TEST_F(DockProfilesSectionTest, with_no_other_enabled_profile_the_section_takes_no_room) {
    // The mapping still names work for this display, so with old disabled there is nothing left to
    // choose.
    m_manager.setProfiles({profile("work", "Work"), profile("old", "Old", false)});
    auto view = section();
    EXPECT_TRUE(view->isEmpty());
    EXPECT_EQ(view->sizeHint().height(), 0);
    // Enabling old adds one choice; the section must follow the manager synchronously, as nothing
    // waits here.
    m_manager.setProfiles({profile("work", "Work"), profile("old", "Old")});
    EXPECT_FALSE(view->isEmpty()) << "follows the profile list";
}

TEST_F(DockProfilesSectionTest, a_missing_custom_icon_falls_back_to_the_symbol_in_summary_and_row) {
    auto view = section();
    // The view has no parent and is not shown, so it is sized by hand before its icon is rendered.
    view->resize(280, view->sizeHint().height());
    auto* summaryIcon = view->summary()->findChild<QWidget*>(QStringLiteral("profileIcon"));
    ASSERT_TRUE(summaryIcon);
    EXPECT_FALSE(showsRed(summaryIcon)) << "work's picture file is gone";
    ASSERT_EQ(view->rows().size(), 2u);
    // A row's iconName holds a value when it draws a symbol and is empty when it draws a picture.
    EXPECT_TRUE(view->rows()[0]->iconName().has_value()) << "default: its symbol";
    EXPECT_FALSE(view->rows()[1]->iconName().has_value()) << "home: its picture";

    SettingsStore::write(SettingsKeys::displayProfileMapping(), {{display, QStringLiteral("home")}});
    ASSERT_TRUE(waitForSummary(*view, QStringLiteral("Home")));
    // Looked up again, because the rebuild may have deleted the icon found earlier.
    summaryIcon = view->summary()->findChild<QWidget*>(QStringLiteral("profileIcon"));
    EXPECT_TRUE(showsRed(summaryIcon));
    EXPECT_TRUE(view->rows()[1]->iconName().has_value()) << "work: its symbol";
}

TEST_F(DockProfilesSectionTest, the_link_shows_only_with_automatic_switching_on_and_a_linked_app) {
    auto view = section();
    EXPECT_FALSE(view->summary()->findChild<QWidget*>(QStringLiteral("linkSymbol")));
    // The profile work links one app, so its summary gains the symbol once this setting is on;
    // Default and Home link none.
    SettingsStore::write(SettingsKeys::enableRovOzuvi(), true);
    ASSERT_TRUE(test::waitUntil([&] { return view->summary()->findChild<QWidget*>(QStringLiteral("linkSymbol")); }));
    for (DrawerActionRow* row : view->rows())
        EXPECT_EQ(row->trailing(), nullptr) << row->title().toStdString() << " links no app";

    // With home current, work moves into the rows and its link shows as the row's trailing widget.
    SettingsStore::write(SettingsKeys::displayProfileMapping(), {{display, QStringLiteral("home")}});
    ASSERT_TRUE(waitForSummary(*view, QStringLiteral("Home")));
    ASSERT_EQ(rowTitles(*view), (QStringList{"Default", "Work"}));
    EXPECT_TRUE(view->rows()[1]->trailing());
}

TEST_F(DockProfilesSectionTest, a_long_profile_name_is_cut_at_its_tail_with_an_ellipsis) {
    const QString longName = QStringLiteral("Work with a very long name that cannot fit beside the chevron");
    DockProfile work = profile("work", "");
    work.name = longName;
    m_manager.setProfiles({profile("default", "Default"), work});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // addWidget reparents the released view to the window, which then owns it. The window is a
    // local, so the view is gone before the fixture members it refers to.
    auto* view = section().release();
    column->addWidget(view);
    window.resize(200, 300);
    window.show();
    auto* name = view->summary()->findChild<QLabel*>(QStringLiteral("profileName"));
    ASSERT_TRUE(name);
    ASSERT_TRUE(test::waitUntil([&] { return name->width() > 0 && name->text() != longName; }));
    const QString shown = name->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // chopped(1) takes off the ellipsis; the rest must be a prefix of the name, which a cut in the
    // middle would not be.
    EXPECT_TRUE(longName.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), name->width());

    // Widening can restore the name only if the section keeps it apart from the shortened label
    // text.
    window.resize(1200, 300);
    EXPECT_TRUE(test::waitUntil([&] { return name->text() == longName; })) << "the whole name once it fits";
}

struct HeightCase {
    const char* name;
    std::vector<std::pair<bool, double>> measurements; // expanded, measured height
    // Can be shorter than measurements, since an ignored measurement adds no entry.
    std::vector<double> reported;
};

class DockProfilesSectionHeightTest : public DockProfilesSectionTest,
                                      public ::testing::WithParamInterface<HeightCase> {};

TEST_P(DockProfilesSectionHeightTest, reports_the_extra_height_of_the_expanded_card) {
    // The card at rest after each change: only the measurements count here.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    auto view = section();
    // Drops whatever was reported during construction, so the comparison covers the listed
    // measurements alone.
    m_reported.clear();
    for (const auto& [expanded, height] : GetParam().measurements) {
        // Set before the height is handed over, because the state decides whether that height is
        // the collapsed base or is compared with it.
        m_expanded.setValue(expanded);
        view->handleHeightChange(height);
    }
    EXPECT_EQ(m_reported, GetParam().reported);
}

// A collapsed height becomes the base and reports 0; an expanded one reports its excess over the
// base, at least 0. Base 40 turns 100 into 60 and 130 into 90, and turns 30 into 0 instead of -10.
// A second collapsed height of 44 replaces the base, so 100 then gives 56. Zero heights, and
// expanded heights without a base, report nothing.
INSTANTIATE_TEST_SUITE_P(
    Measurements, DockProfilesSectionHeightTest,
    ::testing::Values(HeightCase{"expanded_before_any_collapsed_measurement", {{true, 120}}, {}},
                      HeightCase{"zero_is_ignored", {{false, 0}, {true, 0}}, {}},
                      HeightCase{"collapsed_then_expanded", {{false, 40}, {true, 100}, {true, 130}}, {0, 60, 90}},
                      HeightCase{"never_negative", {{false, 40}, {true, 30}}, {0, 0}},
                      HeightCase{"collapsing_again_measures_anew",
                                 {{false, 40}, {true, 100}, {false, 44}, {true, 100}},
                                 {0, 60, 0, 56}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockProfilesSectionTest, a_click_on_the_summary_opens_the_rows_and_the_drawer_hears_how_much_taller) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* view = section().release();
    column->addWidget(view);
    // The stretch takes the spare room, so the view's height is its own and the subtraction of the
    // collapsed height below holds.
    column->addStretch();
    window.resize(300, 400);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return view->collapsedHeight() > 0; }));
    const double collapsed = view->collapsedHeight();
    ASSERT_TRUE(view->disclosure());
    EXPECT_EQ(view->disclosure()->cornerRadius(), 12);
    // Sent to the name, which leaves the click to the card's header.
    QLabel* name = view->summary()->findChild<QLabel*>(QStringLiteral("profileName"));
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    EXPECT_TRUE(m_expanded.value());
    ASSERT_TRUE(test::waitUntil([&] { return !m_reported.empty() && m_reported.back() > 0; }));
    EXPECT_TRUE(view->rows()[0]->isVisible());
    EXPECT_EQ(m_reported.back(), view->height() - collapsed);

    // Written before the trigger, so that the closed state can be read right after it.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    view->rows()[0]->trigger();
    EXPECT_FALSE(m_expanded.value());
    EXPECT_FALSE(view->disclosure()->isExpanded());
    EXPECT_FALSE(view->disclosure()->isChevronTurning()) << "at speed 4 the card closes without animation";
    EXPECT_EQ(view->disclosure()->chevronRotation(), 0);
    EXPECT_FALSE(view->rows()[0]->isVisible());
    // The height report comes later than the collapse, hence the wait; back() is valid because a
    // report was already seen above.
    ASSERT_TRUE(test::waitUntil([&] { return m_reported.back() == 0; }));
}

} // namespace
} // namespace quayline
