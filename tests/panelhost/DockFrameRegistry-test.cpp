/*
 * Checks, on a simulated desktop with two screens, how rectangles in dock window coordinates
 * become screen rectangles and when they reach the panel host. A test calls setFrame; the registry
 * stores the rectangle and, when key, screen and window fit, gives the host a new base rectangle
 * and a move, which RecordingHost keeps for the assertions. The fixture starts with those
 * conditions met, so a parameterised case breaks one and expects no move. The remaining tests
 * cover removal by prefix and probes, whose screen rectangle follows a live widget.
 */
#include "panelhost/DockFrameRegistry.h"

#include "panelhost/AnchorProbe.h"
#include "panelhost/AnchoredPanelHost.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <ostream>

namespace quayline {
namespace {

// The panel host as the registry sees it, recording what it was asked to do.
class RecordingHost : public QObject, public AnchoredPanelHost {
public:
    // The answers come straight from public fields, so a test changes what the registry sees by
    // assigning a field; nothing tells the registry about it.
    bool showsPanel() const override { return shows; }
    std::optional<QString> panelAnchorFrameKey() const override { return key; }
    std::optional<platform::DisplayInfo> panelScreen() const override { return screen; }
    void setPanelBaseAnchorRect(const QRectF& rect) override { base = rect; }
    std::optional<QRectF> panelMagnifiedAnchorRect() const override {
        // Works from the base set last, so a caller that asks before setting the new base gets the
        // rectangle of the old one.
        if (!magnifies || !base) return std::nullopt;
        // Screen y grows upward here: a base of (160, 150, 48, 40) becomes (150, 150, 68, 60), 10
        // wider on both sides and 20 taller at the top.
        return base->adjusted(-10, 0, 10, 20);
    }
    void movePanelToAnchor(const QRectF& rect) override { moves.append(rect); }

    bool shows = true;
    std::optional<QString> key = QStringLiteral("app-1");
    std::optional<platform::DisplayInfo> screen;
    bool magnifies = false;
    std::optional<QRectF> base;
    QList<QRectF> moves;
};

platform::DisplayInfo screen(const QString& name, const QRectF& frame, quint32 displayID) {
    platform::DisplayInfo screen;
    screen.name = name;
    screen.frame = frame;
    screen.displayID = displayID;
    return screen;
}

// Two screens side by side, 982 points high; the dock window stands on the first at screen (100, 100).
class DockFrameRegistryTest : public ::testing::Test {
protected:
    DockFrameRegistryTest() {
        m_desktop.addDisplay(screen(QStringLiteral("Built-in"), {0, 0, 1512, 982}, 1));
        m_desktop.addDisplay(screen(QStringLiteral("External"), {1512, 0, 1512, 982}, 2));
        // Qt counts y downward: the window covers y 782 to 882 of 982, so its bottom is at screen
        // y 982 - 882 = 100 and its top at 200.
        m_window.setGeometry(100, 782, 400, 100);
        m_registry.setWindow(&m_window);
        m_registry.setAnchoredPanelHost(&m_host);
        m_host.screen = display(0);
    }

    platform::DisplayInfo display(int index) const { return m_desktop.platform().displays().displays().value(index); }

