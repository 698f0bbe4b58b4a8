#pragma once

#include "panels/shelf/FooterZoneScrollableStrip.h"

namespace quayline {

// A strip sized by arithmetic to show `visibleSlotCount` equal slots: it scrolls when its item count (empty slots
// included) needs more length than that, without measuring, and never offsets its items. Without a slot count it
// takes any length offered and never scrolls.
class FooterZoneClippedScrollableStrip : public FooterZoneScrollableStrip {
    Q_OBJECT

public:
    explicit FooterZoneClippedScrollableStrip(FooterZoneScrollConfiguration configuration, QWidget* parent = nullptr);

    int itemCount() const { return int(items().size()); }
    // The items' length by count: 2 × padding for none, else the slots with their gaps and the padding.
    static double contentLength(const FooterZoneScrollConfiguration& configuration, int itemCount);

    bool isScrollable() const override;
    double leadingSlack() const override { return 0; }
};

} // namespace quayline
