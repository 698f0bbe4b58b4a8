#pragma once

#include "dock/PanelSpacingMetrics.h"

#include <QMargins>
#include <QWidget>

#include <optional>

namespace quayline {

// A group of a panel: an optional header above its content.
class PanelSection : public QWidget {
    Q_OBJECT
public:
    PanelSection(PanelSpacingMetrics spacingMetrics, std::optional<QString> header, bool borderless, bool darkened,
                 std::optional<QMargins> contentInsets, QWidget* content, QWidget* parent = nullptr);

    const std::optional<QString>& header() const { return m_header; }
    QWidget* content() const { return m_content; }

private:
    std::optional<QString> m_header;
    QWidget* m_content = nullptr;
};

} // namespace quayline
