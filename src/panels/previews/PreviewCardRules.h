#pragma once

#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

class SpringValueAnimation;

// The small decisions a window card makes from its preview and the panel's configuration: what its title slot
// shows and when, which buttons it carries, how large its picture and corners are. Shared by the card, its
// control bars and the measurement of strips and grids, so that they agree.
namespace PreviewCardRules {

// In the window switcher with the app header on, the title slot holds the header instead of the title row.
bool showsSwitcherAppHeader(const PreviewConfiguration& configuration);
// The window title; else, without the switcher header, the app name; else none. Empty texts count as none.
std::optional<QString> displayTitle(const WindowPreview& preview, const PreviewConfiguration& configuration);
bool titleRowDimmed(const PreviewConfiguration& configuration, bool highlighted);
bool headerHasTitleLine(const WindowPreview& preview, const PreviewConfiguration& configuration);
bool headerTitleLineShown(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted);
// appHeaderIconSize within 16...64 when set, else 34 beside a title line and 22 without one.
double headerIconSize(const WindowPreview& preview, const PreviewConfiguration& configuration);

// Whether the title element shows now; always with the switcher header.
bool isTitleVisible(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted);
// The card keeps room for a title that shows only while it is highlighted.
bool titleShowsOnHoverOnly(const WindowPreview& preview, const PreviewConfiguration& configuration);
// `quit` alone for the placeholder of an app without windows, else the first five distinct enabled actions.
std::vector<PreviewAction> cardButtonActions(const WindowPreview& preview, const PreviewConfiguration& configuration);
bool showsActionButtonsOnHover(const WindowPreview& preview, const PreviewConfiguration& configuration);
bool buttonsVisible(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted);

// cardWidth by 0.625 cardWidth, or the picture's aspect ratio fitted into that box with dynamicImageSizing.
QSizeF cardImageSize(const WindowPreview& preview, const PreviewConfiguration& configuration);
// panelCornerRadius less 4, and the thumbnail's 6 less again; neither below 8.
double cardCornerRadius(double panelCornerRadius);
double thumbnailCornerRadius(double panelCornerRadius);

// Pointer travel past which a press on a card or a compact row drags its window out of the panel, not a click; the
// one dragged stands faded meanwhile.
constexpr double dragSlack = 8;
constexpr double draggedOpacity = 0.35;
constexpr double dragFadeResponse = 0.15;
// Moves a card's or row's drag fade to draggedOpacity while its window is dragged, back to 1 after.
void followDrag(SpringValueAnimation& fade, bool dragged, bool animate);

} // namespace PreviewCardRules

} // namespace quayline
