#pragma once

#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"

#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;

namespace quayline {

class LastFocusedInlineText;
class MarqueeText;
class ProcessStatsInlineText;

// What a window card's title slot shows in the window switcher with the app header on: the app's icon, its name
// with the optional inline figures and last-focused time, and the window title as a smaller second line.
class WindowSwitcherAppHeader : public QWidget {
    Q_OBJECT
public:
    // The whole header, or the text stack alone when the control bar draws the icon itself.
    enum class Arrangement { wholeHeader, textStackOnly };

    static constexpr double iconSpacing = 8;
    static constexpr double nameRowSpacing = 6;
    static constexpr double textLineSpacing = 1;
    static constexpr double titleStartDelay = 1.0;

    // `iconSize` none: by PreviewCardRules::headerIconSize.
    WindowSwitcherAppHeader(Arrangement arrangement, std::optional<double> iconSize, QWidget* parent = nullptr);

    // The preview, its display title and the card's highlighted flag.
    void setInputs(const WindowPreview& preview, const std::optional<QString>& displayTitle,
                   const PreviewConfiguration& configuration, bool highlighted);

    Arrangement arrangement() const { return m_arrangement; }
    double iconSize() const;
    // The square the icon is drawn in; empty without an icon.
    QRectF iconRect() const;
    QString appName() const;
    bool hasTitleLine() const;
    QString titleLine() const;
    double titleLineOpacity() const;
    ProcessStatsInlineText* processStats() const { return m_stats; }
    LastFocusedInlineText* lastFocused() const { return m_lastFocused; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTitleColour();

    Arrangement m_arrangement;
    std::optional<double> m_givenIconSize;
    double m_iconSize = 22;
    WindowPreview m_preview;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_iconSlot = nullptr;
    QLabel* m_name = nullptr;
    ProcessStatsInlineText* m_stats = nullptr;
    LastFocusedInlineText* m_lastFocused = nullptr;
    MarqueeText* m_title = nullptr;
    QGraphicsOpacityEffect* m_titleOpacity = nullptr;
};

} // namespace quayline
