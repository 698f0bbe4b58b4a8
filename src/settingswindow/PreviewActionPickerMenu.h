#pragma once

#include "settings/store/PreviewAction.h"
#include "settings/store/SettingsStore.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class QScrollArea;

namespace quayline {

// The "Choose Actions" button of a preview context and its popover: every window action in its group, switched on
// and off by a click, at most five at a time, the order of switching on being the order of the cards' buttons.
// Everything shown and decided reads the context's stored list afresh through WindowAction::buttonActions.
class PreviewActionPickerMenu : public QWidget {
    Q_OBJECT
public:
    enum class RowState { enabled, atLimit, available };

    // Unsearchable, the rows carry no search marks (the search has the rows of the dock previews' and the
    // switcher's pickers only).
    explicit PreviewActionPickerMenu(const SettingsKey<std::vector<PreviewAction>>& order, bool searchable = true,
                                     QWidget* parent = nullptr);

    // The context's monochrome setting: every glyph of the list drawn grey.
    void setMonochromeButtons(bool monochrome);
    bool monochromeButtons() const { return m_monochrome; }
    // Reads the stored list again and redraws the button and the rows.
    void refresh();

    QAbstractButton* button() const;
    QFrame* popover() const { return m_popover; }
    bool isPickerShown() const { return m_shown; }
    void setPickerShown(bool shown);
    QAbstractButton* row(PreviewAction action) const;
    RowState rowState(PreviewAction action) const;
    // Whether the row's glyph is drawn grey.
    bool rowGlyphMonochrome(PreviewAction action) const;
    QString summary() const;
    QColor counterColor() const;

    // "None" for no action, else "n/5".
    static QString summaryText(std::size_t count);
    // The stored list after a click on `action`; none when the click changes nothing (a sixth action).
    static std::optional<std::vector<PreviewAction>> toggled(const std::vector<PreviewAction>& stored,
                                                             PreviewAction action);
    // A click on the row of `action`: writes at most once, then shows the action's notice when it was switched on.
    void choose(PreviewAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MenuButton;
    class ActionRow;

    void buildPopover();
    void placePopover();
    void showTarget(const std::optional<QString>& target);
    std::vector<PreviewAction> effective() const;

    const SettingsKey<std::vector<PreviewAction>>& m_order;
    bool m_searchable;
    bool m_monochrome = false;
    bool m_shown = false;
    MenuButton* m_button = nullptr;
    QFrame* m_popover = nullptr;
    QLabel* m_counter = nullptr;
    QScrollArea* m_list = nullptr;
    std::vector<ActionRow*> m_rows;
};

} // namespace quayline
