// The top apps face drawn offscreen in its slots and checked on its pixels, its texts and colours, its panel's
// table, and the live face writing its hover text from the shared sampler.

#include "kit/WidgetTextStyle.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/TopAppsSampler.h"
#include "widgets/system/TopAppsWidget.h"
#include "widgets/system/CPUWidget.h"
#include "widgets/system/DeviceBatteriesWidget.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/NetworkWidget.h"
#include "widgets/system/StorageWidget.h"
#include "widgets/system/SystemStatsWidget.h"
#include "widgets/system/TemperatureWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSystemMonitors.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <QWindow>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Pins the default locale to US English, because texts such as "4.3%" and "512 MB" are compared
// literally and a machine set to another locale would write them differently.
class TopAppsWidgetTest : public testing::Test {
protected:
    TopAppsWidgetTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Leaves the C locale as the default; it does not bring back the locale that was set before
    // the test.
    ~TopAppsWidgetTest() override { QLocale::setDefault(QLocale::c()); }
};

// The name fills the first two fields, so items that must be told apart need different names.
// Memory is fixed at 512 MiB, the figure the panel test reads back as "512 MB".
TopAppItem item(QString name, double cpu, std::optional<QImage> icon = std::nullopt) {
    return TopAppItem{name, name, std::move(icon), cpu, 512ull * 1024 * 1024};
}

