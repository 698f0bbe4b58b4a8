// The storage face's arrangements and rings, its sampler's order of readings, and its panel.

#include "platform/SystemMonitorsThread.h"
#include "tunewell/SettingsShownText.h"
#include "widgets/system/StoragePanel.h"
#include "widgets/system/StorageSampler.h"
#include "widgets/system/StorageWidget.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanelViews.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>

namespace quayline {
namespace {

using Arrangement = StorageWidgetView::Arrangement;

// Sizes are in bytes and powers of ten, so they read as round figures such as "4 GB". The free
// shares are 4 %, 50 % and 90 %: the first falls in the red band and the second in the purple one.
const SystemVolume work{QStringLiteral("/"), QStringLiteral("Work"), 100'000'000'000, 4'000'000'000};
const SystemVolume stick{QStringLiteral("/media/stick"), QStringLiteral("Stick"), 16'000'000'000, 8'000'000'000};
const SystemVolume backup{QStringLiteral("/mnt/backup"), QStringLiteral("Backup"), 1'000'000'000'000, 900'000'000'000};

// The volume count takes that many from the front of work, stick and backup. The last field is how
// many of them the arrangement has room for, which may be fewer.
struct ArrangementCase {
    const char* name;
    std::size_t volumes;
    QSizeF size;
    bool vertical;
    Arrangement arrangement;
    std::size_t shown;
};

class StorageArrangementTest : public testing::TestWithParam<ArrangementCase> {};

TEST_P(StorageArrangementTest, follows_the_slot_and_the_volumes) {
    std::vector<SystemVolume> volumes{work, stick, backup};
    // Shrinking keeps the first entries, so 1 leaves the startup disk and 0 gives the empty face.
    // A count above 3 would append blank volumes instead of failing.
    volumes.resize(GetParam().volumes);
    const StorageWidgetView view{volumes, false, WidgetLayout{GetParam().size, GetParam().vertical}};
    EXPECT_EQ(view.arrangement(), GetParam().arrangement);
    EXPECT_EQ(view.shownCount(), GetParam().shown);
}

// With three volumes the slot decides how many appear. A 100 by 44 slot has two rings and a 120 by
// 44 one two rows of text, while a height of 100 makes room for the third row. In an upright slot,
// 120 holds three rings and 80 holds two.
INSTANTIATE_TEST_SUITE_P(
    Slots, StorageArrangementTest,
    testing::Values(ArrangementCase{"Nothing", 0, {44, 44}, false, Arrangement::empty, 0},
                    ArrangementCase{"SquareSingle", 1, {44, 44}, false, Arrangement::squareSingle, 1},
                    ArrangementCase{"WideSingle", 1, {120, 44}, false, Arrangement::wideSingle, 1},
                    ArrangementCase{"TallSingle", 1, {44, 120}, true, Arrangement::tallSingle, 1},
                    ArrangementCase{"RingPair", 3, {100, 44}, false, Arrangement::ringPair, 2},
                    ArrangementCase{"TextRows", 3, {120, 44}, false, Arrangement::textRows, 2},
                    ArrangementCase{"ThreeTextRowsFromAHundred", 3, {300, 100}, false, Arrangement::textRows, 3},
                    ArrangementCase{"RingColumn", 3, {44, 120}, true, Arrangement::ringColumn, 3},
                    ArrangementCase{"ShortRingColumn", 3, {44, 80}, true, Arrangement::ringColumn, 2}),
    [](const testing::TestParamInfo<ArrangementCase>& info) { return info.param.name; });

// A channel may differ by up to and including 40. Alpha is ignored, so the image has to be filled
// with an opaque colour before the view paints on it.
int storageColourCount(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) <= 40 && std::abs(c.green() - colour.green()) <= 40 &&
                     std::abs(c.blue() - colour.blue()) <= 40;
        }
    return count;
}

TEST(StorageWidgetViewTest, rings_and_bars_take_the_tint_of_the_free_space) {
    // The arguments are the total and the free space. 4 % free is red, 8 % orange and 50 % purple.
    // More free space than the total, and a total of zero, both take the ordinary tint rather than
    // a warning.
    EXPECT_EQ(volumeUsageTint(100, 4), SystemTints::red());
    EXPECT_EQ(volumeUsageTint(100, 8), SystemTints::orange());
    EXPECT_EQ(volumeUsageTint(100, 50), SystemTints::purple());
    EXPECT_EQ(volumeUsageTint(100, 120), SystemTints::purple());
    EXPECT_EQ(volumeUsageTint(0, 0), SystemTints::purple());
    // Builds the view for one slot and paints it on white; the volumes are taken by value so that
    // they can be moved into the view.
    const auto render = [](std::vector<SystemVolume> volumes, QSizeF size, bool vertical) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        StorageWidgetView{std::move(volumes), false, WidgetLayout{size, vertical}}.paint(painter,
                                                                                         QApplication::palette());
        return image;
    };
    // The startup disk is nearly full: red in every slot; the stick half full: purple.
    for (const auto& [size, vertical] :
         {std::pair{QSizeF(44, 44), false}, std::pair{QSizeF(120, 44), false}, std::pair{QSizeF(44, 120), true}}) {
        EXPECT_GT(storageColourCount(render({work}, size, vertical), SystemTints::red()), 40) << size.width();
        EXPECT_GT(storageColourCount(render({stick}, size, vertical), SystemTints::purple()), 20) << size.width();
    }
    // Two volumes in one face keep their own tints: the nearly full disk does not turn the stick's
    // row red. The thresholds are lower because each volume has just part of the slot.
    const QImage rows = render({work, stick}, {140, 44}, false);
    EXPECT_GT(storageColourCount(rows, SystemTints::red()), 20);
    EXPECT_GT(storageColourCount(rows, SystemTints::purple()), 10);
}

