/*
 * Runs the app volume widget, its shared model, its live panel and its tile against a simulated
 * desktop and audio hardware. Installing a platform makes the shared model available, and
 * installing null takes it away. The views attach to that one model while visible, so the tests
 * follow its attachment count as views come and go, and read the simulated hardware to see which
 * volume reaches a stream.
 */
#include "widgets/media/AppVolumeWidget.h"

#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetStateStore.h"
#include "widgets/media/AppVolumeLivePanel.h"
#include "widgets/media/AppVolumeLiveView.h"
#include "widgets/media/AppVolumeModel.h"
#include "widgets/media/AppVolumePanel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>

namespace {

using namespace quayline;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

// The shared model over a simulated desktop with a speaker, a quiet app at 40 % and a silent one at 100 %.
class AppVolumeWidgetTest : public ::testing::Test {
protected:
    // Device, apps and streams are in place and settled before install, so the model meets a
    // finished desktop. The 0.45 and the name Headphones set here are what the tooltip check
    // expects as "45% on Headphones".
    AppVolumeWidgetTest() {
        WidgetStateStoreBase::removeOrphanedKeys({});
        m_hardware.addDevice(10, "speakers", "Headphones");
        m_hardware.setProperty(10, {audio::virtualMainVolume, audio::outputScope, 0}, 0.45f);
        m_hardware.setProperty(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, 0},
                               std::uint32_t(10));
        for (const auto& [pid, identifier, stream] :
             {std::tuple(1000, "org.quiet", 100u), std::tuple(1100, "org.silent", 110u)}) {
            m_desktop.processTable().addProcess({.pid = pid, .parent = 1});
            m_desktop.addApp({.pid = pid, .bundleIdentifier = identifier, .name = identifier});
            m_hardware.addProcessObject(stream, pid, QString(), false);
        }
        m_desktop.settle();
        AppVolumeModel::install(&m_desktop.platform());
    }
    // This body runs before the members are destroyed, so the model is taken down while the
    // desktop still exists, and the keys are cleared while the temporary store is still in place.
    ~AppVolumeWidgetTest() override {
        AppVolumeModel::install(nullptr);
        WidgetStateStoreBase::removeOrphanedKeys({});
    }

    BuiltInWidgetContext context(bool onlyPlaying) const {
        BuiltInWidgetContext context;
        context.size = {120, 44};
        context.instanceId = QStringLiteral("one");
        context.options.stored[QStringLiteral("showOnlyPlaying")] = WidgetOptionValue::fromBool(onlyPlaying);
        context.options.stored[QStringLiteral("allowBoost")] = WidgetOptionValue::fromBool(true);
        context.services.clock = &m_desktop.platform().clock();
        context.services.scheduler = &m_desktop.platform().scheduler();
        return context;
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Bound from m_desktop, so it must stay declared after it.
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    const AppVolumeWidget m_widget;
};

// The attachment count starts at 0, is 1 with the panel shown and 2 with the tile on screen, and
// returns to 0 once the face is destroyed and the panel hidden.
TEST_F(AppVolumeWidgetTest, one_model_serves_every_view_and_its_panel_lists_what_the_option_asks_for) {
    AppVolumeModel* model = AppVolumeModel::shared();
    ASSERT_TRUE(model);
    EXPECT_EQ(AppVolumeModel::shared(), model);
    EXPECT_EQ(model->attachments(), 0);

    std::unique_ptr<QWidget> panel(m_widget.panelView(context(true), [] {}));
    auto* live = qobject_cast<AppVolumeLivePanel*>(panel.get());
    ASSERT_TRUE(live);
    panel->show();
    m_desktop.settle();
    EXPECT_EQ(model->attachments(), 1);
    EXPECT_TRUE(model->allowsBoost()) << "from the instance's option";
    EXPECT_EQ(m_widget.tooltip(context(true)), "45% on Headphones");
    ASSERT_EQ(model->entries().size(), 2u);
    EXPECT_TRUE(live->panel().rowStates().empty()) << "nothing plays and nothing is changed";
    // No settle follows, so the panel has to pick up the change within the call. The app does not
    // play; being changed from 100% is what earns it a row.
    model->setVolume(0.4, model->entries()[0]);
    ASSERT_EQ(live->panel().rowStates().size(), 1u);
    EXPECT_EQ(live->panel().rowStates()[0].percent, "40%");
    // Sliding it back to 100 % takes its row out from under the slider.
    Q_EMIT live->panel().rowSlider("org.quiet")->valueChanged(1.0);
    m_desktop.settle();
    EXPECT_TRUE(live->panel().rowStates().empty());
    EXPECT_TRUE(live->panel().emptyNote()->isVisibleTo(live));
    model->setVolume(0.4, model->entries()[0]);

    // The tile's face holds its own attachment while it can be seen.
    std::unique_ptr<BuiltInWidgetFace> face = m_widget.dockView(context(false));
    QSignalSpy repaints(face.get(), &BuiltInWidgetFace::repaintRequested);
    face->visibility().setOnScreen(true);
    Q_EMIT face->visibility().visibilityChanged(true);
    EXPECT_EQ(model->attachments(), 2);
    model->setVolume(0.5, model->entries()[0]);
    EXPECT_GE(repaints.count(), 1);
    face.reset();
    panel->hide();
    EXPECT_EQ(model->attachments(), 0);
    EXPECT_EQ(model->listenerCount(), 0);
}

TEST_F(AppVolumeWidgetTest, going_away_with_the_container_gives_the_streams_their_volume_back) {
    AppVolumeModel* model = AppVolumeModel::shared();
    model->attach();
    model->setVolume(0.3, model->entries()[1]);
    m_desktop.settle();
    EXPECT_FLOAT_EQ(std::get<float>(*m_hardware.value(110, {audio::processVolume, audio::globalScope, 0})), 0.3f);
    // Built while the model still exists, but first shown after it has gone.
    std::unique_ptr<QWidget> panel(m_widget.panelView(context(false), [] {}));
    AppVolumeModel::install(nullptr);
    EXPECT_FALSE(AppVolumeModel::shared());
    // Read without settling in between, so the stream must be back at 1.0 by the time install
    // returns.
    EXPECT_FLOAT_EQ(std::get<float>(*m_hardware.value(110, {audio::processVolume, audio::globalScope, 0})), 1.0f);
    // Views that outlive it draw an empty mixer.
    panel->show();
    panel->hide();
    // With no model there is no level or device to describe, and the tooltip comes back empty.
    EXPECT_FALSE(m_widget.tooltip(context(false)));
}

} // namespace
