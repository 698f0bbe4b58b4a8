#include "model/WindowAction.h"

#include <set>

namespace quayline {

namespace {

struct Rgb {
    float red, green, blue;
};

struct Presentation {
    PreviewAction action;
    PreviewActionCategory category;
    const char* symbolName;
    const char* glyphSymbolName;
    Rgb glyphColor;
    Rgb orbColor;
    const char* searchKeywords; // separated by '|'
};

using Category = PreviewActionCategory;

constexpr Presentation presentations[] = {
    {PreviewAction::focus,
     Category::appAndWindow,
     "arrow.up.forward.app",
     "arrow.up.forward",
     {0.03f, 0.14f, 0.38f},
     {0.16f, 0.43f, 0.96f},
     "focus|front|raise|activate"},
    {PreviewAction::bringToCurrentSpace,
     Category::appAndWindow,
     "rectangle.on.rectangle",
     "arrow.left.and.right",
     {0.02f, 0.24f, 0.32f},
     {0.08f, 0.62f, 0.86f},
     "bring|current|space|desktop|mission control"},
    {PreviewAction::newWindow,
     Category::appAndWindow,
     "plus.circle.fill",
     "plus",
     {0.04f, 0.16f, 0.40f},
     {0.42f, 0.60f, 0.98f},
     "new|window|create|open|cmd n|command n"},
    {PreviewAction::close,
     Category::appAndWindow,
     "xmark.circle.fill",
     "xmark",
     {0.49f, 0.02f, 0.04f},
     {1.0f, 0.30f, 0.28f},
     "close|red|traffic light|button"},
    {PreviewAction::minimize,
     Category::minimize,
     "minus.circle.fill",
     "minus",
     {0.60f, 0.34f, 0.07f},
     {1.0f, 0.80f, 0.20f},
     "minimize|yellow|traffic light|button"},
    {PreviewAction::restore,
     Category::minimize,
     "arrow.up.left.and.arrow.down.right.circle",
     "arrow.counterclockwise",
     {0.02f, 0.28f, 0.24f},
     {0.07f, 0.68f, 0.58f},
     "restore|unminimize"},
    {PreviewAction::toggleMinimize,
     Category::minimize,
     "minus.circle",
     "arrow.up.arrow.down",
     {0.48f, 0.20f, 0.03f},
     {0.95f, 0.48f, 0.14f},
     "toggle|minimize|restore"},
    {PreviewAction::hide,
     Category::visibility,
     "eye.slash",
     "eye.slash",
     {0.16f, 0.17f, 0.20f},
     {0.44f, 0.47f, 0.54f},
     "hide|app|application"},
    {PreviewAction::unhide,
     Category::visibility,
     "eye",
     "eye",
     {0.04f, 0.30f, 0.14f},
     {0.20f, 0.72f, 0.42f},
     "show|unhide|app|application"},
    {PreviewAction::toggleHidden,
     Category::visibility,
     "eye.trianglebadge.exclamationmark",
     "eye",
     {0.18f, 0.10f, 0.36f},
     {0.51f, 0.34f, 0.88f},
     "toggle|hide|show"},
    {PreviewAction::enterFullScreen,
     Category::size,
     "arrow.up.left.and.arrow.down.right.circle.fill",
     "arrow.up.left.and.arrow.down.right",
     {0.05f, 0.40f, 0.05f},
     {0.14f, 0.76f, 0.24f},
     "enter|fullscreen|full screen"},
    {PreviewAction::exitFullScreen,
     Category::size,
     "arrow.down.right.and.arrow.up.left.circle",
     "arrow.down.right.and.arrow.up.left",
     {0.05f, 0.40f, 0.05f},
     {0.35f, 0.66f, 0.16f},
     "exit|fullscreen|full screen"},
    {PreviewAction::fullscreen,
     Category::size,
     "arrow.up.left.and.arrow.down.right.circle.fill",
     "arrow.up.left.and.arrow.down.right",
     {0.05f, 0.40f, 0.05f},
     {0.26f, 0.84f, 0.36f},
     "fullscreen|green|traffic light|zoom"},
    {PreviewAction::quit,
     Category::appAndWindow,
     "power.circle.fill",
     "power",
     {0.29f, 0.01f, 0.10f},
     {0.88f, 0.22f, 0.42f},
     "quit|terminate|app"},
    {PreviewAction::forceQuit,
     Category::appAndWindow,
     "bolt.circle.fill",
     "bolt",
     {0.34f, 0.03f, 0.02f},
     {0.78f, 0.18f, 0.12f},
     "force quit|kill|terminate|app"},
    {PreviewAction::maximize,
     Category::size,
     "arrow.up.backward.and.arrow.down.forward",
     "arrow.up.to.line",
     {0.07f, 0.22f, 0.32f},
     {0.25f, 0.52f, 0.72f},
     "maximize|fill|screen"},
    {PreviewAction::fillLeftHalf,
     Category::tiling,
     "rectangle.lefthalf.filled",
     "arrow.left.to.line",
     {0.04f, 0.20f, 0.38f},
     {0.30f, 0.62f, 0.95f},
     "tile|left|half"},
    {PreviewAction::fillRightHalf,
     Category::tiling,
     "rectangle.righthalf.filled",
     "arrow.right.to.line",
     {0.02f, 0.26f, 0.34f},
     {0.16f, 0.70f, 0.90f},
     "tile|right|half"},
    {PreviewAction::fillTopHalf,
     Category::tiling,
     "rectangle.tophalf.filled",
     "arrow.up.to.line",
     {0.18f, 0.12f, 0.34f},
     {0.75f, 0.64f, 0.98f},
     "tile|top|half"},
    {PreviewAction::fillBottomHalf,
     Category::tiling,
     "rectangle.bottomhalf.filled",
     "arrow.down.to.line",
     {0.18f, 0.12f, 0.34f},
     {0.64f, 0.52f, 0.91f},
     "tile|bottom|half"},
    {PreviewAction::fillTopLeftQuarter,
     Category::tiling,
     "rectangle.inset.topleft.filled",
     "arrow.up.left",
     {0.34f, 0.09f, 0.24f},
     {0.88f, 0.40f, 0.72f},
     "tile|top|left|quarter"},
    {PreviewAction::fillTopRightQuarter,
     Category::tiling,
     "rectangle.inset.topright.filled",
     "arrow.up.right",
     {0.38f, 0.06f, 0.16f},
     {0.96f, 0.36f, 0.56f},
     "tile|top|right|quarter"},
    {PreviewAction::fillBottomLeftQuarter,
     Category::tiling,
     "rectangle.inset.bottomleft.filled",
     "arrow.down.left",
     {0.42f, 0.18f, 0.03f},
     {0.95f, 0.56f, 0.28f},
     "tile|bottom|left|quarter"},
    {PreviewAction::fillBottomRightQuarter,
     Category::tiling,
     "rectangle.inset.bottomright.filled",
     "arrow.down.right",
     {0.34f, 0.24f, 0.02f},
     {0.80f, 0.62f, 0.18f},
     "tile|bottom|right|quarter"},
};

static_assert(std::size(presentations) == OptionEnumeration<PreviewAction>::count);

constexpr bool presentationsInDeclarationOrder() {
    for (std::size_t i = 0; i < std::size(presentations); ++i)
        if (static_cast<std::size_t>(presentations[i].action) != i) return false;
    return true;
}
static_assert(presentationsInDeclarationOrder(), "list every action once, in declaration order");

const Presentation& presentation(PreviewAction action) {
    return presentations[static_cast<std::size_t>(action)];
}

QColor color(Rgb rgb) {
    return QColor::fromRgbF(rgb.red, rgb.green, rgb.blue);
}

struct CategoryTitle {
    PreviewActionCategory category;
    const char* title;
};

//: Preview action category
constexpr CategoryTitle categoryTitles[] = {
    {Category::appAndWindow, QT_TRANSLATE_NOOP("Quayline", "Window")},
    {Category::minimize, QT_TRANSLATE_NOOP("Quayline", "Minimize & Restore")},
    {Category::visibility, QT_TRANSLATE_NOOP("Quayline", "App Visibility")},
    {Category::size, QT_TRANSLATE_NOOP("Quayline", "Size")},
    {Category::tiling, QT_TRANSLATE_NOOP("Quayline", "Tiling")},
};

constexpr bool categoryTitlesInDeclarationOrder() {
    for (std::size_t i = 0; i < std::size(categoryTitles); ++i)
        if (static_cast<std::size_t>(categoryTitles[i].category) != i) return false;
    return true;
}
static_assert(categoryTitlesInDeclarationOrder(), "list every category once, in declaration order");

} // namespace

std::vector<WindowAction> WindowAction::all() {
    std::vector<WindowAction> actions;
    for (PreviewAction action : OptionEnumeration<PreviewAction>::allCases())
        actions.emplace_back(action);
    return actions;
}

std::vector<PreviewActionCategory> WindowAction::allCategories() {
    std::vector<PreviewActionCategory> categories;
    for (const auto& entry : categoryTitles)
        categories.push_back(entry.category);
    return categories;
}

QString WindowAction::title(PreviewActionCategory category) {
    return translatedText(categoryTitles[static_cast<std::size_t>(category)].title);
}

std::vector<PreviewAction> WindowAction::actions(PreviewActionCategory category) {
    std::vector<PreviewAction> actions;
    for (const auto& entry : presentations)
        if (entry.category == category) actions.push_back(entry.action);
    return actions;
}

std::vector<PreviewAction> WindowAction::buttonActions(const std::vector<PreviewAction>& enabledOrder) {
    std::vector<PreviewAction> buttons;
    std::set<PreviewAction> taken;
    for (PreviewAction action : enabledOrder) {
        if (buttons.size() == maximumButtonCount) break;
        if (taken.insert(action).second) buttons.push_back(action);
    }
    return buttons;
}

QString WindowAction::rawValue() const {
    return OptionEnumeration<PreviewAction>::rawValue(m_action);
}

QString WindowAction::title() const {
    return OptionEnumeration<PreviewAction>::label(m_action);
}

PreviewActionCategory WindowAction::category() const {
    return presentation(m_action).category;
}

QString WindowAction::symbolName() const {
    return QLatin1String(presentation(m_action).symbolName);
}

QString WindowAction::glyphSymbolName() const {
    return QLatin1String(presentation(m_action).glyphSymbolName);
}

QString WindowAction::buttonSymbolName() const {
    return glyphSymbolName() + QLatin1String(".circle.fill");
}

QColor WindowAction::glyphColor() const {
    return color(presentation(m_action).glyphColor);
}

QColor WindowAction::orbColor() const {
    return color(presentation(m_action).orbColor);
}

QStringList WindowAction::searchKeywords() const {
    return QString::fromLatin1(presentation(m_action).searchKeywords).split(u'|');
}

QString WindowAction::settingsSearchId() const {
    const QString raw = rawValue();
    return QLatin1String("previews.enable") + raw.left(1).toUpper() + raw.mid(1) + QLatin1String("Button");
}

std::optional<WindowAction::Alert> WindowAction::enablementAlert() const {
    if (m_action != PreviewAction::newWindow) return std::nullopt;
    //: Preview action enablement alert title
    const QString title = translatedText("How New Window Works");
    //: Preview action enablement alert message
    const QString message = translatedText(
        "There is no standard way to ask an app to open a new window, so this button brings the app to the front and "
        "sends it the usual Ctrl+N keyboard shortcut.\n\n"
        "Most apps open a new window with Ctrl+N, but some use it for something else, like a new document, note, or "
        "message, and a few ignore it entirely. Whatever the app does when you press Ctrl+N yourself is what this "
        "button will do.");
    return Alert{title, message};
}

} // namespace quayline