class StorageSamplerTest : public testing::Test {
protected:
    // The registry is installed in the body, once all members are built, because it takes the
    // desktop's platform and the monitors. A sampler made in a test therefore finds both in place.
    StorageSamplerTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SystemSamplerRegistry::install(&m_desktop.platform(), m_monitors);
    }
    // Runs after the test's own samplers and panels are gone but before the members are destroyed,
    // so pending work can still finish on a living desktop. The registry is emptied after that,
    // not before.
    ~StorageSamplerTest() override {
        m_desktop.settle();
        SystemSamplerRegistry::install(nullptr, nullptr);
        QLocale::setDefault(QLocale::c());
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Shared with the registry; the tests keep this pointer to set the volumes and to count the
    // reads.
    std::shared_ptr<platform::sim::SimSystemMonitors> m_monitors = std::make_shared<platform::sim::SimSystemMonitors>();
};

TEST_F(StorageSamplerTest, reads_the_startup_disk_and_all_volumes_when_asked) {
    StorageSampler sampler;
    EXPECT_FALSE(sampler.hasLoaded());
    m_monitors->setVolumes({work, stick});
    // True asks for every volume as well as the startup disk. The result is there only after the
    // desktop has settled.
    sampler.refresh(true);
    m_desktop.settle();
    EXPECT_TRUE(sampler.hasLoaded());
    EXPECT_EQ(sampler.startup(), work);
    EXPECT_EQ(sampler.volumes(), (std::vector<SystemVolume>{work, stick}));
    // Created after the first pass, so it counts the second one alone. That pass finds the same
    // startup disk and must not signal a change.
    QSignalSpy startup(&sampler, &StorageSampler::startupChanged);
    sampler.refresh(false);
    m_desktop.settle();
    // A pass for the startup disk alone empties the volume list rather than leaving an old one.
    // Asked for all volumes, shownVolumes then falls back to the startup disk, so the face is not
    // left blank.
    EXPECT_TRUE(sampler.volumes().empty());
    EXPECT_EQ(startup.count(), 0);
    EXPECT_EQ(StorageWidget::shownVolumes(sampler, true), std::vector<SystemVolume>{work});
    EXPECT_EQ(StorageWidget::tooltipText(work), QStringLiteral("Work: 4 GB of 100 GB available"));
}

TEST_F(StorageSamplerTest, a_pass_without_a_reading_thread_still_ends) {
    // The switch is static and outlasts this test, so it is turned off again right after the
    // refused call, before any expectation is checked.
    platform::SystemMonitorsThread::refuseStartsForTests(true);
    StorageSampler sampler;
    m_monitors->setVolumes({work, stick});
    int ended = 0;
    sampler.refresh(true, [&] { ++ended; });
    platform::SystemMonitorsThread::refuseStartsForTests(false);
    EXPECT_EQ(ended, 1) << "the refused pass ends at once";
    m_desktop.settle();
    // Settling must not end the pass a second time; the callback runs once per refresh even when
    // the start fails. No reading was published, so the sampler still counts as not loaded.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sampler.hasLoaded());
}

TEST_F(StorageSamplerTest, a_reading_from_before_a_newer_published_one_is_dropped) {
    StorageSampler sampler;
    // Numbers are handed out when a reading begins, so they give the order of the readings
    // whatever order the results return in. Judged by arrival, the older list would bring the
    // unmounted stick back.
    const quint64 older = sampler.nextSequence();
    const quint64 newer = sampler.nextSequence();
    // The unmount's reading comes back first; the mount-time one, begun earlier, after it.
    sampler.apply({newer, work, {work}});
    sampler.apply({older, work, {work, stick}});
    EXPECT_EQ(sampler.volumes(), std::vector<SystemVolume>{work});
}

TEST_F(StorageSamplerTest, the_panel_lists_every_volume_once_shown) {
    m_monitors->setVolumes({work, stick});
    StoragePanel panel([](const QUrl&) {});
    m_desktop.settle();
    EXPECT_TRUE(panel.showsNoVolumes());
    EXPECT_EQ(m_monitors->volumeReadCount(), 0) << "built, not shown: nothing read";
    panel.QWidget::show();
    m_desktop.settle();
    EXPECT_FALSE(panel.showsNoVolumes());
    // Each volume gives three texts in a flat list: name, free space, and used space as the total
    // less the free, so 100 - 4 = 96 and 16 - 8 = 8.
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Work", "4 GB available", "96 GB used of 100 GB", "Stick",
                                             "8 GB available", "8 GB used of 16 GB"}));
}

