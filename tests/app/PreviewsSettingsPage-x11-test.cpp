// The preview panels' and shelf's settings pages of the built `quayline` program on a private X display: a control
// found by search and changed as a user does, then its effect on the dock's real panels.

#include "SettingsWindowRun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>

namespace quayline::test {
namespace {

class PreviewsPageRun : public SettingsWindowRun {
protected:
    // A terminal whose windows the dock previews, pinned, with previews opening under a resting pointer.
    void startWithAPreviewedTerminal() {
        ASSERT_NO_FATAL_FAILURE(installApp(QStringLiteral("org.example.CardTerm"), QStringLiteral("Term"),
                                           QStringLiteral("CardTerm"), termIcon));
        const QJsonObject pinned{{"app", QJsonObject{{"bundleIdentifier", "org.example.CardTerm"}, {"name", "Term"}}}};
        ASSERT_TRUE(writeDefaultProfile(configHome(), {pinned},
                                        QStringLiteral("'hasCompletedOnboarding': True, 'enableWindowPreviews': True, "
                                                       "'hoverToActivate': True")));
        m_term = session().startClientWindow(QStringLiteral("xterm"),
                                             {QStringLiteral("-class"), QStringLiteral("CardTerm"),
                                              QStringLiteral("-bg"), termBackground.name(), QStringLiteral("-geometry"),
                                              QStringLiteral("30x8+10+40")});
        ASSERT_NE(m_term.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(launch());
    }
    void TearDown() override {
        SettingsWindowRun::TearDown();
        if (!m_term.process) return;
        m_term.process->kill();
        m_term.process->waitForFinished(5000);
    }
    // Our window above the dock, other than the settings window, that shows the terminal's pixels.
    std::optional<QRect> previewPanel(quint32 settingsWindow) const {
        for (const quint32 shown : windowsOfQuayline(session(), true)) {
            if (shown == settingsWindow || (m_dock && shown == m_dock->window)) continue;
            const auto geometry = geometryOf(session(), shown);
            if (geometry && m_dock && geometry->frame.height() >= 60 && geometry->frame.top() < m_dock->frame.top() &&
                colourCount(grabRootWindow(session()), geometry->frame, termBackground, 40) >= 400)
                return geometry->frame;
        }
        return std::nullopt;
    }
    // Rests the pointer on the terminal's icon and returns the frame of the panel that opens, once it holds still;
    // then takes the pointer off the dock and waits for the panel to go.
    std::optional<QRect> hoverPreviewFrame(quint32 settingsWindow) {
        const std::optional<QPoint> icon = iconOnDock(session(), termIcon, m_dock);
        if (!icon) return std::nullopt;
        if (!xdotool({QStringLiteral("mousemove"), QString::number(icon->x()), QString::number(icon->y())}))
            return std::nullopt;
        const std::optional<QRect> frame = settledLook([&] { return previewPanel(settingsWindow); });
        xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
        waitUntil([&] { return !previewPanel(settingsWindow); }, helperStartTimeout);
        return frame;
    }

    const QColor termIcon{255, 0, 0};
    const QColor termBackground{255, 0, 255};
    XvfbSession::StartedClient m_term;
};

TEST_F(PreviewsPageRun, preview_width_slid_to_its_end_on_shared_style_widens_the_real_preview_cards) {
    ASSERT_NO_FATAL_FAILURE(startWithAPreviewedTerminal());
    const std::optional<QRect> before = hoverPreviewFrame(0);
    ASSERT_TRUE(before) << "no preview opened under the resting pointer";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("width limit"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    // The slider runs along the card's lower edge: a click on its track takes the keys, End moves it to 500.
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.left() + row.width() / 2, row.bottom() - 14)));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("End")}));
    ASSERT_TRUE(waitUntil([&] { return stored("previewCardWidth", "500.0"); }, helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("previewCardWidth")).toStdString();

    const std::optional<QRect> after = hoverPreviewFrame(settingsWindow);
    ASSERT_TRUE(after) << "no preview opened after the change";
    EXPECT_GE(after->width(), before->width() + 120)
        << "the panel was " << before->width() << " wide and is " << after->width();
}

} // namespace
} // namespace quayline::test
