#pragma once

#include "panels/shelf/FooterZoneEmptyHint.h"
#include "panels/shelf/FooterZoneScrollConfiguration.h"

#include <QPointer>
#include <QWidget>

namespace quayline {

class DockHoverStatusState;
class FooterZoneScrollableStrip;

// What the open-apps and widgets pages share: a strip of their items along the page's length, centred across,
// with the empty hint over it while there is nothing to list, and the hover status cleared at once when the page
// goes off screen.
class FooterZoneStripPage : public QWidget {
    Q_OBJECT

public:
    FooterZoneScrollableStrip* strip() const { return m_strip; }
    FooterZoneEmptyHint* emptyHint() const { return m_emptyHint; }
    bool showsEmptyHint() const;

protected:
    FooterZoneStripPage(FooterZoneEmptyHint::Inputs hint, DockHoverStatusState* hoverState, QWidget* parent);
    ~FooterZoneStripPage() override;

    // The strip of a page: padding 4, feather 1.2 icon sizes, fixed across, placed by the page's alignment.
    static FooterZoneScrollConfiguration stripConfiguration(DockPosition position, double iconSize, double spacing,
                                                            bool showsBackground, FooterRunningAppsAlignment alignment);
    // Hands the strip its items and shows the hint while there are none.
    void showItems(const FooterZoneScrollConfiguration& configuration, std::vector<QWidget*> items);

    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FooterZoneScrollableStrip* m_strip = nullptr;
    FooterZoneEmptyHint* m_emptyHint = nullptr;
    QPointer<DockHoverStatusState> m_hoverState;
};

} // namespace quayline