// One flat, opaque colour, so that a drawn icon can be recognised by counting pixels of that
// colour.
QImage solid(QColor colour) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Paints on opaque white at exactly the layout's size, so two views with equal layouts can be
// compared as whole images and untouched pixels stay white.
QImage render(const TopAppsWidgetView& view) {
    QImage image(view.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// Pixels near `colour`.
int topAppsColourCount(const QImage& image, const QColor& colour, QRect rect = {}) {
    // The default rectangle is null and stands for the whole image.
    if (rect.isNull()) rect = image.rect();
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the loops
    // have to include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields 0 or 1 and is added as such. Each channel may be off by up to
            // 29: for pure red, 230/20/20 counts and 225/0/0 does not. Alpha is not compared.
            count += std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                     std::abs(c.blue() - colour.blue()) < 30;
        }
    return count;
}

// One slot and what it must show. The count also decides which icon colours the test expects to
// find in the picture.
struct TopAppsSlotCase {
    const char* name;
    double w, h;
    bool vertical;
    int count;
    TopAppsWidgetView::Arrangement arrangement;
};

class TopAppsSlotTest : public TopAppsWidgetTest, public testing::WithParamInterface<TopAppsSlotCase> {};

// The three apps come busiest first and each has an icon colour of its own, so the colours found
// tell which apps were drawn as well as how many.
TEST_P(TopAppsSlotTest, shows_as_many_apps_as_the_slot_has_room_for) {
    const TopAppsSlotCase& row = GetParam();
    const std::vector<TopAppItem> three{item("A", 50, solid(Qt::red)), item("B", 20, solid(Qt::green)),
                                        item("C", 5, solid(Qt::blue))};
    const TopAppsWidgetView view{three, WidgetLayout{{row.w, row.h}, row.vertical}};
    EXPECT_EQ(view.shownCount(), row.count);
    EXPECT_EQ(view.arrangement(), row.arrangement);
    // Each shown app's icon is drawn, and no other.
    const QImage image = render(view);
    // Every row shows at least one app, so red is expected without a condition. With a count of 2,
    // green must be present and blue absent.
    EXPECT_GT(topAppsColourCount(image, Qt::red), 0);
    EXPECT_EQ(topAppsColourCount(image, Qt::green) > 0, row.count >= 2);
    EXPECT_EQ(topAppsColourCount(image, Qt::blue) > 0, row.count >= 3);
}

// The pairs of rows mark the boundaries: a slot 100 wide still holds two apps and one 120 wide
// holds three. The same 44 by 120 slot gives three apps with the vertical flag and a single square
// one without it, so the shape alone does not choose the tall arrangement.
INSTANTIATE_TEST_SUITE_P(
    Slots, TopAppsSlotTest,
    testing::Values(TopAppsSlotCase{"Square", 44, 44, false, 1, TopAppsWidgetView::Arrangement::square},
                    TopAppsSlotCase{"TwoWide", 70, 40, false, 2, TopAppsWidgetView::Arrangement::wide},
                    TopAppsSlotCase{"HundredIsTwo", 100, 40, false, 2, TopAppsWidgetView::Arrangement::wide},
                    TopAppsSlotCase{"Wide", 120, 44, false, 3, TopAppsWidgetView::Arrangement::wide},
                    TopAppsSlotCase{"TallOnAVerticalDock", 44, 120, true, 3, TopAppsWidgetView::Arrangement::tall},
                    TopAppsSlotCase{"TallOnAHorizontalDock", 44, 120, false, 1, TopAppsWidgetView::Arrangement::square}),
    [](const testing::TestParamInfo<TopAppsSlotCase>& info) { return info.param.name; });

// No list yet and an empty list must give the same picture, pixel for pixel.
TEST_F(TopAppsWidgetTest, draws_the_empty_state_without_a_list_and_a_placeholder_without_an_icon) {
    const QImage none = render({std::nullopt, WidgetLayout{{120, 44}, false}});
    EXPECT_EQ(none, render({std::vector<TopAppItem>{}, WidgetLayout{{120, 44}, false}}));
    // Two placeholders differ from the empty state, and from two real icons.
    const QImage placeholders = render({std::vector{item("A", 1), item("B", 1)}, WidgetLayout{{120, 44}, false}});
    EXPECT_NE(placeholders, none);
    // The placeholder must not look like the red test icon, and some of the 5280 pixels must have
    // lost their white, which shows that something was drawn.
    EXPECT_EQ(topAppsColourCount(placeholders, Qt::red), 0);
    EXPECT_LT(topAppsColourCount(placeholders, Qt::white), 120 * 44);
}

TEST_F(TopAppsWidgetTest, formats_and_tints_the_share) {
    // Shares below 10 get one decimal and the others none. The choice is made on the unrounded
    // share: 9.96 is below 10, so it reads "10.0%", while 10 itself reads "10%". Shares above 100
    // are not capped, as several cores can be busy at once.
    EXPECT_EQ(item("A", 4.26).cpuText(), QStringLiteral("4.3%"));
    EXPECT_EQ(item("A", 9.96).cpuText(), QStringLiteral("10.0%"));
    EXPECT_EQ(item("A", 10).cpuText(), QStringLiteral("10%"));
    EXPECT_EQ(item("A", 42.4).cpuText(), QStringLiteral("42%"));
    EXPECT_EQ(item("A", 250).cpuText(), QStringLiteral("250%"));
    const QPalette palette = QApplication::palette();
    // The limits belong to the upper colour: 75 is already orange and 90 already red. The
    // unrounded share is tested, so 74.9 keeps the plain colour although its text reads "75%".
    EXPECT_EQ(item("A", 74.9).cpuColor(palette), widgetForeground(palette, WidgetForeground::primary));
    EXPECT_EQ(item("A", 75).cpuColor(palette), SystemTints::orange());
    EXPECT_EQ(item("A", 89.9).cpuColor(palette), SystemTints::orange());
    EXPECT_EQ(item("A", 90).cpuColor(palette), SystemTints::red());
    EXPECT_EQ(item("A", 180).cpuColor(palette), SystemTints::red());
    EXPECT_EQ(TopAppsWidget::tooltipText({"e", "Editor", std::nullopt, {}, 42.4, 0}),
              QStringLiteral("Editor is using 42% CPU"));
}

TEST_F(TopAppsWidgetTest, the_panel_lists_at_most_eight_apps_with_memory_and_share) {
    // Declared before the panel, so that it is destroyed after it.
    test::TemporarySettingsStore store;
    TopAppsPanel panel;
    EXPECT_TRUE(panel.showsIndicator());
    EXPECT_TRUE(panel.rowTexts().isEmpty());
    std::vector<TopAppItem> items;
    // Ten items with shares from 42.4 down to 33.4, two more than the panel may list.
    for (int i = 0; i < 10; ++i) items.push_back(item(QStringLiteral("App %1").arg(i), 42.4 - i));
    panel.show(items);
    EXPECT_FALSE(panel.showsIndicator());
    // Asserted, because the next check takes the first row and must not run on an empty list.
    ASSERT_EQ(panel.rowTexts().size(), 8);
    EXPECT_EQ(panel.rowTexts().front(), (QStringList{"App 0", "512 MB", "42%"}));
    // An empty list brings the indicator back even after rows were shown.
    panel.show(std::vector<TopAppItem>{});
    EXPECT_TRUE(panel.showsIndicator());
}

// The panel's figures in a locale and an application font: each share is drawn whole inside its label, and every
// label lies inside the panel, for the widest shares a busy machine gives. Devanagari and Bengali digits are drawn
// wider than Latin ones by this machine's fonts.
struct PanelFigures {
    const char* locale;
    const char* family; // none: the application's own
    int pixelSize;
};

// Runs one row's locale and font. The base constructor has set US English by the time this one
// replaces it, and the base destructor resets the locale afterwards, so only the font needs
// restoring here.
class TopAppsPanelFiguresTest : public TopAppsWidgetTest, public testing::WithParamInterface<PanelFigures> {
protected:
    // The current font is saved before the change. It also serves as the starting point, so a row
    // without a family changes nothing but the size.
    TopAppsPanelFiguresTest()
        : m_font(QApplication::font()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
        QFont font = m_font;
        if (GetParam().family) font.setFamily(QString::fromLatin1(GetParam().family));
        font.setPixelSize(GetParam().pixelSize);
        QApplication::setFont(font);
    }
    // The application font is shared by the whole process and would otherwise carry over into
    // later tests.
    ~TopAppsPanelFiguresTest() override { QApplication::setFont(m_font); }

    QFont m_font;
};

TEST_P(TopAppsPanelFiguresTest, every_share_is_drawn_whole_inside_the_panel) {
    test::TemporarySettingsStore store;
    TopAppsPanel panel;
    std::vector<TopAppItem> items;
    // The shares cover four digits, three wide digits, a round hundred, one with a decimal and
    // zero. The long name and a memory of 1022 GiB compete with them for the row's width.
    for (const double share : {1500.0, 888.0, 100.0, 9.9, 0.0})
        items.push_back({QStringLiteral("app"), QStringLiteral("A Program With A Rather Long Name"), std::nullopt,
                         share, 1022ull << 30});
    panel.show(items);
    // The panel's own show takes a list and hides the inherited one, so the window has to be shown
    // through the qualified name.
    panel.QWidget::show();
    // The labels' sizes and places are measured below, so the panel must really be on screen and
    // laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QList<QLabel*> shares = panel.findChildren<QLabel*>(QStringLiteral("topAppsShare"));
    // One share label for each item; without this check the loop below would pass on an empty
    // list.
    ASSERT_EQ(shares.size(), qsizetype(items.size()));
    for (const QLabel* share : shares) {
        // Measured with the label's own font, which may differ from the application's, and against
        // the area left inside its margins.
        const QFontMetrics metrics(share->font());
        EXPECT_LE(metrics.horizontalAdvance(share->text()), share->contentsRect().width()) << share->text().toStdString();
    }
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        // Labels that are hidden within the panel are skipped, since nothing of them is drawn.
        if (!label->isVisibleTo(&panel)) continue;
        // A label may sit inside a nested widget, so its corner is mapped into the panel's
        // coordinates before the rectangles are compared.
        const QRect placed(label->mapTo(&panel, QPoint()), label->size());
        EXPECT_TRUE(panel.rect().contains(placed)) << label->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    LocalesAndFonts, TopAppsPanelFiguresTest,
    testing::Values(PanelFigures{"en_US", nullptr, 16}, PanelFigures{"en_US", "URW Gothic", 20},
                    PanelFigures{"de_DE", nullptr, 16}, PanelFigures{"de_DE", "URW Gothic", 20},
                    PanelFigures{"fa_IR", nullptr, 16}, PanelFigures{"mr_IN", nullptr, 20},
                    PanelFigures{"bn_BD", "URW Gothic", 16}),
    [](const testing::TestParamInfo<PanelFigures>& info) {
        // Test names may hold only letters, digits and underscores, so the family loses its
        // spaces: "URW Gothic" at 20 under en_US becomes en_US_URWGothic_20px. Locale, family and
        // size together keep the names unique.
        return QStringLiteral("%1_%2_%3px")
            .arg(QString::fromLatin1(info.param.locale),
                 info.param.family ? QString::fromLatin1(info.param.family).remove(u' ') : QStringLiteral("Default"))
            .arg(info.param.pixelSize)
            .toStdString();
    });

TEST_F(TopAppsWidgetTest, a_live_face_leases_the_sampler_and_writes_its_own_hover_text) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    auto monitors = std::make_shared<platform::sim::SimSystemMonitors>();
    monitors->attachProcessTable(&desktop.processTable());
    platform::sim::SimProcessTable::Process busy;
    busy.pid = 500;
    busy.parent = 1;
    busy.executablePath = QStringLiteral("/usr/bin/encoder");
    // Starts at zero processor time, so the time set later is the whole difference between two
    // passes.
    busy.usage = platform::ProcessTable::TaskUsage{0, 4096};
    desktop.processTable().addProcess(busy);
    SystemSamplerRegistry::install(&desktop.platform(), monitors);
    {
        // The face, the panel and the window live in this block, so their leases must be gone when
        // the count is checked after it.
        const TopAppsWidget module;
        BuiltInWidgetContext first;
        first.instanceId = QStringLiteral("first");
        first.size = {44, 44};
        // Differs from the first in its instance id alone, so the two hover texts can be told
        // apart by nothing else.
        BuiltInWidgetContext second = first;
        second.instanceId = QStringLiteral("second");
        const std::unique_ptr<BuiltInWidgetFace> face = module.dockView(first);
        // A panel alone never writes a hover text.
        std::unique_ptr<QWidget> panel(module.panelView(second, {}));
        // The face counts as visible only through a window it is attached to. Becoming visible
        // takes real events, hence the wait, while the sampler runs on the desktop's virtual time.
        QWindow window;
        window.resize(44, 44);
        window.show();
        face->visibility().attach(&window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return face->visibility().isVisible(); }));
        EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::topApps), 1);
        // The first pass sets the baseline and the second follows a second later. The process
        // gains 0.5 s of processor time between them, and 0.5 s over 1 s gives the 50% expected
        // below.
        desktop.advance(500ms);
        ASSERT_TRUE(desktop.processTable().setTaskUsage(500, platform::ProcessTable::TaskUsage{500'000'000ull, 4096}));
        desktop.advance(1s);
        EXPECT_EQ(module.tooltip(first), QStringLiteral("encoder is using 50% CPU"));
        EXPECT_FALSE(module.tooltip(second));
        const std::shared_ptr<TopAppsSampler> sampler = SystemSamplerRegistry::topAppsSampler();
        ASSERT_TRUE(sampler && sampler->apps());
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        face->paint(painter, QSizeF(44, 44));
        painter.end();
        // The empty state at the same size is the reference: a face that had not picked up the
        // sampler's list would paint just this.
        QImage empty(44, 44, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::white);
        QPainter emptyPainter(&empty);
        TopAppsWidgetView{std::nullopt, WidgetLayout{{44, 44}, false}}.paint(emptyPainter, QApplication::palette());
        emptyPainter.end();
        EXPECT_NE(image, empty);
    }
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::topApps), 0);
    // Pending work is finished before the registry is emptied, and the registry must let go of the
    // platform before the local desktop is destroyed.
    desktop.settle();
    SystemSamplerRegistry::install(nullptr, nullptr);
}

