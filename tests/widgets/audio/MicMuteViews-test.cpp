/*
 * Tests the microphone widget from its painted face up to its live panel. The face tests need no
 * model: they hand a made-up snapshot to the view, check its layout and count coloured pixels in a
 * rendered image. The widget tests install a shared model over simulated hardware, then show, tap
 * and hide faces and panels while watching the model's counts of attachments and meter clients.
 * What is shown has to be given back when hidden or destroyed, or listeners and the input stream
 * would stay open.
 */
#include "widgets/audio/MicMuteWidget.h"

#include "core/SymbolCatalog.h"
#include "kit/WidgetSlider.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimAudioInputTap.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/audio/MicMuteLivePanel.h"
#include "widgets/audio/MicMuteLiveView.h"
#include "widgets/audio/MicMuteModel.h"
#include "widgets/audio/MicMutePanel.h"
#include "widgets/audio/MicMuteView.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

using namespace quayline;
namespace audio = platform::audio;

constexpr std::uint32_t microphone = 11;

// A device that can be toggled, with the two things that vary between faces left to the caller. No
// level means that the view has nothing to meter.
MicMuteSnapshot liveSnapshot(bool muted, std::optional<double> level) {
    MicMuteSnapshot snapshot;
    snapshot.hasDevice = true;
    snapshot.deviceName = "Studio Microphone";
    snapshot.isMuted = muted;
    snapshot.canToggle = true;
    snapshot.level = level;
    snapshot.permission = 3;
    return snapshot;
}

QImage render(const MicMuteView& view) {
    QImage image(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Filled with transparency, the parts the view leaves
    // unpainted are skipped by the pixel count.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// How many pixels of the rectangle are mostly of one hue: red (r > g + b) or green (g > r + b).
int countPixels(const QImage& image, const QRectF& rect, bool red) {
    int count = 0;
    // Rounding outwards to whole pixels can pass the image's edge, where pixelColor() has no valid
    // pixel to read.
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faint pixels, as on smoothed edges, do not count.
            if (c.alpha() < 128) continue;
            // Grey counts as neither hue: for (128, 128, 128), 128 is not more than 256. That is
            // how bars turned grey are told from lit ones.
            if (red ? c.red() > c.green() + c.blue() : c.green() > c.red() + c.blue()) ++count;
        }
    return count;
}

struct FaceCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    MicMuteView::Kind kind;
    // 0 means that the layout must have no bar area, and the axis is then not compared.
    int bars;
    Qt::Orientation axis;
    bool hasName;
};

class MicMuteFaceTest : public ::testing::TestWithParam<FaceCase> {};

// One slot is laid out and painted twice, live and muted, so that a change of colour can be put
// down to the mute state alone.
TEST_P(MicMuteFaceTest, lays_out_the_badge_status_name_and_bars_by_the_slot) {
    const FaceCase& face = GetParam();
    const MicMuteView view{face.size, face.isVertical, liveSnapshot(false, 0.5)};
    const MicMuteView::Layout parts = view.layout();
    EXPECT_EQ(parts.kind, face.kind);
    EXPECT_EQ(parts.barCount, face.bars);
    EXPECT_EQ(parts.bars.has_value(), face.bars > 0);
    if (parts.bars) EXPECT_EQ(parts.barAxis, face.axis);
    EXPECT_EQ(parts.name.has_value(), face.hasName);
    const QRectF slot(QPointF(0, 0), face.size);
    EXPECT_TRUE(slot.contains(parts.badge));
    // Half a pixel of slack on each side allows for bars placed on fractions of a pixel. The badge
    // gets none.
    if (parts.bars) EXPECT_TRUE(slot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(*parts.bars));
    const double m = std::min(face.size.width(), face.size.height());
    // The badge is sized by the slot's shorter side: a compact slot of 44 by 44 gives 0.86 * 44 =
    // 37.84, a tall one of 44 by 96 gives 0.74 * 44 = 32.56.
    const double badge = face.kind == MicMuteView::Kind::compact ? 0.86
                         : face.kind == MicMuteView::Kind::tall  ? 0.74
                                                                 : 0.78;
    EXPECT_NEAR(parts.badge.width(), badge * m, 1e-9);

    // Live bars light green at half their count; the same face muted shows them grey, the badge red.
    const QImage live = render(view);
    if (parts.bars) EXPECT_GT(countPixels(live, *parts.bars, false), 0);
    EXPECT_EQ(countPixels(live, parts.badge, true), 0);
    const MicMuteView mutedView{face.size, face.isVertical, liveSnapshot(true, 0.5)};
    const QImage muted = render(mutedView);
    EXPECT_GT(countPixels(muted, parts.badge, true), 0);
    if (parts.bars) EXPECT_EQ(countPixels(muted, *parts.bars, false), 0);
}

