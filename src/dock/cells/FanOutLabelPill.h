#pragma once

#include "dock/bar/DockNode.h"
#include "platform/Appearance.h"

#include <QString>

namespace quayline {

// The name of a hovered fan slot in a small capsule. It never takes the pointer, so the slots beneath it keep
// their hover. Its size is its text's.
class FanOutLabelPill final : public DockNode {
public:
    static constexpr int truncationLength = 35; // a text this long or longer shows its two ends
    static constexpr int keptEnd = 16;

    FanOutLabelPill(QString text, platform::ColorScheme scheme);

    // The whole text under 35 characters, else its first 16, "…" and its last 16.
    static QString shownText(const QString& text);
    const QString& text() const { return m_shown; }
    static QSizeF idealSize(const QString& shown);

    void paint(QPainter& painter) const override;
    bool paintChangesPainter() const override { return true; }

private:
    QString m_shown;
    platform::ColorScheme m_scheme;
};

} // namespace quayline
