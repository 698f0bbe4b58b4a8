#include "widgets/media/AppVolumeModel.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <optional>

namespace {

using namespace quayline;

// A private sound server with a null sink, an X session, and the x11 platform on both.
class AppVolumeX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        // Before the platform and the clients start, so that all of them play into this server.
        m_address.emplace("PULSE_SERVER", m_server.address());
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        WidgetStateStoreBase::removeOrphanedKeys({});
    }
    void TearDown() override {
        WidgetStateStoreBase::removeOrphanedKeys({});
        X11PlatformTest::TearDown();
    }

    // The volume column of the one sink input pactl lists ("-6.02 dB" is half the amplitude).
    std::optional<QString> streamDecibels() const {
        const QString listing = m_server.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\n\\s*Volume:[^\\n]*?/\\s*(-?[0-9.inf]+ dB)")).match(listing);
        if (!match.hasMatch()) return std::nullopt;
        return match.captured(1);
    }

    test::TemporarySettingsStore m_store;
    test::PrivateSoundServer m_server;
    std::optional<test::ScopedEnvironmentVariable> m_address;
};

TEST_F(AppVolumeX11Test, lists_an_xterm_that_plays_sets_its_stream_and_gives_its_volume_back_after_quit) {
    const test::XvfbSession::StartedClient xterm = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  QStringLiteral("pacat --raw < /dev/zero")});
    ASSERT_NE(xterm.pid, 0) << session().errorMessage().toStdString();

    auto model = std::make_unique<AppVolumeModel>(*m_platform);
    model->attach();
    const AppVolumeEntry* listed = nullptr;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            listed = nullptr;
            for (const AppVolumeEntry& entry : model->entries())
                if (entry.pid == xterm.pid) listed = &entry;
            return listed && listed->isPlaying && model->outputDeviceUID();
        },
        test::helperStartTimeout))
        << "entries: " << model->entries().size();
    EXPECT_FALSE(listed->name.isEmpty());
    EXPECT_EQ(listed->audioObjects.size(), 1u);
    EXPECT_EQ(model->outputDeviceName(), QStringLiteral("Speakers"));
    ASSERT_TRUE(test::waitUntil([&] { return streamDecibels() == QStringLiteral("0.00 dB"); }));

    model->setVolume(0.5, *listed);
    EXPECT_TRUE(test::waitUntil([&] { return streamDecibels() == QStringLiteral("-6.02 dB"); }))
        << streamDecibels().value_or("none").toStdString();
    EXPECT_TRUE(model->hasEngines());
    EXPECT_DOUBLE_EQ(model->storedVolumes().at(listed->key), 0.5);

    // The model goes as it does when the program quits: the stream plays at its own level again.
    model.reset();
    EXPECT_TRUE(test::waitUntil([&] { return streamDecibels() == QStringLiteral("0.00 dB"); }))
        << streamDecibels().value_or("none").toStdString();
}

} // namespace