// Room decides what is shown beside the badge. At 44 high, a width of 96 has a name and no bars,
// while 160 has both, with 10 bars. 120 by 64 has bars and no name. Of the tall slots, the longer
// one gains a name and turns its bars vertical.
INSTANTIATE_TEST_SUITE_P(
    Slots, MicMuteFaceTest,
    ::testing::Values(FaceCase{"compact", {44, 44}, false, MicMuteView::Kind::compact, 0, Qt::Horizontal, false},
                      FaceCase{"wide_small", {96, 44}, false, MicMuteView::Kind::wide, 0, Qt::Horizontal, true},
                      FaceCase{"wide_large", {120, 64}, false, MicMuteView::Kind::wide, 6, Qt::Horizontal, false},
                      FaceCase{"wide_very_long", {160, 44}, false, MicMuteView::Kind::wide, 10, Qt::Horizontal, true},
                      FaceCase{"tall", {44, 96}, true, MicMuteView::Kind::tall, 6, Qt::Horizontal, false},
                      FaceCase{"tall_very_long", {60, 200}, true, MicMuteView::Kind::tall, 6, Qt::Vertical, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MicMuteFace, every_symbol_it_draws_resolves) {
    for (const char* name : {"mic", "mic.fill", "mic.slash", "mic.slash.fill", "waveform", "lock"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
}

TEST(MicMuteFace, names_and_tooltips) {
    EXPECT_EQ(MicMuteView::shortName("Studio Microphone"), "Studio Mic");
    // With nothing but a space before the word, there is no name to keep, so the text stays as it
    // is.
    EXPECT_EQ(MicMuteView::shortName(" Microphone"), " Microphone");
    EXPECT_EQ(MicMuteView::shortName("Headset"), "Headset");
    EXPECT_EQ(MicMuteWidget::tooltipText(liveSnapshot(true, std::nullopt)), "Studio Microphone is muted");
    EXPECT_EQ(MicMuteWidget::tooltipText(liveSnapshot(false, std::nullopt)), "Studio Microphone is live");
    EXPECT_EQ(MicMuteWidget::tooltipText(MicMuteSnapshot()), "No Microphone");
    // Without a level no bars are drawn, whatever the slot.
    EXPECT_FALSE((MicMuteView{{160, 44}, false, liveSnapshot(false, std::nullopt)}.layout().bars));
}

// The long word does not fit the 44 pixel width. The name is dropped as a whole while the bars
// keep their place.
TEST(MicMuteFace, a_tall_name_with_a_word_too_wide_is_left_out) {
    MicMuteSnapshot snapshot = liveSnapshot(false, 0.5);
    snapshot.deviceName = "Extraordinarilywidemodelname Microphone";
    const MicMuteView::Layout parts = MicMuteView{{44, 200}, true, snapshot}.layout();
    EXPECT_FALSE(parts.name);
    EXPECT_TRUE(parts.bars);
}

// Gives the widget a shared model over a microphone with both a mute switch and a volume. No
// permission is set, so a test that meters either sets it or answers the prompt.
class MicMuteWidgetTest : public ::testing::Test {
protected:
    MicMuteWidgetTest() {
        WidgetStateStoreBase::removeOrphanedKeys({});
        m_hardware.addDevice(microphone, "builtin-mic", "Studio Microphone");
        m_hardware.setProperty(microphone, {audio::mute, audio::inputScope, 0}, std::uint32_t(0));
        m_hardware.setProperty(microphone, {audio::volumeScalar, audio::inputScope, 0}, 0.4f);
        m_hardware.setProperty(audio::systemObject, {audio::defaultInputDevice, audio::globalScope, 0},
                               std::uint32_t(microphone));
        m_desktop.settle();
        // Installed after the device is settled, so the shared model starts on a platform that
        // already has its default input.
        MicMuteModel::install(&m_desktop.platform());
    }
    ~MicMuteWidgetTest() override {
        // The destructor's body runs before the members are destroyed, so the shared model is
        // detached from the platform while the desktop still exists.
        MicMuteModel::install(nullptr);
        WidgetStateStoreBase::removeOrphanedKeys({});
    }
    BuiltInWidgetContext context(QSizeF size, bool showLevel) const {
        BuiltInWidgetContext context;
        context.size = size;
        context.instanceId = "one";
        context.options.stored["showLevel"] = WidgetOptionValue::fromBool(showLevel);
        return context;
    }
    // Stands in for the host: no window is involved, so the test both sets the state and sends the
    // signal. The state goes first, so that a slot that reads it back finds the new value.
    static void show(BuiltInWidgetFace& face, bool visible) {
        face.visibility().setOnScreen(visible);
        Q_EMIT face.visibility().visibilityChanged(visible);
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    platform::sim::SimAudioHardware& m_hardware =
        static_cast<platform::sim::SimAudioHardware&>(m_desktop.platform().audioHardware());
    platform::sim::SimAudioInputTap& m_tap =
        static_cast<platform::sim::SimAudioInputTap&>(m_desktop.platform().audioInputTap());
    platform::sim::SimPermissions& m_permissions =
        static_cast<platform::sim::SimPermissions&>(m_desktop.platform().permissions());
    MicMuteWidget m_widget;
};

// Metering needs three things at once: a face on screen, a slot longer than it is wide and the
// option turned on. The square face lacks the shape and the second lacks the option, so both
// attach without a meter.
TEST_F(MicMuteWidgetTest, only_a_visible_elongated_face_with_the_option_meters) {
    m_permissions.setMicrophoneStatus(3);
    MicMuteModel* model = MicMuteModel::shared();
    auto square = m_widget.dockView(context({44, 44}, true));
    auto off = m_widget.dockView(context({120, 44}, false));
    auto wide = m_widget.dockView(context({120, 44}, true));
    show(*square, true);
    show(*off, true);
    EXPECT_EQ(model->attachments(), 2);
    EXPECT_EQ(model->meterClients(), 0);
    show(*wide, true);
    EXPECT_EQ(model->meterClients(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return m_tap.isRunning(); }));
    show(*wide, false);
    EXPECT_EQ(model->meterClients(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return !m_tap.isRunning(); }));
    // The first two faces are still on screen here, so their destruction has to give back the
    // attachments.
    square.reset();
    off.reset();
    wide.reset();
    EXPECT_EQ(model->attachments(), 0);
    EXPECT_EQ(model->listenerCount(), 0);
}

TEST_F(MicMuteWidgetTest, a_tap_mutes_and_the_panel_follows) {
    MicMuteModel* model = MicMuteModel::shared();
    const BuiltInWidgetTap tap = m_widget.tap(context({44, 44}, false));
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    // The action runs directly, and the new state is read without a wait from both the hardware
    // and the tooltip.
    tap.action();
    EXPECT_EQ(std::get<std::uint32_t>(*m_hardware.value(microphone, {audio::mute, audio::inputScope, 0})), 1u);
    EXPECT_EQ(m_widget.tooltip(context({44, 44}, false)), "Studio Microphone is muted");

    // The caller owns the panel, which the unique_ptr deletes at the end of the test.
    std::unique_ptr<QWidget> widget(m_widget.panelView(context({44, 44}, false), {}));
    auto* live = qobject_cast<MicMuteLivePanel*>(widget.get());
    ASSERT_TRUE(live);
    // Not asked yet: the panel asks only through its button, then meters without reopening.
    widget->show();
    EXPECT_EQ(model->attachments(), 1);
    MicMutePanel& panel = live->panel();
    EXPECT_EQ(panel.statusLabel()->text(), "Muted");
    EXPECT_EQ(panel.muteButton()->text(), "Unmute");
    // isVisibleTo() asks whether the button would show if the panel did, so the result does not
    // hang on the state of any window above the panel.
    EXPECT_TRUE(panel.accessButton()->isVisibleTo(live));
    EXPECT_EQ(panel.accessButton()->text(), "Show Input Level");
    EXPECT_EQ(m_permissions.microphonePrompts(), 0);
    panel.accessButton()->click();
    EXPECT_EQ(m_permissions.microphonePrompts(), 1);
    m_permissions.answerMicrophonePrompt(true);
    // The answer arrives later, so metering is waited for. The button then gives way to the bars
    // within the same open panel.
    ASSERT_TRUE(test::waitUntil([&] { return live->isMetering(); }));
    EXPECT_TRUE(panel.levelBars()->isVisibleTo(live));
    EXPECT_FALSE(panel.accessButton()->isVisibleTo(live));
    EXPECT_TRUE(panel.volumeSlider()->isVisibleTo(live));

    // The tap at the start left the device muted, so this click makes it live, and the status and
    // button texts swap roles.
    panel.muteButton()->click();
    EXPECT_EQ(panel.statusLabel()->text(), "Live");
    EXPECT_EQ(panel.muteButton()->text(), "Mute");
    // Hiding is enough to end both the attachment and the meter lease, although the panel itself
    // still exists.
    widget->hide();
    EXPECT_EQ(model->attachments(), 0);
    EXPECT_EQ(model->meterClients(), 0);
}

TEST_F(MicMuteWidgetTest, without_a_device_the_panel_shows_only_its_empty_state) {
    m_hardware.setProperty(audio::systemObject, {audio::defaultInputDevice, audio::globalScope, 0}, std::uint32_t(0));
    m_desktop.settle();
    std::unique_ptr<QWidget> widget(m_widget.panelView(context({44, 44}, false), {}));
    auto* live = qobject_cast<MicMuteLivePanel*>(widget.get());
    widget->show();
    EXPECT_TRUE(live->panel().emptyState()->isVisibleTo(live));
    EXPECT_FALSE(live->panel().muteButton()->isVisibleTo(live));
    EXPECT_FALSE(live->panel().volumeSlider()->isVisibleTo(live));
    // Every line of its texts has room: a wrapped hint keeps its second line.
    QCoreApplication::processEvents();
    int wrapped = 0;
    for (QLabel* label : live->panel().emptyState()->findChildren<QLabel*>()) {
        if (!label->wordWrap()) continue;
        ++wrapped;
        // heightForWidth() is the height the wrapped text needs at the label's actual width; a
        // smaller label would cut off its last line.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        // The text must need more than one line's height, or the check above would say nothing
        // about a second line.
        EXPECT_GT(label->heightForWidth(label->width()), QFontMetrics(label->font()).height())
            << "the hint runs over two lines at the panel's width";
    }
    // Guards the loop: if no label wrapped, it would pass without having checked anything.
    EXPECT_EQ(wrapped, 1);
}

} // namespace