// At the width the panel asks for, its button's title is drawn whole; a volume's label too long for any panel
// elides inside its row with the whole of it in the tooltip, drawn as it stands even when it looks like markup. A
// narrower button elides its title the same way.
TEST_F(StorageSamplerTest, the_panel_draws_its_texts_whole_or_elided_with_the_whole_in_the_tooltip) {
    // Six repeats of a 33-character phrase, less the trailing space, make 197 characters, longer
    // than a row of the panel can show.
    const QString longName = QStringLiteral("Backup of the family photographs ").repeated(6).trimmed();
    const QString markupName = QStringLiteral("<b>Camera</b> card <img src=\"x\"> ") + longName;
    m_monitors->setVolumes({work, SystemVolume{QStringLiteral("/media/long"), longName, 16'000'000'000, 8'000'000'000},
                            SystemVolume{QStringLiteral("/media/card"), markupName, 32'000'000'000, 1'000'000'000}});
    StoragePanel panel([](const QUrl&) {});
    panel.QWidget::show();
    m_desktop.settle();
    ASSERT_FALSE(panel.showsNoVolumes());
    // The checks hold for the width the panel asks for itself, so it is resized to its hint and
    // the layout is run before anything is measured.
    panel.resize(panel.sizeHint());
    QApplication::processEvents();
    EXPECT_LE(panel.width(), 360 + 40) << "the panel keeps to its width";
    const QList<SystemPanelActionRow*> buttons = panel.findChildren<SystemPanelActionRow*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->shownTitle(), QStringLiteral("Show Startup Disk in the File Manager"));
    EXPECT_TRUE(buttons[0]->toolTip().isEmpty());
    // Looks labels up by their full text, since the drawn text of an elided label no longer
    // matches the name. It returns null when there is no such label, hence the assertion before
    // each first use.
    const auto labelOf = [&](const QString& name) -> tunewell::SettingsElidedLabel* {
        for (auto* label : panel.findChildren<tunewell::SettingsElidedLabel*>())
            if (label->fullText() == name) return label;
        return nullptr;
    };
    for (const QString& name : {longName, markupName}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(labelOf(name));
        EXPECT_TRUE(labelOf(name)->isElided());
        // Qt shows a tooltip that looks like rich text as markup, so a volume named with tags
        // would lose them or be drawn in bold. The expected text comes from the helper, and the
        // next check makes sure the raw tag is not in it.
        EXPECT_EQ(labelOf(name)->toolTip(), tunewell::shownToolTip(name));
        EXPECT_FALSE(labelOf(name)->toolTip().contains(QStringLiteral("<b>"))) << "markup drawn as text";
        // An elided label could still stick out of its row, so its rectangle is moved into the
        // panel's coordinates and checked against the panel's own.
        const QRect inPanel(labelOf(name)->mapTo(&panel, QPoint()), labelOf(name)->size());
        EXPECT_TRUE(panel.rect().contains(inPanel)) << "drawn inside the panel";
    }
    ASSERT_TRUE(labelOf(QStringLiteral("Work")));
    EXPECT_FALSE(labelOf(QStringLiteral("Work"))->isElided());
    EXPECT_TRUE(labelOf(QStringLiteral("Work"))->toolTip().isEmpty());

    // A separate row with the same title, since the panel's own button was drawn whole. At 150
    // pixels the title must end in an ellipsis and the whole of it move to the tooltip.
    SystemPanelActionRow narrow(QStringLiteral("folder"), buttons[0]->text(), [] {});
    narrow.resize(150, narrow.sizeHint().height());
    narrow.show();
    QApplication::processEvents();
    EXPECT_TRUE(narrow.shownTitle().endsWith(QChar(0x2026))) << narrow.shownTitle().toStdString();
    EXPECT_EQ(narrow.toolTip(), QStringLiteral("Show Startup Disk in the File Manager"));
}

// Free space that reads the same ("4 GB") draws the same; a new figure or a volume of another name does not.
TEST(StorageWidgetViewTest, draws_the_same_while_the_free_space_reads_the_same) {
    const StorageWidgetView shown{{work}, false, WidgetLayout{{44, 44}, false}};
    SystemVolume moved = work;
    // 4,000,004,096 bytes still read as "4 GB", so the change must not cause a repaint;
    // 3,000,000,000 read as "3 GB" and must.
    moved.available += 4096;
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_TRUE((StorageWidgetView{{moved}, false, shown.layout}.drawsSameAs(shown)));
    moved.available = 3'000'000'000;
    EXPECT_FALSE((StorageWidgetView{{moved}, false, shown.layout}.drawsSameAs(shown)));
    EXPECT_FALSE((StorageWidgetView{{stick}, false, shown.layout}.drawsSameAs(shown)));
    EXPECT_FALSE((StorageWidgetView{{work}, true, shown.layout}.drawsSameAs(shown)));
}

} // namespace
} // namespace quayline
