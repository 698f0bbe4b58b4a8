#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "kit/PanelTextStyle.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

class DockPointerModifier;
class SpringValueAnimation;

// The common action row of the panels: an icon and a title (with an optional subtitle) that runs its
// action when clicked. Without a text style of its own it takes `panelTextScale` and `panelTextColor`.
// It highlights on a card while hovered or pressed, shrinks a little while pressed, and with a drag URL
// drags that URL out instead.
class DrawerActionRow : public QWidget {
    Q_OBJECT
public:
    // What the icon column shows. Dock icons (a presentation or a memoized item) are drawn by views of the dock,
    // which sits above this folder: their owners hand them in as `iconView`.
    enum class IconKind { sfSymbol, image, view, none };

    struct Options {
        std::optional<QString> subtitle{}; // shown only when not empty
        bool isDestructive = false;
        std::optional<QColor> tint{};
        double iconSize = 22;                           // an upper bound: native menus cap it at 18 × the text scale
        std::optional<QColor> iconTint{};               // of a symbol only; none: the row's foreground
        double iconScale = 1;                           // of a symbol, about its centre
        std::optional<double> verticalPadding{};        // none: from the spacing metrics
        std::optional<PanelTextStyle> panelTextStyle{}; // none: from the settings
        QWidget* trailing = nullptr;
        // The trailing content lies over the row's trailing edge and shows (and takes clicks) only while the
        // pointer is over the row; the title fades out just before it.
        bool revealsTrailingOnHover = false;
        // In the native menu style a symbol shows only with this set; images always show.
        bool keepsSymbolInMenus = false;
        // An image drawn in the icon slot, fitted; wins over the named symbol.
        std::optional<QImage> image{};
        // Drawn in the icon slot in place of the named symbol or the image.
        QWidget* iconView = nullptr;
        std::optional<QFont> titleFont{};    // none: 13 × the text scale, medium
        std::optional<QFont> subtitleFont{}; // none: 11 × the text scale
        // With a URL the row drags it out (calling onDragStarted as the drag begins) and neither shrinks nor
        // shows a pressed card.
        std::optional<QUrl> dragURL{};
        std::function<void()> onDragStarted{};
    };

    // Makes the drag source of a row's URL: it receives the row's pointer events. The dock installs one that
    // marks the drag on the panel host; without it a row hands out the URL through a plain drag.
    using URLDragFactory = std::function<std::unique_ptr<DockPointerModifier>(
        const QUrl& url, std::function<void()> onDragStarted, QWidget* source)>;
    static void setURLDragFactory(URLDragFactory factory);

    DrawerActionRow(QString title, std::optional<QString> iconName, PanelSpacingMetrics spacingMetrics,
                    std::function<void()> action, Options options, QWidget* parent = nullptr);
    ~DrawerActionRow() override;

    static constexpr double pressScale = 0.98;
    static constexpr double hoverResponse = 0.15;
    static constexpr double pressResponse = 0.1;
    static constexpr double springDamping = 0.85;
    static constexpr double revealFadeWidth = 16;

    // The height of one default row: max(22, ⌈13 × 1.25 × panelTextScale⌉) + 2 × panelSpacing, read now.
    static double standardHeight();
    // The icon edge: the icon size, capped at 18 × the text scale in the native menu style.
    static double iconSide(double iconSize, bool isNativeMenu, double textScale);
    // Vertical padding without an explicit one: spacing × 0.5 + 1 in native menus, else the spacing.
    static double defaultVerticalPadding(const PanelSpacingMetrics& metrics);

    const QString& title() const { return m_title; }
    const std::optional<QString>& iconName() const { return m_iconName; }
    bool isDestructive() const { return m_isDestructive; }
    const PanelSpacingMetrics& spacingMetrics() const { return m_spacingMetrics; }
    const PanelTextStyle& panelTextStyle() const { return m_panelTextStyle; }
    QWidget* trailing() const { return m_trailing; }
    IconKind iconKind() const { return m_iconKind; }
    // The icon column's width, also when it is only reserved; 0 without one.
    double iconColumnWidth() const { return m_iconColumnWidth; }
    // Whether the named symbol is drawn: in the native menu style only when the row keeps it.
    bool showsSymbol() const { return m_iconKind == IconKind::sfSymbol; }
    bool showsSubtitle() const { return m_subtitleLabel != nullptr; }
    // The colour of the title and subtitle.
    QColor foregroundColor() const;
    // The colour a symbol icon is drawn in.
    QColor symbolColor() const;
    bool isHovered() const { return m_isHovered; }
    bool isPressed() const { return m_isPressed; }
    bool isDragSource() const { return bool(m_dragSource); }
    // The scale the row is drawn at now (below 1 while a press shows), and where it is heading.
    double currentScale() const;
    double targetScale() const;
    // The hover card's share of opacity now (0 without a card).
    double cardOpacity() const;
    // The width kept clear for the revealed trailing content, 0 while not hovered.
    double revealedTrailingWidth() const;
    // As a click does.
    void trigger();
    // As the pointer entering or leaving does.
    void setHovered(bool hovered);
    void setOnHoverChanged(std::function<void(bool)> onHoverChanged) { m_onHoverChanged = std::move(onHoverChanged); }

    static PanelTextStyle currentPanelTextStyle();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class PressEffect;
    class Icon;
    class Text;

    void setPressed(bool pressed);
    void placeTrailing();
    void applyForeground();

    QString m_title;
    std::optional<QString> m_iconName;
    PanelSpacingMetrics m_spacingMetrics;
    std::function<void()> m_action;
    std::function<void(bool)> m_onHoverChanged;
    PanelTextStyle m_panelTextStyle;
    std::optional<QColor> m_tint;
    std::optional<QColor> m_iconTint;
    QWidget* m_trailing = nullptr;
    Text* m_titleLabel = nullptr;
    Text* m_subtitleLabel = nullptr;
    Icon* m_icon = nullptr;
    IconKind m_iconKind = IconKind::none;
    double m_iconColumnWidth = 0;
    bool m_revealsTrailingOnHover = false;
    bool m_isDestructive = false;
    bool m_isHovered = false;
    bool m_isPressed = false;
    QPointF m_pressedAt;
    std::unique_ptr<DockPointerModifier> m_dragSource;
    SpringValueAnimation* m_hover = nullptr;
    SpringValueAnimation* m_press = nullptr;
    PressEffect* m_pressEffect = nullptr;
};

} // namespace quayline
