#pragma once

#include "dock/bar/DockNode.h"
#include "platform/Appearance.h"

namespace quayline {

// The outermost slot of a folder's fan: a glassy tile that opens the folder, marked with an arrow, or with "+N"
// for the entries that did not fit.
class FolderAccordionOverflowSlot final : public DockNode {
public:
    FolderAccordionOverflowSlot(double iconSize, int overflowCount, platform::ColorScheme scheme);

    int overflowCount() const { return m_overflowCount; }
    // "+N", or empty when the arrow shows.
    QString markText() const;

    void paint(QPainter& painter) const override;
    bool paintChangesPainter() const override { return true; }

private:
    double m_iconSize;
    int m_overflowCount;
    platform::ColorScheme m_scheme;
};

} // namespace quayline
