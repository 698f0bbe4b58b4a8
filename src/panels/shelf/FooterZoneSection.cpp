/*
 * Builds a titled section as one vertical layout that holds the content and a label. The dock
 * position picks both the kind of label and its place, and it is read once, in the constructor, so
 * a section for another dock side has to be built anew. A left or right dock takes the early
 * return with a marquee on top. Other positions get a fixed-height row with the title, placed by
 * the order in which the widgets are added.
 */
#include "panels/shelf/FooterZoneSection.h"

#include "panels/shelf/FooterZoneSectionLabel.h"
#include "panels/shelf/VerticalMarqueeLabel.h"

#include <QBoxLayout>

#include <cmath>

namespace quayline {

FooterZoneSection::FooterZoneSection(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_content(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(labelGap));
    const DockPosition position = m_inputs.dockPosition;
    if (position == DockPosition::left || position == DockPosition::right) {
        VerticalMarqueeLabel::Inputs label;
        label.title = m_inputs.title;
        label.hoverState = m_inputs.hoverState;
        // The marquee is 8 points wider than an icon: 56 for the default icon size of 48.
        label.width = m_inputs.iconSize + 8;
        label.leadingInset = 4;
        label.dotSpacing = 3;
        auto* marquee = new VerticalMarqueeLabel(platform, std::move(label), this);
        marquee->setFixedHeight(int(labelHeight));
        m_label = marquee;
        column->addWidget(marquee, 0, Qt::AlignHCenter);
        // The stretch of 1 against the label's 0 gives the spare height to the content. A null
        // content leaves just the label.
        if (content) column->addWidget(content, 1, Qt::AlignHCenter);
        return;
    }
    // The horizontal label sits in a 22-point row, 6 points in from the leading side.
    auto* row = new QWidget(this);
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->setFixedHeight(int(labelHeight));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(int(horizontalLabelLeadingPadding), 0, 0, 0);
    auto* title = new FooterZoneSectionLabel(platform, m_inputs.title, m_inputs.hoverState, row);
    rowLayout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_label = title;
    // Adding order is display order here: row then content on a top dock, content then row
    // otherwise.
    if (position == DockPosition::top) column->addWidget(row);
    if (content) column->addWidget(content, 1);
    if (position != DockPosition::top) column->addWidget(row);
}

} // namespace quayline