    platform::sim::SimDesktop m_desktop;
    QWidget m_window;
    // Takes the platform of m_desktop, so it must be declared after it. Destruction runs the other
    // way, m_host first, so the registry outlives its host at teardown.
    DockFrameRegistry m_registry{m_desktop.platform()};
    RecordingHost m_host;
};

TEST_F(DockFrameRegistryTest, a_change_of_the_anchor_frame_moves_the_shown_panel_once) {
    // Window coordinates, top-left origin: y 10 in a window whose top is at screen y 200 is screen y 150.
    m_registry.setFrame(QStringLiteral("app-1"), QRectF(10, 10, 48, 40));
    ASSERT_EQ(m_host.moves.size(), 1);
    EXPECT_EQ(m_host.moves[0], QRectF(110, 150, 48, 40));
    EXPECT_EQ(m_host.base, QRectF(110, 150, 48, 40));

    m_registry.setFrame(QStringLiteral("app-1"), QRectF(10, 10, 48, 40));
    EXPECT_EQ(m_host.moves.size(), 1) << "the same rectangle again stores nothing and moves nothing";

    // While the panel follows the magnification it goes to the magnified icon; the base is the registered frame.
    m_host.magnifies = true;
    m_registry.setFrame(QStringLiteral("app-1"), QRectF(60, 10, 48, 40));
    ASSERT_EQ(m_host.moves.size(), 2);
    EXPECT_EQ(m_host.base, QRectF(160, 150, 48, 40));
    // 150 is 10 left of the new base at 160. The old base at 110 would give 100, so the registry
    // must set the base before it asks for the magnified rectangle.
    EXPECT_EQ(m_host.moves[1], QRectF(150, 150, 68, 60));
}

struct StillCase {
    const char* name;
    // A plain function pointer, to which the captureless lambdas of the table convert; whatever
    // they change has to come in through the parameters.
    void (*arrange)(DockFrameRegistryTest& test, RecordingHost& host, QWidget& window, DockFrameRegistry& registry);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StillCase. Without it a failure prints the raw bytes of the struct.
void PrintTo(const StillCase& row, std::ostream* out) {
    *out << row.name;
}

class DockFrameRegistryStillTest : public DockFrameRegistryTest, public ::testing::WithParamInterface<StillCase> {
public:
    // display() is protected and the lambdas of the table are not members, so this public method
    // hands them the screens.
    platform::DisplayInfo screenAt(int index) const { return display(index); }
};

TEST_P(DockFrameRegistryStillTest, leaves_the_panel) {
    // Has to run before setFrame, since that call is what would move the panel; a condition broken
    // afterwards would come too late.
    GetParam().arrange(*this, m_host, m_window, m_registry);
    m_registry.setFrame(QStringLiteral("app-1"), QRectF(10, 10, 48, 40));
    EXPECT_TRUE(m_host.moves.isEmpty());
    EXPECT_EQ(m_host.base, std::nullopt);
    EXPECT_EQ(m_registry.frame(QStringLiteral("app-1")), QRectF(10, 10, 48, 40)) << "the frame is stored all the same";
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, DockFrameRegistryStillTest,
    ::testing::Values(
        StillCase{"another_key",
                  [](auto&, RecordingHost& host, QWidget&, auto&) { host.key = QStringLiteral("app-2"); }},
        StillCase{"no_anchor_key", [](auto&, RecordingHost& host, QWidget&, auto&) { host.key.reset(); }},
        StillCase{"panel_on_another_screen",
                  [](DockFrameRegistryTest& test, RecordingHost& host, QWidget&, auto&) {
                      // The cast holds because arrange is called from the
                      // DockFrameRegistryStillTest body alone, with that test as its argument.
                      host.screen = static_cast<DockFrameRegistryStillTest&>(test).screenAt(1);
                  }},
        StillCase{"panel_without_a_screen", [](auto&, RecordingHost& host, QWidget&, auto&) { host.screen.reset(); }},
        StillCase{"window_gone",
                  [](auto&, RecordingHost&, QWidget&, DockFrameRegistry& registry) { registry.setWindow(nullptr); }},
        StillCase{"no_panel_shown", [](auto&, RecordingHost& host, QWidget&, auto&) { host.shows = false; }},
        StillCase{"no_host", [](auto&, RecordingHost&, QWidget&,
                                DockFrameRegistry& registry) { registry.setAnchoredPanelHost(nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockFrameRegistryTest, a_window_on_the_panels_second_screen_moves_it_and_a_gone_host_is_left_alone) {
    // x 1700 lies on the second screen, which starts at 1512, so the host's screen changes with
    // it. The anchor lands at 1700 + 10 = 1710.
    m_window.setGeometry(1700, 782, 400, 100);
    m_host.screen = display(1);
    m_registry.setFrame(QStringLiteral("app-1"), QRectF(10, 10, 48, 40));
    EXPECT_EQ(m_host.moves, QList<QRectF>{QRectF(1710, 150, 48, 40)});

    auto host = std::make_unique<RecordingHost>();
    host->screen = display(1);
    m_registry.setAnchoredPanelHost(host.get());
    // Destroyed while still registered, without a setAnchoredPanelHost(nullptr) first, so the
    // registry must notice by itself that the host has ended.
    host.reset();
    m_registry.setFrame(QStringLiteral("app-1"), QRectF(20, 10, 48, 40)); // must not reach the gone host
    EXPECT_EQ(m_registry.frame(QStringLiteral("app-1")), QRectF(20, 10, 48, 40));
}

TEST_F(DockFrameRegistryTest, remove_frames_drops_the_prefixed_keys_not_kept) {
    m_registry.setFrame(QStringLiteral("pinned-0"), QRectF(0, 0, 10, 10));
    m_registry.setFrame(QStringLiteral("pinned-1"), QRectF(10, 0, 10, 10));
    m_registry.setFrame(QStringLiteral("pinnedArea"), QRectF(0, 0, 20, 10));
    m_registry.setFrame(QStringLiteral("trash"), QRectF(30, 0, 10, 10));
    // Of the two keys that start with "pinned-", the keep list saves pinned-0. pinnedArea has no
    // hyphen and so does not match the prefix.
    m_registry.removeFrames(QStringLiteral("pinned-"), {QStringLiteral("pinned-0")});
    EXPECT_TRUE(m_registry.frame(QStringLiteral("pinned-0")));
    EXPECT_FALSE(m_registry.frame(QStringLiteral("pinned-1")));
    EXPECT_TRUE(m_registry.frame(QStringLiteral("pinnedArea")));
    EXPECT_TRUE(m_registry.frame(QStringLiteral("trash")));
    EXPECT_EQ(m_registry.screenFrame(QStringLiteral("pinned-1")), std::nullopt);
}

TEST_F(DockFrameRegistryTest, a_probe_stands_where_its_view_is_and_follows_its_id) {
    // A child of m_window although it is on the stack: it is destroyed at the end of the test,
    // before the window, and so takes itself out of the window's children.
    QWidget row(&m_window);
    row.setGeometry(200, 20, 60, 30);
    auto probe = std::make_unique<AnchorProbe>(&row, &m_registry, QStringLiteral("row-1"));
    EXPECT_EQ(probe->geometry(), QRect(0, 0, 60, 30)) << "the probe takes its view's size";
    EXPECT_TRUE(probe->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-1")), std::nullopt) << "not in a shown window";

    m_window.show();
    // The row's bottom is 20 + 30 = 50 below the window's top at screen y 200, hence 150. Ten
    // points taller, it ends at 140.
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-1")), QRectF(300, 150, 60, 30));
    row.setGeometry(200, 20, 80, 40);
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-1")), QRectF(300, 140, 80, 40));

    probe->setAnchorId(QStringLiteral("row-2"));
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-1")), std::nullopt);
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-2")), QRectF(300, 140, 80, 40));

    // Another view took the id: removing the old probe's entry leaves the newer one.
    QWidget other(&m_window);
    other.setGeometry(0, 0, 10, 10);
    // A child created after its window was shown stays hidden until shown itself. The row needed
    // no such call, as it existed before m_window.show().
    other.show();
    m_registry.registerProbe(QStringLiteral("row-2"), &other);
    m_registry.removeProbe(QStringLiteral("row-2"), probe.get());
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-2")), QRectF(100, 190, 10, 10));
    // Destroying the probe must spare an entry that now belongs to another view, just as the
    // explicit removal above does.
    probe.reset();
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-2")), QRectF(100, 190, 10, 10));

    AnchorProbe gone(&row, &m_registry, QStringLiteral("row-3"));
    EXPECT_TRUE(m_registry.probeScreenFrame(QStringLiteral("row-3")));
    { AnchorProbe replaced(&row, &m_registry, QStringLiteral("row-4")); }
    EXPECT_EQ(m_registry.probeScreenFrame(QStringLiteral("row-4")), std::nullopt) << "a dismantled probe is removed";
}

} // namespace
} // namespace quayline
