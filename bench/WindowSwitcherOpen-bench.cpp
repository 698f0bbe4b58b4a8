// From Alt+Tab to the window switcher's first painted frame with 20 xterms, the panel shown at once: the real
// switcher on a private Xvfb with openbox, whose own Alt+Tab is taken out. Alt is held (XTest), then the clock
// starts just before Tab is posted through XTest and stops when the first expose or update of the mapped
// "window-switcher" panel window that painted any of its widgets has been handled, the flush to the X server
// included. A second figure starts where the key-down reaches the keyboard router's handlers, which leaves out the
// X server's and the key tap's share. Every window's picture is cached by a first session. Escape ends each
// session and Alt is released; the panel is unmapped before the next press. p50 and p99 are counters, in ms.

#include "XvfbBench.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSwitcherController.h"
#include "platform/Platform.h"
#include "platform/x11/X11KeyTap.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using quayline::bench::FirstFrameProbe;
using quayline::bench::percentile;
using quayline::test::waitUntil;

constexpr xcb_keysym_t altKey = 0xffe9, tabKey = 0xff09, escapeKey = 0xff1b;

// Keys posted through XTest on a connection of its own, as a person's keyboard would press them.
class XTestKeyboard {
public:
    explicit XTestKeyboard(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(m_connection)) return;
        // Looked up once, so that no round trip to the server falls inside a measurement.
        m_alt = keycode(altKey);
        m_tab = keycode(tabKey);
        m_escape = keycode(escapeKey);
    }
    ~XTestKeyboard() { xcb_disconnect(m_connection); }

    bool isUsable() const {
        if (xcb_connection_has_error(m_connection)) return false;
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
        return xtest && xtest->present && m_alt && m_tab && m_escape;
    }
    void pressAlt() { fake(XCB_KEY_PRESS, m_alt); }
    void releaseAlt() { fake(XCB_KEY_RELEASE, m_alt); }
    void typeTab() { type(m_tab); }
    void typeEscape() { type(m_escape); }
    void flush() { xcb_flush(m_connection); }

private:
    void type(xcb_keycode_t code) {
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
    }
    void fake(std::uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    xcb_keycode_t keycode(xcb_keysym_t key) const {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        if (!reply) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int i = 0; i < count * perCode && !found; ++i)
            if (syms[i] == key) found = xcb_keycode_t(setup->min_keycode + i / perCode);
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection;
    xcb_keycode_t m_alt = 0, m_tab = 0, m_escape = 0;
};

// The switcher with the services it reads, on a private X server with xterms.
class SwitcherDesktop {
public:
    explicit SwitcherDesktop(quayline::test::XvfbSession& session)
        : m_session(session)
        , m_keys(session.display()) {
        m_error = setUp();
    }
    ~SwitcherDesktop() {
        m_keys.releaseAlt();
        m_keys.flush();
        m_timing.reset();
        m_switcher.reset();
        PanelCoordinator::setShared(nullptr);
        m_host.reset();
        m_router.reset();
        m_service.reset();
        if (m_facade) m_facade->stopTracking();
        paneforge::Paneforge::setShared(nullptr);
        m_facade.reset();
        m_platform.reset();
    }

    const QString& error() const { return m_error; }
    PanelCoordinator& host() const { return *m_host; }
    WindowSwitcherController& switcher() const { return *m_switcher; }
    XTestKeyboard& keys() { return m_keys; }
    // When a key-down last reached the router's handlers, by the probe's clock.
    std::optional<std::int64_t>& keyDownAt() { return m_keyDownAt; }
    void setProbe(FirstFrameProbe* probe) { m_probe = probe; }

    bool startXterms(int count) {
        while (int(m_xterms.size()) < count) {
            const auto xterm = m_session.startClientWindow(QStringLiteral("xterm"), {});
            if (!xterm.window || !waitUntil([&] { return m_facade->storedWindow(xterm.window).has_value(); }, 60s)) {
                m_error = QStringLiteral("an xterm did not show: ") + m_session.errorMessage();
                return false;
            }
            m_xterms.push_back(xterm);
        }
        return true;
    }

    // Holds Alt until the switcher's chords are grabbed.
    bool holdAlt() {
        m_keys.pressAlt();
        m_keys.flush();
        return waitUntil([&] { return m_keyTap->hasGrabs(); });
    }
    void pressTab() {
        m_keys.typeTab();
        m_keys.flush();
    }
    // Escape ends the session, then Alt goes up; true once the panel window is gone.
    bool endSession() {
        m_keys.typeEscape();
        m_keys.releaseAlt();
        m_keys.flush();
        return waitUntil([&] {
            QWindow* window = m_host->windowHandle();
            return !m_switcher->isActive() && !m_host->isVisible() && (!window || !window->isExposed());
        });
    }

    bool allShownWithPictures(int count) const {
        const QList<WindowPreview>& shown = m_switcher->panelState().previews();
        return shown.size() == count && std::all_of(shown.begin(), shown.end(), [](const WindowPreview& preview) {
                   return preview.image && !preview.image->isNull();
               });
    }

