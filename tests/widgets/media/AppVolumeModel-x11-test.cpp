#include "widgets/media/AppVolumeModel.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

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

    // The volume column of every sink input pactl lists ("-6.02 dB" is half the amplitude), in its order.
    QStringList streamDecibels() const {
        const QString listing = m_server.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
        QStringList volumes;
        QRegularExpressionMatchIterator matches =
            QRegularExpression(QStringLiteral("\\n\\s*Volume:[^\\n]*?/\\s*(-?[0-9.inf]+ dB)")).globalMatch(listing);
        while (matches.hasNext())
            volumes << matches.next().captured(1);
        return volumes;
    }

    test::TemporarySettingsStore m_store;
    test::PrivateSoundServer m_server;
    std::optional<test::ScopedEnvironmentVariable> m_address;
};

TEST_F(AppVolumeX11Test, lists_an_xterm_that_plays_sets_its_streams_and_gives_their_volume_back_after_quit) {
    // The xterm plays one stream, and a second one once the test writes a line to the pipe.
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("second"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const test::XvfbSession::StartedClient xterm = session().startClientWindow(
        QStringLiteral("xterm"),
        {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("pacat --raw < /dev/zero & read line < \"$0\"; exec pacat --raw < /dev/zero"), pipe});
    ASSERT_NE(xterm.pid, 0) << session().errorMessage().toStdString();

    auto model = std::make_unique<AppVolumeModel>(*m_platform);
    model->attach();
    const auto listed = [&]() -> std::optional<AppVolumeEntry> {
        for (const AppVolumeEntry& entry : model->entries())
            if (entry.pid == xterm.pid) return entry;
        return std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return listed() && listed()->isPlaying && model->outputDeviceUID(); },
                                test::helperStartTimeout))
        << "entries: " << model->entries().size();
    EXPECT_FALSE(listed()->name.isEmpty());
    EXPECT_EQ(listed()->audioObjects.size(), 1u);
    EXPECT_EQ(model->outputDeviceName(), QStringLiteral("Speakers"));
    ASSERT_TRUE(test::waitUntil([&] { return streamDecibels() == QStringList{"0.00 dB"}; }));

    model->setVolume(0.5, *listed());
    EXPECT_TRUE(test::waitUntil([&] { return streamDecibels() == QStringList{"-6.02 dB"}; }))
        << streamDecibels().join(", ").toStdString();
    EXPECT_TRUE(model->hasEngines());
    EXPECT_DOUBLE_EQ(model->storedVolumes().at(listed()->key), 0.5);

    // A new stream of the app gets its volume.
    QFile second(pipe);
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write("go\n");
    second.close();
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return streamDecibels() == QStringList({"-6.02 dB", "-6.02 dB"});
        },
        test::helperStartTimeout))
        << streamDecibels().join(", ").toStdString();
    EXPECT_EQ(listed()->audioObjects.size(), 2u);

    // The model goes as it does when the program quits, and the platform right after it: the streams play
    // at their own level again.
    model.reset();
    m_platform.reset();
    EXPECT_TRUE(test::waitUntil([&] {
        return streamDecibels() == QStringList({"0.00 dB", "0.00 dB"});
    })) << streamDecibels().join(", ").toStdString();
}

} // namespace