TEST_F(TopAppsWidgetTest, a_face_painted_before_its_lease_makes_no_sampler) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>());
    std::vector<std::unique_ptr<BuiltInWidgetModule>> modules;
    modules.push_back(std::make_unique<CPUWidget>());
    modules.push_back(std::make_unique<MemoryWidget>());
    modules.push_back(std::make_unique<NetworkWidget>());
    modules.push_back(std::make_unique<TemperatureWidget>());
    modules.push_back(std::make_unique<StorageWidget>());
    modules.push_back(std::make_unique<SystemStatsWidget>());
    modules.push_back(std::make_unique<TopAppsWidget>());
    modules.push_back(std::make_unique<DeviceBatteriesWidget>());
    BuiltInWidgetContext context;
    context.instanceId = QStringLiteral("painted");
    context.size = {44, 44};
    // The faces are painted without being attached to a window, so none has become visible and
    // taken a lease.
    for (const std::unique_ptr<BuiltInWidgetModule>& module : modules) {
        const std::unique_ptr<BuiltInWidgetFace> face = module->dockView(context);
        // Only the act of painting matters; the pixels are not looked at, so the image is not
        // filled first.
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        face->paint(painter, QSizeF(44, 44));
        painter.end();
        // Every face is checked against all the listed keys, so a sampler made under another
        // module's key is found too.
        for (SystemSamplerKey key : {SystemSamplerKey::cpu, SystemSamplerKey::memory, SystemSamplerKey::network,
                                     SystemSamplerKey::temperature, SystemSamplerKey::topApps,
                                     SystemSamplerKey::deviceBatteries})
            EXPECT_FALSE(SystemSamplerRegistry::hasEntry(key)) << module->name().toStdString();
    }
    SystemSamplerRegistry::install(nullptr, nullptr);
}

