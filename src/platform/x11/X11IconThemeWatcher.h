#pragma once

#include <QObject>
#include <QString>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace platform::x11 {

class X11Connection;

// Follows the desktop's icon theme as its XSETTINGS manager publishes it ("Net/IconThemeName"): the manager's
// settings property, a new manager taking the selection over, and the manager going away. Main thread.
class X11IconThemeWatcher : public QObject {
    Q_OBJECT
public:
    explicit X11IconThemeWatcher(std::shared_ptr<X11Connection> connection);
    ~X11IconThemeWatcher() override;

    const std::optional<QString>& iconThemeName() const { return m_name; }

Q_SIGNALS:
    void iconThemeNameChanged();

private:
    void findManager();
    void read();

    std::shared_ptr<X11Connection> m_connection;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_settingsAtom = XCB_ATOM_NONE;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
    std::optional<QString> m_name;
    int m_propertyToken = 0;
    int m_messageToken = 0;
    int m_destroyToken = 0;
};

} // namespace platform::x11
