#include "platform/x11/X11Spaces.h"

#include "platform/Displays.h"
#include "platform/x11/X11Connection.h"

#include <cstdlib>
#include <vector>

namespace platform::x11 {

namespace {
constexpr uint32_t allDesktops = 0xFFFFFFFFu;
constexpr uint32_t sourcePager = 2; // EWMH source indication: a pager or taskbar asks

QString identifierOf(const DisplayInfo& display) {
    if (display.displayID != 0) return QString::number(display.displayID);
    if (!display.uuid.isEmpty()) return display.uuid;
    return display.name;
}
} // namespace

X11Spaces::X11Spaces(std::shared_ptr<X11Connection> connection, const Displays& displays)
    : m_x(std::move(connection))
    , m_displays(displays) {
    if (!m_x || !m_x->isValid()) return;
    const xcb_atom_t count = m_x->atom("_NET_NUMBER_OF_DESKTOPS");
    const xcb_atom_t names = m_x->atom("_NET_DESKTOP_NAMES");
    const xcb_atom_t current = m_x->atom("_NET_CURRENT_DESKTOP");
    const xcb_window_t root = m_x->rootWindow();
    m_token =
        m_x->subscribe(XCB_PROPERTY_NOTIFY, [this, count, names, current, root](const xcb_generic_event_t& event) {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (e.window != root) return;
            if (e.atom == count || e.atom == names)
                Q_EMIT spacesChanged();
            else if (e.atom == current)
                Q_EMIT currentSpaceChanged();
        });
    m_x->selectInput(root, XCB_EVENT_MASK_PROPERTY_CHANGE);
}

X11Spaces::~X11Spaces() {
    if (m_x && m_token != 0) m_x->unsubscribe(m_token);
}

std::optional<uint32_t> X11Spaces::desktopCount() const {
    if (!m_x || !m_x->isValid()) return std::nullopt;
    const std::optional<uint32_t> count = m_x->cardinal(m_x->rootWindow(), m_x->atom("_NET_NUMBER_OF_DESKTOPS"));
    if (!count || *count == 0) return std::nullopt;
    return count;
}

std::optional<QList<DisplaySpaces>> X11Spaces::managedDisplays() const {
    const std::optional<uint32_t> count = desktopCount();
    if (!count) return std::nullopt;
    const xcb_window_t root = m_x->rootWindow();
    const uint32_t current = m_x->cardinal(root, m_x->atom("_NET_CURRENT_DESKTOP")).value_or(0);
    QStringList names;
    if (auto raw = m_x->property(root, m_x->atom("_NET_DESKTOP_NAMES"), m_x->atom("UTF8_STRING"))) {
        // NUL-separated, the last one NUL-terminated.
        for (const QByteArray& name : raw->split('\0'))
            names.append(QString::fromUtf8(name));
    }
    QList<SpaceInfo> spaces;
    for (uint32_t index = 0; index < *count; ++index)
        spaces.append(
            SpaceInfo{SpaceId(index) + 1, std::nullopt, 0, index < uint32_t(names.size()) ? names[index] : QString()});

    QList<DisplaySpaces> result;
    const QList<DisplayInfo> displays = m_displays.displays();
    for (const DisplayInfo& display : displays)
        result.append(DisplaySpaces{identifierOf(display), SpaceId(current) + 1, spaces});
    if (result.isEmpty())
        result.append(DisplaySpaces{QString::number(m_x->screenNumber()), SpaceId(current) + 1, spaces});
    return result;
}

QList<SpaceId> X11Spaces::spacesOfWindow(WindowId window) const {
    if (!m_x || !m_x->isValid()) return {};
    const std::optional<uint32_t> desktop = m_x->cardinal(window, m_x->atom("_NET_WM_DESKTOP"));
    if (!desktop) return {};
    if (*desktop != allDesktops) return {SpaceId(*desktop) + 1};
    QList<SpaceId> all;
    for (uint32_t index = 0; index < desktopCount().value_or(0); ++index)
        all.append(SpaceId(index) + 1);
    return all;
}

QList<WindowId> X11Spaces::windowsInSpace(SpaceId space) const {
    QList<WindowId> result;
    if (!m_x || !m_x->isValid() || space == 0) return result;
    const xcb_window_t root = m_x->rootWindow();
    const std::optional<QList<uint32_t>> stacking =
        m_x->cardinals(root, m_x->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (!stacking) return result;
    xcb_connection_t* c = m_x->connection();
    const xcb_atom_t wmDesktop = m_x->atom("_NET_WM_DESKTOP");
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(size_t(stacking->size()));
    for (uint32_t window : *stacking)
        cookies.push_back(xcb_get_property(c, 0, window, wmDesktop, XCB_ATOM_CARDINAL, 0, 1));
    QList<WindowId> bottomToTop;
    for (qsizetype i = 0; i < stacking->size(); ++i) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, cookies[size_t(i)], nullptr), &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) continue;
        const uint32_t desktop = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        if (desktop == allDesktops || SpaceId(desktop) + 1 == space) bottomToTop.append((*stacking)[i]);
    }
    for (auto it = bottomToTop.crbegin(); it != bottomToTop.crend(); ++it)
        result.append(*it);
    return result;
}

bool X11Spaces::moveWindows(const QList<WindowId>& windows, SpaceId space) {
    const std::optional<uint32_t> count = desktopCount();
    if (!count || space == 0 || space > *count) return false;
    const xcb_atom_t wmDesktop = m_x->atom("_NET_WM_DESKTOP");
    for (WindowId window : windows)
        m_x->sendRootMessage(window, wmDesktop, {uint32_t(space - 1), sourcePager, 0, 0, 0});
    m_x->flush();
    return true;
}

bool X11Spaces::showSpaces(const QList<SpaceId>& spaces) {
    const std::optional<uint32_t> count = desktopCount();
    if (!count) return false;
    for (SpaceId space : spaces) {
        if (space == 0 || space > *count) continue;
        m_x->sendRootMessage(m_x->rootWindow(), m_x->atom("_NET_CURRENT_DESKTOP"),
                             {uint32_t(space - 1), XCB_CURRENT_TIME, 0, 0, 0});
        m_x->flush();
        return true;
    }
    return false;
}

} // namespace platform::x11
