#pragma once

#include "settings/store/PreviewAction.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quayline {

// The groups of the action picker, in picker order.
enum class PreviewActionCategory { appAndWindow, minimize, visibility, size, tiling };

// How a window action is presented: in the action picker, the settings search and as a preview button.
class WindowAction {
public:
    struct Alert {
        QString title;
        QString message;
    };

    explicit WindowAction(PreviewAction action)
        : m_action(action) {}

    // Every action in declaration order.
    static std::vector<WindowAction> all();
    static std::vector<PreviewActionCategory> allCategories();
    static QString title(PreviewActionCategory category);
    // The picker group: the category's actions in declaration order.
    static std::vector<PreviewAction> actions(PreviewActionCategory category);
    // The actions shown as buttons: the first five distinct ones, in order of first occurrence.
    static std::vector<PreviewAction> buttonActions(const std::vector<PreviewAction>& enabledOrder);
    static constexpr std::size_t maximumButtonCount = 5;

    PreviewAction action() const { return m_action; }
    QString rawValue() const;
    QString title() const;
    PreviewActionCategory category() const;
    // The symbol standing for the action in settings lists and search results.
    QString symbolName() const;
    // Base name of the button's symbol; the button draws glyphSymbolName() + ".circle.fill".
    QString glyphSymbolName() const;
    QString buttonSymbolName() const;
    QColor glyphColor() const;
    QColor orbColor() const;
    // Fixed English words, not translated.
    QStringList searchKeywords() const;
    // The id of the action's on/off row in the settings window.
    QString settingsSearchId() const;
    // Shown when the action is turned on as a preview button.
    std::optional<Alert> enablementAlert() const;

    bool operator==(const WindowAction&) const = default;

private:
    PreviewAction m_action;
};

} // namespace quayline
