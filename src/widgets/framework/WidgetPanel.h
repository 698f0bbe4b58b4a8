#pragma once

#include "kit/PanelLayout.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace quayline {

class SettingsObservation;
class WidgetPanelWidthLayout;

// The layout of every widget panel: its rows in one column, `spacing` apart and `padding` in from the panel's
// edge (either, when not given, the panelSpacing setting, followed as it changes). The panel is as wide as its
// rows want plus the padding, within [width, maxWidth] (width when maxWidth is smaller), and the rows are laid out
// at exactly that width less the padding, so long text wraps.
class WidgetPanel : public PanelLayout {
    Q_OBJECT

public:
    WidgetPanel(double width, double maxWidth, std::optional<double> padding, std::optional<double> spacing,
                QList<QWidget*> content, QWidget* parent = nullptr);
    ~WidgetPanel() override;

    double padding() const;
    double spacing() const;
    WidgetPanelWidthLayout* widthLayout() const { return m_widthLayout; }
    // The column holding the rows.
    QWidget* column() const;

private:
    void applySpacing();

    double m_width;
    double m_maxWidth;
    std::optional<double> m_padding;
    std::optional<double> m_spacing;
    WidgetPanelWidthLayout* m_widthLayout = nullptr;
    QVBoxLayout* m_rows = nullptr;
    std::unique_ptr<SettingsObservation> m_spacingObservation;
};

} // namespace quayline
