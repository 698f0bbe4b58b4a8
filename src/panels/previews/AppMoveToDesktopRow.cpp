/*
 * Builds a row whose child panel lists the desktops an app's windows can go to, followed by the
 * app's native assignment section if there is one. The constructor decides whether there is
 * anything to offer, and ChildPanelRow gets a factory that makes the child panel from m_inputs.
 * Choosing a desktop leads to the static moveWindows, which collects the windows, queues the move
 * on the facade's event loop and dismisses the panel. The queued work holds copies and a guarded
 * facade pointer, so it does not need the row to exist any more.
 */
#include "panels/previews/AppMoveToDesktopRow.h"

#include "core/SafeLocalizedFormat.h"
#include "dock/cells/ChildPanelRow.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "model/IconGestureActions.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString moveWindowsTitle() {
    //: Action to move all app windows to a chosen desktop space
    return QCoreApplication::translate("Quayline", "Move Windows to Desktop");
}

// The desktops and the native assignment section of one app.
class MoveToDesktopChildPanel : public QWidget {
public:
    MoveToDesktopChildPanel(platform::Platform& platform, const AppMoveToDesktopRow::Inputs& shown,
                            const QList<DesktopSpace>& desktops) {
        // The submenu's rows have no symbols: no empty column lines them up with the row that opened it.
        AppMoveToDesktopRow::Inputs inputs = shown;
        inputs.spacingMetrics.reservesIconColumn = false;
        // Desktops come first and the assignment section second. Either may be missing, but the
        // row is not created when both are.
        QList<QWidget*> content;
        if (!desktops.isEmpty()) {
            auto* rows = new QWidget();
            auto* column = new QVBoxLayout(rows);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->setAlignment(Qt::AlignHCenter);
            for (const DesktopSpace& desktop : desktops) {
                DrawerActionRow::Options options;
                if (desktop.isCurrent)
                    //: Marks the desktop space currently shown
                    options.subtitle = QCoreApplication::translate("Quayline", "Current Desktop");
                else
                    options.subtitle = desktop.screenName;
                options.panelTextStyle = DrawerActionRow::currentPanelTextStyle();
                // The action keeps its own copies of the app, the desktop and the dismiss
                // callback, but only a reference to the platform, which must outlive it.
                column->addWidget(new DrawerActionRow(
                    SafeLocalizedFormat::format("Desktop %lld", qlonglong(desktop.number)), std::nullopt,
                    inputs.spacingMetrics,
                    [&platform, app = inputs.runningApp, desktop, dismiss = inputs.onDismiss] {
                        AppMoveToDesktopRow::moveWindows(platform, app, desktop, dismiss);
                    },
                    options));
            }
            //: Section header for moving app windows to a desktop space
            content.append(
                new PanelSection(inputs.spacingMetrics,
                                 QCoreApplication::translate("Quayline", "Move Windows to Desktop", "section header"),
                                 false, false, std::nullopt, nullptr, rows));
        }
        // Does not depend on the desktops: an app that is not running can still have this section
        // alone.
        if (inputs.assignTo)
            content.append(
                new NativeDockMenuSectionView(inputs.spacingMetrics, *inputs.assignTo, nullptr, 0, inputs.perform));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PanelLayout(inputs.spacingMetrics, 200, 360, content));
    }
};

} // namespace

AppMoveToDesktopRow::AppMoveToDesktopRow(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Decided once, from the inputs given at construction; nothing later creates the row, so m_row
    // stays null for good.
    if (availableDesktops().isEmpty() && !m_inputs.assignTo) {
        hide();
        return;
    }
    // The factory reads m_inputs through this whenever it runs. That holds because the layout
    // makes m_row a child of this widget, so the two are deleted together.
    m_row = new ChildPanelRow(m_inputs.spacingMetrics, QStringLiteral("rectangle.portrait.and.arrow.forward"),
                              rowTitle(), m_inputs.childPanelDepth, false, [this]() -> QWidget* {
                                  return new MoveToDesktopChildPanel(m_platform, m_inputs, availableDesktops());
                              });
    layout->addWidget(m_row);
}

