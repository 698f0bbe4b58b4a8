#pragma once

// A widget's pane on the Stacks page of the built `quayline` program's settings window, on a private display: the
// program started with one single-slot stack of the widget first on its bar (empty preference folders otherwise),
// the window opened from the status item, and the stack's row lit through the search with the widget's options
// under it. Suites that include this header define QUAYLINE_EXECUTABLE.

#include "app/SettingsWindowRun.h"

namespace quayline::test {

class StackOptionsRun : public SettingsWindowRun {
protected:
    static constexpr const char* instanceId = "w1";

    // Starts the program with the stack holding one widget of `typeId` (`fields`: more JSON members of the
    // instance), `more` entries of a Python dict after it, with the pointer away from the bar.
    void launchWithWidget(const QString& typeId, const QString& fields = {}, const QString& more = {}) {
        ASSERT_TRUE(writePreferences(
            configHome(),
            QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, 'widgetStackLibrary': "
                           "['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                           "[{\"id\": \"%1\", \"typeId\": \"%2\", \"contentScale\": 1.0%3}]}']%4}")
                .arg(QLatin1String(instanceId), typeId, fields, more)));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("400")}));
        ASSERT_NO_FATAL_FAILURE(launch());
    }
    void quit() {
        m_quayline.terminate();
        ASSERT_TRUE(m_quayline.waitForFinished(10000));
    }
    // The bar's first tile, a square at its leading end, on the screen, once the dock is at rest; empty before.
    QRect firstTile() const {
        const QImage atRest = dockAtRest();
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (atRest.isNull() || !dock) return {};
        const QRect pill = pillOf(atRest);
        return QRect(dock->frame.topLeft() + QPoint(pill.left(), pill.top()), QSize(pill.height(), pill.height()));
    }
    // Opens the window from the tray and lights the Stacks page's head: `inside` is the window's inside, `row` the
    // column of the stack's editor, under the lit band, once the light has gone.
    void openTheStacksPane(QRect& inside, QRect& row, quint32& settingsWindow) {
        ASSERT_NO_FATAL_FAILURE(
            openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
        const QRect shown = inside;
        ASSERT_TRUE(
            waitUntil([&] { return litBand(grabFramebuffer(session()).copy(shown)).isEmpty(); }, helperStartTimeout));
        // "Show Widgets" heads the page; the chosen stack's editor stands beside the list under it: from here on `row`
        // is that column, above the widget's pane.
        ASSERT_NO_FATAL_FAILURE(pageDownToTheWidgetPane(inside, row));
    }
    void closeTheWindow(quint32 settingsWindow) {
        ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
        ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    }
    // The tile's pixels once two looks agree; null when they did not in time.
    QImage settledTile(const QRect& tile) const {
        QImage now, last;
        const bool settled = waitUntil(
            [&] {
                now = grabFramebuffer(session()).copy(tile);
                const bool steady = now == last;
                last = now;
                return steady;
            },
            helperStartTimeout);
        return settled ? now : QImage();
    }
    // The stack's library as the program last stored it.
    QString storedStacks() const { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")); }
};

} // namespace quayline::test
