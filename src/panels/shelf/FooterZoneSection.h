#pragma once

#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QWidget>

namespace platform {
class Platform;
}

namespace quayline {

class DockHoverStatusState;

// The titled frame of a shelf section: the content and a 22-point label 3 points from it. On a bottom dock the
// label lies below the content (toward the screen edge), on a top dock above it; on a left or right dock it is a
// marquee row above the content. The label shows the hovered item's name and takes no pointer input.
class FooterZoneSection : public QWidget {
    Q_OBJECT

public:
    static constexpr double labelHeight = 22;
    static constexpr double labelGap = 3;
    static constexpr double horizontalLabelLeadingPadding = 6;

    struct Inputs {
        QString title;
        DockPosition dockPosition = DockPosition::bottom;
        double iconSize = 48;
        DockHoverStatusState* hoverState = nullptr;
    };

    // Takes `content` as its child.
    FooterZoneSection(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    QWidget* content() const { return m_content; }
    // The FooterZoneSectionLabel of a bottom or top dock, the VerticalMarqueeLabel of a left or right one.
    QWidget* label() const { return m_label; }

private:
    Inputs m_inputs;
    QPointer<QWidget> m_content;
    QWidget* m_label = nullptr;
};

} // namespace quayline