QList<DesktopSpace> AppMoveToDesktopRow::availableDesktops() const {
    // With a single desktop there is nowhere else to go, so the list counts as empty. From two on
    // it is returned whole, the current desktop included.
    if (!m_inputs.runningApp || !m_inputs.canMoveWindows || m_inputs.desktops.size() < 2) return {};
    return m_inputs.desktops;
}

QString AppMoveToDesktopRow::rowTitle() const {
    // The section's own header serves as title only when the section is all there is to show; with
    // desktops on offer, or without a header, the general title is used.
    if (availableDesktops().isEmpty() && m_inputs.assignTo && m_inputs.assignTo->header)
        return *m_inputs.assignTo->header;
    return moveWindowsTitle();
}

void AppMoveToDesktopRow::moveWindows(platform::Platform& platform, const std::optional<platform::RunningApp>& app,
                                      const DesktopSpace& desktop, const std::function<void()>& onDismiss) {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    std::vector<GestureWindow> windows;
    // Without an app, a facade or a state for the app, the list stays empty: nothing is queued,
    // but onDismiss still runs at the end.
    if (paneforge::AppWindowState* state = app && facade ? facade->appStateForApplication(*app) : nullptr)
        for (const paneforge::CapturedWindow& window : state->windows())
            if (!window.isMinimized && !window.isFullscreen)
                windows.push_back({window.id, window.isMinimized, window.isFullscreen});
    if (!windows.empty()) {
        // Qt drops the queued call if the facade, its receiver, is destroyed first; the guard also
        // serves the callbacks made inside it, which may find the facade gone.
        QPointer<paneforge::Paneforge> guard(facade);
        // Queued even when the caller is already on the facade's thread, so there the panel is
        // dismissed before the first window moves.
        QMetaObject::invokeMethod(
            facade,
            [&platform, guard, windows, desktop, app = *app] {
                if (!guard) return;
                IconGestureActions::Services services;
                services.moveWindow = [guard](const GestureWindow& window, qint64 space) {
                    // A failed move is reported as false, because an exception must not travel out
                    // through Qt's event loop.
                    try {
                        guard->moveWindowIDToSpace(window.windowID, std::uint64_t(space));
                        return true;
                    } catch (const std::exception&) {
                        return false;
                    }
                };
                services.moveWindowAndReposition = [&platform, guard, desktop](const GestureWindow& window,
                                                                               qint64 space, const QString&) {
                    // Only the id was kept when the windows were collected, so the full record is
                    // looked up now. A window no longer stored, or a desktop without a screen,
                    // counts as a failed move.
                    const std::optional<paneforge::CapturedWindow> record = guard->storedWindow(window.windowID);
                    if (!record || !desktop.screen) return false;
                    try {
                        // The new origin comes back through the callback, which checks the guard
                        // itself before it sets the position.
                        paneforge::WindowSpaces::moveWindowAndReposition(platform, *record, std::uint64_t(space),
                                                                         *desktop.screen,
                                                                         [guard, record](const QPointF& origin) {
                                                                             if (guard)
                                                                                 guard->setPosition(*record, origin);
                                                                         });
                        return true;
                    } catch (const std::exception&) {
                        return false;
                    }
                };
                // Both services have to be filled in before this line, since the struct is moved
                // into the actions here.
                IconGestureActions actions(platform, std::move(services));
                const std::optional<QString> screen =
                    desktop.screen ? std::optional<QString>(desktop.screen->name) : std::nullopt;
                actions.moveWindowsToSpace(windows, screen, qint64(desktop.spaceID), false, app);
            },
            Qt::QueuedConnection);
    }
    if (onDismiss) onDismiss();
}

} // namespace quayline
