#pragma once

#include "platform/Displays.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tunewell {

// The settings kit's own window: the window manager's decorations with a close button only, a lower bound on its
// size, Ctrl+W (and Ctrl+Alt+W) to close, and a content view that is built by `viewBuilder` on every
// installation and destroyed when the window closes, so each opening starts with fresh view state. It stays in
// the taskbar like any document window.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    using ViewBuilder = std::function<QWidget*()>;

    SettingsWindow(const QString& title, bool resizable, ViewBuilder viewBuilder, QSize defaultSize,
                   QSize enforcedMinSize);
    ~SettingsWindow() override;

    const ViewBuilder& viewBuilder() const { return m_viewBuilder; }
    void setViewBuilder(ViewBuilder builder) { m_viewBuilder = std::move(builder); }
    QSize defaultSize() const { return m_defaultSize; }
    QSize enforcedMinSize() const { return m_enforcedMinSize; }
    bool isResizable() const { return m_resizable; }
    // The content installed now; none before the first installation and after a close.
    QWidget* content() const { return m_content; }

    // Builds the content, sizes the window to `size` (else defaultSize), centres it in the visible frame of
    // `screen` (else the display it is on, else the main one) and shows it in front.
    void installContent(const std::optional<platform::DisplayInfo>& screen, std::optional<QSize> size);
    // Destroys the content; the window stays for the next installation.
    void releaseContent();
    // Raises the window and asks the window manager to activate it, with the server's time.
    void bringToFront();
    // Whether some of the window shows on a display; a window not shown does not.
    bool showsOnADisplay() const;
    // Opened, but waiting for the manager to tell the frame it adds before it maps.
    bool isOpening() const { return m_awaitingFrame; }
    // Centres the shown window in `screen`'s visible frame, at its size where that fits, as installContent does.
    void placeOn(const platform::DisplayInfo& screen);
    // A close the user asked for through the window's own commands (Ctrl+W, a page's button); the window manager's
    // close button counts as the user's too. Any other close (quitting closes every window) is not.
    void closeByUser();

    // What a user's resize to `proposed` gives: each side at least the enforced minimum, no upper bound.
    static QSize clampedSize(QSize proposed, QSize minimum);

Q_SIGNALS:
    // The user closed the window: emitted once it is hidden, before its content goes.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QRectF placementArea() const;
    // The frame the window manager puts around the window, as it told it, else as Qt reads it once mapped.
    QMargins frameMargins() const;
    // Maps the window once the manager has told its frame, placed with it.
    void showOnceFramed();
    // Once mapped: in front, unless it had the focus since it was opened.
    void comeForwardOnceMapped();
    void endFocusWatch();
    // A monitor went or moved: a window that lies on none of them now (its centre on none) comes onto the nearest,
    // once the user no longer drags it.
    void comeBackIfStranded();

    ViewBuilder m_viewBuilder;
    QPointer<QWidget> m_content;
    QSize m_defaultSize;
    QSize m_enforcedMinSize;
    bool m_resizable;
    // The area the content was last centred in (top-left origin), kept to centre again once the decorations'
    // size is known.
    QRectF m_area;
    QSize m_contentSize;
    QMargins m_placedWithFrame;
    QSize m_placedSize;
    bool m_awaitingMap = false;
    // The window whose focus is followed from before it maps until it comes forward (0: none), and which opening
    // that was.
    uint32_t m_focusWatched = 0;
    int m_opening = 0;
    bool m_awaitingFrame = false;
    bool m_strandRecheckPending = false;
    bool m_closingByUser = false;
};

// Opens the settings window on request: the first call creates it, later calls reuse it; while it is open it is
// only brought forward (and centred on the display that holds the pointer when none of it shows on any), and after a
// close its content is rebuilt at `windowSize` and centred on the display that now holds the pointer.
class SettingsWindowManager : public QObject {
    Q_OBJECT
public:
    SettingsWindowManager(const QString& title, bool resizable, SettingsWindow::ViewBuilder contentBuilder,
                          QSize windowSize, QSize minWindowSize, QObject* parent = nullptr);
    ~SettingsWindowManager() override;

    // None until the first show; then the same window for the manager's whole life.
    SettingsWindow* window() const { return m_window.get(); }
    QString title() const { return m_title; }

    void show();
    // The user's close, as the window's own Ctrl+W.
    void close();
    bool isVisible() const;

private:
    std::unique_ptr<SettingsWindow> m_window;
    SettingsWindow::ViewBuilder m_contentBuilder;
    QSize m_windowSize;
    QSize m_minWindowSize;
    bool m_resizable;
    QString m_title;
};

} // namespace tunewell
