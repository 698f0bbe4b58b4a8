#pragma once

#include "kit/PanelSpacingMetrics.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quayline {

// The outer column of a panel: its children stacked with the metrics' spacing between them and around them,
// centred, the column as wide as they want within [width, maxWidth]. With a menu width in the metrics the
// limit is the larger of that and `width`, and the column keeps the width it first measured, so a menu-like
// panel does not change width while its rows change.
class PanelLayout : public QWidget {
    Q_OBJECT
public:
    PanelLayout(PanelSpacingMetrics spacingMetrics, double width, double maxWidth, QList<QWidget*> content,
                QWidget* parent = nullptr);

    const PanelSpacingMetrics& spacingMetrics() const { return m_spacingMetrics; }
    // New spacing around and between the children (a panel following the spacing setting).
    void setSpacingMetrics(const PanelSpacingMetrics& spacingMetrics);
    // New limits for a panel whose rows changed in number (a latched width stays).
    void setWidths(double width, double maxWidth);
    // The width latched when the column is first shown; only with a menu width.
    std::optional<double> openedWidth() const { return m_openedWidth; }
    // The limits the column's width is held in now.
    double minimumColumnWidth() const;
    double maximumColumnWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void applySpacing();
    double columnWidth() const;
    void updateColumnWidth();

    PanelSpacingMetrics m_spacingMetrics;
    double m_width = 0;
    double m_maxWidth = 0;
    std::optional<double> m_openedWidth;
    QVBoxLayout* m_stack = nullptr;
};

} // namespace quayline
