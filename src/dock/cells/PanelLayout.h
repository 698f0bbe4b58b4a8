#pragma once

#include "dock/PanelSpacingMetrics.h"

#include <QWidget>

namespace quayline {

// A panel's content stacked vertically with the metrics' spacing, padded, no narrower than `width` and no
// wider than `maxWidth` (or, when the metrics carry a menu width, the larger of that and `width`).
class PanelLayout : public QWidget {
    Q_OBJECT
public:
    PanelLayout(PanelSpacingMetrics spacingMetrics, double width, double maxWidth, QList<QWidget*> content,
                QWidget* parent = nullptr);
};

} // namespace quayline
