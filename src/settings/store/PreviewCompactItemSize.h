#pragma once

#include "settings/store/OptionEnumeration.h"
#include "settings/store/PreviewCompactTextSize.h"

#include <QFont>

namespace quayline {

// The size of a row of the compact preview list.
enum class PreviewCompactItemSize { xSmall, small, medium, large, xLarge };

//: Compact preview item size
QUAYLINE_OPTION_ENUMERATION(PreviewCompactItemSize, rawValue, {PreviewCompactItemSize::xSmall, "xSmall", "X-Small"},
                            {PreviewCompactItemSize::small, "small", "Small"},
                            {PreviewCompactItemSize::medium, "medium", "Medium"},
                            {PreviewCompactItemSize::large, "large", "Large"},
                            {PreviewCompactItemSize::xLarge, "xLarge", "X-Large"});

// The text styles of the compact preview list, smallest first.
enum class PreviewCompactTextStyle { caption2, caption1, callout, body, headline, title3 };

struct PreviewCompactTextStyles {
    PreviewCompactTextStyle title;
    PreviewCompactTextStyle subtitle;
    bool operator==(const PreviewCompactTextStyles&) const = default;
};

// Padding added to a row's content, in points.
constexpr double rowPadding(PreviewCompactItemSize size) {
    switch (size) {
    case PreviewCompactItemSize::xSmall:
        return 10;
    case PreviewCompactItemSize::small:
        return 12;
    case PreviewCompactItemSize::medium:
        return 16;
    case PreviewCompactItemSize::large:
        return 20;
    case PreviewCompactItemSize::xLarge:
        return 24;
    }
    return 16;
}

// The styles of a row's title and subtitle, one step per size: the text size chooses the step, or the
// item size when the text size is `automatic`.
constexpr PreviewCompactTextStyles compactTextStyles(PreviewCompactTextSize textSize, PreviewCompactItemSize itemSize) {
    using Style = PreviewCompactTextStyle;
    constexpr PreviewCompactTextStyles steps[] = {{Style::caption1, Style::caption2},
                                                  {Style::callout, Style::caption1},
                                                  {Style::body, Style::caption1},
                                                  {Style::headline, Style::callout},
                                                  {Style::title3, Style::body}};
    // Both enumerations list their sizes smallest first; the text size has `automatic` before them.
    const int step =
        textSize == PreviewCompactTextSize::automatic ? static_cast<int>(itemSize) : static_cast<int>(textSize) - 1;
    return steps[step];
}

// The desktop's font for a text style: the application font scaled from `body`, `headline` bolder.
QFont preferredFont(PreviewCompactTextStyle style);

// Height of one row of the compact list in points: the taller of the icon and the text lines, plus the
// item size's padding. Fonts are looked up on every call, so a changed desktop font applies at once.
double rowHeight(bool hasSubtitle, PreviewCompactTextSize textSize, PreviewCompactItemSize itemSize, double iconSize);

} // namespace quayline
