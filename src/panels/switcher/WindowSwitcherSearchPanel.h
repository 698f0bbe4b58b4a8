#pragma once

#include "panelhost/FloatingNSWindow.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;

namespace platform {
class OverlayLayer;
}

namespace quayline {

class PanelSearchTextField;

// The search field that floats beside the switcher's panel while a session with search runs. It shows its
// placeholder without taking the keyboard; when a search starts, the field asks for it and the panel takes the
// session's keyboard from the switcher's key tap, so that the field types with the user's layout. Each key press
// is offered to the switcher before the field types it. Main thread.
class WindowSwitcherSearchPanel : public FloatingNSWindow {
    Q_OBJECT
public:
    static constexpr double width = 300;
    static constexpr double height = 40;
    static constexpr double gap = 8;
    static constexpr double screenMargin = 10;

    // The field's text after each edit by the user.
    using TextChangeAction = std::function<void(const QString& text)>;
    // A key press in the field; true when the switcher took it, and the field then does not type it.
    using KeyAction = std::function<bool(const QKeyEvent& event)>;

    WindowSwitcherSearchPanel(platform::Platform& platform, TextChangeAction onTextChange, KeyAction onKey);
    ~WindowSwitcherSearchPanel() override;

    bool canBecomeKeyWindow() const override { return true; }
    PanelSearchTextField* searchField() const { return m_searchField; }
    // Counts hides: a deferred placement gives up when it changed.
    int showGeneration() const { return m_showGeneration; }

    void updateSearchPlaceholder();
    // Leaves the field alone while the user types in it.
    void syncSearchFieldText(const QString& text);
    // Beside the switcher panel, or inside its top edge when there is no room; later when that panel is not laid
    // out yet.
    void positionSearchPanel(FloatingNSWindow* switcherPanel);
    // Bottom-left origin of the search panel for a switcher panel's frame on a screen's visible frame (none: no
    // screen, no clamping).
    static QPointF searchPanelOrigin(const QRectF& switcherFrame, const std::optional<QRectF>& visibleFrame);

    // Holds the session's keyboard for the field.
    bool isKeyWindow() const { return m_isKeyWindow; }
    // The user is typing in the field: the panel holds the keyboard and the field has the focus.
    bool isFieldBeingEdited() const;
    // The field loses the text cursor and the keyboard goes back to the switcher's key tap; the text stays.
    void resignSearchFocus();
    // Hidden at the end of a search: the generation moves on, the keyboard goes back and the text is emptied.
    void hideAndClear();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takeKeyboard();

    platform::Platform& m_platform;
    QPointer<platform::OverlayLayer> m_overlayLayer;
    PanelSearchTextField* m_searchField = nullptr;
    KeyAction m_onKey;
    int m_showGeneration = 0;
    bool m_isKeyWindow = false;
};

} // namespace quayline
