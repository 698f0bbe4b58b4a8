#pragma once

#include "panels/kit/PanelSpacingMetrics.h"
#include "panels/kit/PanelTextStyle.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

namespace quayline {

// The common action row of the panels: an icon and a title (with an optional subtitle) that runs its
// action when clicked. Without a text style of its own it takes `panelTextScale` and `panelTextColor`.
class DrawerActionRow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> subtitle{};
        bool isDestructive = false;
        std::optional<QColor> tint{};
        double iconSize = 22;
        double iconScale = 1;
        std::optional<double> verticalPadding{};
        std::optional<PanelTextStyle> panelTextStyle{}; // none: from the settings
        QWidget* trailing = nullptr;
        // The trailing content shows only while the pointer is over the row.
        bool revealsTrailingOnHover = false;
        // In the native menu style a symbol shows only with this set; images always show.
        bool keepsSymbolInMenus = false;
        // Drawn in the icon slot in place of the named symbol.
        QWidget* iconView = nullptr;
        std::optional<QFont> titleFont{}; // none: the panel text size
        std::optional<QFont> subtitleFont{};
    };

    DrawerActionRow(QString title, std::optional<QString> iconName, PanelSpacingMetrics spacingMetrics,
                    std::function<void()> action, Options options, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const std::optional<QString>& iconName() const { return m_iconName; }
    bool isDestructive() const { return m_isDestructive; }
    const PanelSpacingMetrics& spacingMetrics() const { return m_spacingMetrics; }
    const PanelTextStyle& panelTextStyle() const { return m_panelTextStyle; }
    QWidget* trailing() const { return m_trailing; }
    // Whether the named symbol is drawn: in the native menu style only when the row keeps it.
    bool showsSymbol() const { return m_showsSymbol; }
    bool isHovered() const { return m_isHovered; }
    // As a click does.
    void trigger();
    // As the pointer entering or leaving does.
    void setHovered(bool hovered);
    void setOnHoverChanged(std::function<void(bool)> onHoverChanged) { m_onHoverChanged = std::move(onHoverChanged); }

    static PanelTextStyle currentPanelTextStyle();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    std::optional<QString> m_iconName;
    PanelSpacingMetrics m_spacingMetrics;
    std::function<void()> m_action;
    std::function<void(bool)> m_onHoverChanged;
    PanelTextStyle m_panelTextStyle;
    QWidget* m_trailing = nullptr;
    bool m_revealsTrailingOnHover = false;
    bool m_isDestructive = false;
    bool m_isHovered = false;
    bool m_showsSymbol = false;
};

} // namespace quayline
