#pragma once

#include "kit/WidgetGlyphTile.h"
#include "model/ShowDesktopSettings.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QString>

#include <optional>

namespace platform {
class WindowServer;
}

namespace quayline {

class DockPresenceMonitor;

// The face of the built-in show-desktop widget: its symbol, "Show Desktop" and a hint. The click that shows the
// desktop belongs to the stack tile, which calls showDesktop.
class ShowDesktopWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr const char* defaultSymbol = "window.awning";

    ShowDesktopWidgetContent(QSizeF size, bool isVertical, QString symbol, QObject* parent = nullptr);

    // The symbol drawn: the chosen one, else the default.
    static QString shownSymbol(const QString& symbol);
    // The symbol of an instance's settings; the default without any.
    static QString symbolOf(const std::optional<ShowDesktopSettings>& settings);

    WidgetGlyphTile tile() const;
    void setLayout(QSizeF size, bool isVertical);
    void paint(QPainter& painter, const QSizeF& size) override;

    // The widget's tap: with `hidesDock` on, the dock steps aside for the desktop first; then the desktop's own
    // show-desktop mode turns the other way.
    static void showDesktop(platform::WindowServer& windowServer, DockPresenceMonitor* presenceMonitor,
                            const std::optional<ShowDesktopSettings>& settings);

private:
    QSizeF m_size;
    bool m_isVertical = false;
    QString m_symbol;
};

} // namespace quayline