    // A first session captures every window; later sessions read the pictures from the window store.
    bool cacheCaptures(int count) {
        if (!holdAlt()) return false;
        pressTab();
        if (!waitUntil([&] { return m_switcher->isActive() && m_host->isVisible(); }, 30s)) return false;
        QList<std::uint32_t> ids;
        for (const qint64 id : m_switcher->sessionWindowIDs())
            ids.append(std::uint32_t(id));
        if (ids.size() != count) return false;
        m_service->previewCaptureScheduler().request(ids, [](std::uint32_t, const QImage&) {});
        const bool cached = waitUntil(
            [&] {
                return std::all_of(ids.begin(), ids.end(), [&](std::uint32_t id) {
                    const auto window = m_facade->storedWindow(id);
                    return window && window->cachedPreview && !window->cachedPreview->isNull();
                });
            },
            60s);
        return endSession() && cached;
    }

private:
    QString setUp() {
        if (!m_keys.isUsable()) return QStringLiteral("no XTest keyboard on the private display");
        if (!m_folder.isValid()) return QStringLiteral("no private preferences folder");
        m_platform = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
        if (!m_platform) return QStringLiteral("no x11 platform");
        m_keyTap = dynamic_cast<platform::x11::X11KeyTap*>(&m_platform->keyTap());
        if (!m_keyTap) return QStringLiteral("no x11 key tap");
        SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
        SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::immediate);
        // The pictures outlive the run; by default they expire after 30 s, and a session that ends at once
        // takes no new ones.
        SettingsStore::write(SettingsKeys::windowPreviewCacheDuration(), 3600.0);
        m_facade = std::make_unique<paneforge::Paneforge>(*m_platform);
        paneforge::Paneforge::setShared(m_facade.get());
        m_service = std::make_unique<QuaylineService>(*m_platform);
        m_service->configurePaneforge();
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
        m_host = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_host.get());
        m_switcher = std::make_unique<WindowSwitcherController>(*m_platform, *m_service, *m_router);
        m_switcher->start();
        // Registered after the switcher, so asked before it; it only notes the time and passes the key on.
        m_timing = m_router->registerHandler(KeyboardInputRouter::Priority::panel, false,
                                             [this](const platform::KeyTapEvent& event) {
                                                 if (event.type == platform::KeyTapEventType::keyDown && m_probe &&
                                                     !m_keyDownAt)
                                                     m_keyDownAt = m_probe->sinceStartNs();
                                                 return false;
                                             });
        return {};
    }

    quayline::test::XvfbSession& m_session;
    XTestKeyboard m_keys;
    quayline::test::PrivatePreferencesFolder m_folder;
    quayline::test::TemporarySettingsStore m_store;
    std::unique_ptr<platform::Platform> m_platform;
    platform::x11::X11KeyTap* m_keyTap = nullptr;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<PanelCoordinator> m_host;
    std::unique_ptr<WindowSwitcherController> m_switcher;
    std::unique_ptr<KeyboardInputRouter::Registration> m_timing;
    FirstFrameProbe* m_probe = nullptr;
    std::optional<std::int64_t> m_keyDownAt;
    std::vector<quayline::test::XvfbSession::StartedClient> m_xterms;
    QString m_error;
};

// The server of runOnPrivateXvfb; the desktop goes before it.
quayline::test::XvfbSession* xvfb = nullptr;
std::unique_ptr<SwitcherDesktop> desktop;

// What keeps the measurement from starting; empty when `count` xterms run and their pictures are cached.
QString prepare(int count) {
    if (!xvfb->isRunning()) return QStringLiteral("no Xvfb: ") + xvfb->errorMessage();
    if (!desktop) desktop = std::make_unique<SwitcherDesktop>(*xvfb);
    if (!desktop->error().isEmpty()) return desktop->error();
    if (!desktop->startXterms(count)) return desktop->error();
    if (!desktop->cacheCaptures(count)) return QStringLiteral("the captures were not cached");
    return {};
}

void altTabToFirstFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    if (const QString error = prepare(count); !error.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    FirstFrameProbe probe(desktop->host());
    desktop->setProbe(&probe);
    std::vector<double> milliseconds;
    std::vector<double> fromHandlerMilliseconds; // from the key-down's dispatch to our handlers
    for (auto _ : state) {
        if (!desktop->holdAlt()) {
            state.SkipWithError("the switcher's chords were not grabbed");
            break;
        }
        desktop->keyDownAt().reset();
        probe.start();
        desktop->pressTab();
        if (!waitUntil([&] { return probe.elapsedNs().has_value(); }, 10s)) {
            state.SkipWithError("the switcher painted no frame");
            break;
        }
        const double seconds = double(*probe.elapsedNs()) / 1e9;
        state.SetIterationTime(seconds);
        milliseconds.push_back(seconds * 1000);
        if (!desktop->keyDownAt()) {
            state.SkipWithError("the key-down did not reach the router");
            break;
        }
        fromHandlerMilliseconds.push_back(double(*probe.elapsedNs() - *desktop->keyDownAt()) / 1e6);
        if (!desktop->allShownWithPictures(count)) {
            state.SkipWithError("a card or its cached picture is missing");
            break;
        }
        if (!desktop->endSession()) {
            state.SkipWithError("the switcher's panel stayed mapped");
            break;
        }
    }
    desktop->setProbe(nullptr);
    if (milliseconds.empty()) return;
    state.counters["p50_ms"] = percentile(milliseconds, 0.50);
    state.counters["p99_ms"] = percentile(milliseconds, 0.99);
    state.counters["max_ms"] = *std::max_element(milliseconds.begin(), milliseconds.end());
    state.counters["handler_p50_ms"] = percentile(fromHandlerMilliseconds, 0.50);
    state.counters["handler_p99_ms"] = percentile(fromHandlerMilliseconds, 0.99);
}
BENCHMARK(altTabToFirstFrame)->Arg(20)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // openbox leaves Alt+Tab to the switcher.
    QTemporaryDir openboxFolder;
    quayline::test::XvfbSession::Options options;
    options.windowManagerConfigFile = quayline::test::openboxConfigWithoutAltTab(openboxFolder.path());
    return quayline::bench::runOnPrivateXvfb(argc, argv, std::move(options), xvfb, [] { desktop.reset(); });
}
