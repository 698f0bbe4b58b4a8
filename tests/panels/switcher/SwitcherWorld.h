/*
 * Builds a switcher on a simulated desktop, so that a test drives keys, pointer and time by hand
 * and then looks at the session, the panel and the frontmost app. A key goes through the simulated
 * tap and the router to the switcher, which asks the injected fetcher for its list: `previews`,
 * handed back at once or held in `fetches` until the test answers. Queued work runs when the
 * desktop settles or its clock advances, so the key and answer helpers settle before they return.
 */
#pragma once

// The simulated desktop the switcher's tests share.

#include "panels/switcher/WindowSwitcherController.h"

#include "core/DebugLogger.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/WindowPreviewCard.h"
#include "panels/switcher/WindowSwitcherSessionPreviewPanelContent.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::KeyTapDisposition;
namespace Mod = platform::KeyTapModifier;

constexpr quint32 keyTab = 48, keyEscape = 53, keyReturn = 36, keyLeft = 123, keyDown = 125;

// A simulated desktop with three apps, the window service, the key router, the panel host and the switcher.
// Session lists come from `fetches`, answered by the test when it chooses (or at once with `answerAtOnce`).
class SwitcherWorld : public ::testing::Test {
public:
    // The settings are written before the objects that may read them are built. `store` and
    // `desktop` are declared ahead of the other members, so both exist by now. Tests of the
    // delayed panel overwrite the preview timing set here.
    SwitcherWorld() {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
        SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::immediate);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        platform::DisplayInfo display;
        display.name = QStringLiteral("Built-in");
        display.frame = {0, 0, 1440, 900};
        display.visibleFrame = {0, 0, 1440, 880};
        display.isMain = true;
        display.displayID = 1;
        desktop.addDisplay(display);
        desktop.input().setPointerPosition({700, 300});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        for (const auto& [pid, name] : {std::pair{100, "Notes"}, {200, "Mail"}, {300, "Files"}}) {
            const QString identifier = QStringLiteral("org.example.") + QString::fromLatin1(name).toLower();
            desktop.addApp({.pid = pid, .bundleIdentifier = identifier, .name = QString::fromLatin1(name)});
            const auto window = desktop.addWindow({.ownerPid = pid,
                                                   .title = QString::fromLatin1(name),
                                                   .frame = {50.0 + pid, 50, 600, 400},
                                                   .isOnScreen = true});
            // The list is still empty when Notes is added, so Notes alone is marked focused and a
            // forward session starts on index 1, Mail.
            previews.append(preview(window, identifier, pid, previews.isEmpty()));
        }
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        EXPECT_TRUE(desktop.advance(1s));
        router = std::make_unique<KeyboardInputRouter>(desktop.platform());
        host = std::make_unique<PanelCoordinator>(desktop.platform());
        PanelCoordinator::setShared(host.get());
        switcher = std::make_unique<WindowSwitcherController>(desktop.platform(), *service, *router);
        // Each request adds its flag to `restricted`, answered or not, so that list's size counts
        // the fetches. With `answerAtOnce` the callback runs inside the request, with `previews`
        // as they are at that moment.
        switcher->setPreviewFetcher([this](bool restrict, WindowSwitcherController::PreviewsDone done) {
            restricted.append(restrict);
            if (answerAtOnce)
                done(previews);
            else
                fetches.append(std::move(done));
        });
        switcher->start();
        EXPECT_TRUE(desktop.settle());
    }
    // The switcher goes first because it was given references to the service and the router, and
    // the shared host pointer is cleared before the host is freed. The facade stops tracking and
    // the desktop settles while the facade is still alive, so work queued until then can still
    // reach it.
    ~SwitcherWorld() override {
        switcher.reset();
        PanelCoordinator::setShared(nullptr);
        host.reset();
        router.reset();
        service.reset();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
        DebugLogger::uninstall();
    }

    // Static, so the panel content test can use it without a desktop. Window 7 of org.example.mail
    // gets the id org.example.mail-7 and the app name mail. No image is set, so the entry counts
    // as one without a picture.
    static WindowPreview preview(qint64 windowId, const QString& bundleId, std::int32_t pid, bool focused) {
        WindowPreview p;
        p.id = bundleId + u'-' + QString::number(windowId);
        p.windowId = windowId;
        p.bundleId = bundleId;
        p.appName = bundleId.section(u'.', -1);
        p.ownerPID = pid;
        p.isFocused = focused;
        return p;
    }
    // Indexes the test's own list, not the session's, which can be shorter or in another order.
    qint64 idAt(int index) const { return previews.at(index).windowId; }

    // The modifiers go down first (the key-down tap comes on for them), then the key.
    KeyTapDisposition press(quint32 keyCode, quint64 modifiers = Mod::option | Mod::leftOption) {
        // Modifiers are sent just when they differ, so two Tabs in a row fall within one hold of
        // Option.
        if (desktop.keyTap().currentModifierFlags() != modifiers) {
            desktop.keyTap().setModifiers(modifiers);
            EXPECT_TRUE(desktop.settle());
        }
        const KeyTapDisposition disposition = desktop.keyTap().press(keyCode);
        EXPECT_TRUE(desktop.settle());
        return disposition;
    }
    void release() {
        desktop.keyTap().setModifiers(0);
        EXPECT_TRUE(desktop.settle());
    }
    // The callback stays in `fetches` after it is called, so an index keeps meaning the same
    // request.
    void answer(int fetch, QList<WindowPreview> list) {
        fetches.at(fetch)(std::move(list));
        EXPECT_TRUE(desktop.settle());
    }
    bool panelShown() const { return host->currentlyDisplayedID() == WindowSwitcherController::panelID; }
    // Null when the host has no container, or when its container holds no switcher grid.
    WindowSwitcherSessionPreviewPanelContent* content() const {
        return host->currentContainer()
                   ? host->currentContainer()->findChild<WindowSwitcherSessionPreviewPanelContent*>()
                   : nullptr;
    }
    std::optional<pid_t> frontmost() const {
        const auto app = desktop.platform().workspace().frontmostApplication();
        return app ? std::optional<pid_t>(app->pid) : std::nullopt;
    }
    QStringList logLines() { return test::debugLogLines(desktop, QStringLiteral("[Switcher]")); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    std::unique_ptr<KeyboardInputRouter> router;
    std::unique_ptr<PanelCoordinator> host;
    std::unique_ptr<WindowSwitcherController> switcher;
    QList<WindowPreview> previews; // Notes (focused), Mail, Files
    QList<WindowSwitcherController::PreviewsDone> fetches;
    QList<bool> restricted;
    bool answerAtOnce = true;
};

} // namespace
} // namespace quayline