// The face repaints when a shown app's share reads differently, its colour or icon changes: not for a share that
// rounds to the same text, nor for an app the slot leaves out.
TEST_F(TopAppsWidgetTest, draws_the_same_while_the_shown_apps_read_the_same) {
    // A 44 by 44 slot shows one app, so Files is drawn and Music is left out.
    const TopAppsWidgetView square{std::vector<TopAppItem>{item(QStringLiteral("Files"), 4.31), item(QStringLiteral("Music"), 2)},
                                   WidgetLayout{{44, 44}, false}};
    const QPalette palette = QApplication::palette();
    TopAppsWidgetView next = square;
    // 4.31 and 4.34 both read "4.3%", and Music's change cannot be seen, so the pictures are
    // equal. At 4.5 the text itself changes.
    next.items->at(0).cpuPercent = 4.34;
    next.items->at(1).cpuPercent = 3;
    EXPECT_TRUE(next.drawsSameAs(square, palette));
    next.items->at(0).cpuPercent = 4.5;
    EXPECT_FALSE(next.drawsSameAs(square, palette));
    // Starts again from the original, so that the icon is the only difference.
    next = square;
    next.items->at(0).icon = solid(Qt::red);
    EXPECT_FALSE(next.drawsSameAs(square, palette));
    // Losing the list altogether is a visible change. The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_FALSE((TopAppsWidgetView{std::nullopt, square.layout}.drawsSameAs(square, palette)));
}

} // namespace
} // namespace quayline
