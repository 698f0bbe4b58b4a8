/*
 * Works out a card's title, buttons and sizes as functions of the preview and configuration,
 * without keeping state. The title rules build on displayTitle() and showsSwitcherAppHeader(), and
 * the button rules on cardButtonActions(), so a change in one of these reaches the rest. Only
 * followDrag() changes anything, namely the spring passed to it.
 */
#include "panels/previews/PreviewCardRules.h"

#include "core/SpringValueAnimation.h"

#include "model/WindowAction.h"

#include <algorithm>

namespace quayline::PreviewCardRules {

namespace {

// A card 200 wide gets a picture box 125 high.
constexpr double imageHeightShare = 0.625;

std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (text && !text->isEmpty()) return text;
    return std::nullopt;
}

} // namespace

bool showsSwitcherAppHeader(const PreviewConfiguration& configuration) {
    return configuration.context == PreviewContext::altTabWindowSwitcher && configuration.showsAppHeader;
}

// With the switcher header on, a window without a title yields none rather than the app name.
std::optional<QString> displayTitle(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    if (std::optional<QString> title = nonEmpty(preview.title)) return title;
    if (!showsSwitcherAppHeader(configuration) && !preview.appName.isEmpty()) return preview.appName;
    return std::nullopt;
}

bool titleRowDimmed(const PreviewConfiguration& configuration, bool highlighted) {
    return configuration.titleVisibility == PreviewElementVisibility::dimmedOnHover && !highlighted;
}

// Takes no highlight, unlike headerTitleLineShown(): an onHover title counts even while unseen, so
// the icon size and header height hold still as the pointer moves.
bool headerHasTitleLine(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    return displayTitle(preview, configuration) && configuration.showTitle &&
           configuration.titleVisibility != PreviewElementVisibility::hidden;
}

namespace {

// A title the window has, shown by the configured visibility for a card that is or is not highlighted.
bool titleShownByVisibility(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted) {
    if (!displayTitle(preview, configuration) || !configuration.showTitle) return false;
    switch (configuration.titleVisibility) {
    case PreviewElementVisibility::always:
    case PreviewElementVisibility::dimmedOnHover:
        return true;
    case PreviewElementVisibility::onHover:
        return highlighted;
    case PreviewElementVisibility::hidden:
        return false;
    }
    return false;
}

} // namespace

bool headerTitleLineShown(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted) {
    return titleShownByVisibility(preview, configuration, highlighted);
}

// A configured 10 becomes 16 and 80 becomes 64; zero or a negative value selects the automatic
// size.
double headerIconSize(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    if (configuration.appHeaderIconSize > 0) return std::clamp(configuration.appHeaderIconSize, 16.0, 64.0);
    return headerHasTitleLine(preview, configuration) ? 34 : 22;
}

bool isTitleVisible(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted) {
    return showsSwitcherAppHeader(configuration) || titleShownByVisibility(preview, configuration, highlighted);
}

// False with the switcher header, since isTitleVisible() then holds at all times and no extra room
// is needed.
bool titleShowsOnHoverOnly(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    if (showsSwitcherAppHeader(configuration)) return false;
    return displayTitle(preview, configuration) && configuration.showTitle &&
           configuration.titleVisibility == PreviewElementVisibility::onHover;
}

// A negative windowId marks an entry without a window. It gets its button whatever actions are
// enabled, so only real windows can end up with an empty list.
std::vector<PreviewAction> cardButtonActions(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    if (preview.windowId < 0) return {PreviewAction::quit};
    return WindowAction::buttonActions(configuration.enabledActionOrder);
}

bool showsActionButtonsOnHover(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    return configuration.buttonVisibility == PreviewElementVisibility::onHover &&
           !cardButtonActions(preview, configuration).empty();
}

bool buttonsVisible(const WindowPreview& preview, const PreviewConfiguration& configuration, bool highlighted) {
    // Checked before the visibility, so a card without actions reserves no room for buttons even
    // when they are set to always show.
    if (cardButtonActions(preview, configuration).empty()) return false;
    switch (configuration.buttonVisibility) {
    case PreviewElementVisibility::onHover:
        return highlighted;
    case PreviewElementVisibility::hidden:
        return false;
    case PreviewElementVisibility::always:
    case PreviewElementVisibility::dimmedOnHover:
        return true;
    }
    return false;
}

// For a cardWidth of 200 the box is 200 by 125. A 1000 by 1000 picture becomes 125 by 125; a 1600
// by 800 one would be 250 wide at full height, so it is limited to 200 by 100.
QSizeF cardImageSize(const WindowPreview& preview, const PreviewConfiguration& configuration) {
    const double width = configuration.cardWidth;
    const double height = imageHeightShare * width;
    // The size checks also protect the divisions below; a missing or empty picture gets the full
    // box.
    if (configuration.dynamicImageSizing && preview.windowId >= 0 && preview.image && preview.image->width() > 0 &&
        preview.image->height() > 0) {
        const double ratio = double(preview.image->width()) / double(preview.image->height());
        const double fittedWidth = height * ratio;
        if (fittedWidth <= width) return {fittedWidth, height};
        return {width, width / ratio};
    }
    return {width, height};
}

double cardCornerRadius(double panelCornerRadius) {
    return std::max(panelCornerRadius - 4, 8.0);
}

// A panel radius of 22 gives 18 for the card and 12 for the thumbnail; a radius of 10 gives 8 for
// both.
double thumbnailCornerRadius(double panelCornerRadius) {
    return std::max(cardCornerRadius(panelCornerRadius) - 6, 8.0);
}

void followDrag(SpringValueAnimation& fade, bool dragged, bool animate) {
    const double target = dragged ? draggedOpacity : 1.0;
    // Compares the target, not the current value, so repeated calls during a fade do not restart
    // it.
    if (fade.target() == target) return;
    fade.animateTo(target, animate ? SpringValueAnimation::scaledResponse(dragFadeResponse) : std::nullopt, 1);
}

} // namespace quayline::PreviewCardRules
