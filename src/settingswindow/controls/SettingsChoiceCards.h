#pragma once

#include "settingswindow/controls/SettingsChoiceCardsView.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// One option of a choice-card control: the value it stands for (also its identity), the title under its preview
// (already localized) and the drawing of its preview, usually an option glyph.
template <class Value> struct ChoiceCardOption {
    Value value;
    QString title;
    QWidget* preview = nullptr;
};

// A choice among a few visual options, one card per option in one row; clicking a card writes its value through
// `write` (usually into the settings store) and shows it selected. The control keeps no choice of its own:
// `read` says which card is selected, when it is made and at every refresh(). The page, not the control, marks
// it as a search target. The options' values must be distinct.
template <class Value> class SettingsChoiceCards : public SettingsChoiceCardsView {
public:
    struct Selection {
        std::function<Value()> read;
        std::function<void(const Value&)> write;
    };

    SettingsChoiceCards(const QString& title, const std::optional<QString>& description, Selection selection,
                        std::vector<ChoiceCardOption<Value>> options, int previewHeight, QWidget* parent = nullptr)
        : SettingsChoiceCardsView(title, description, previewHeight, parent)
        , m_selection(std::move(selection)) {
        for (const ChoiceCardOption<Value>& option : options) {
            addCard(option.title, option.preview);
            m_values.push_back(option.value);
        }
        QObject::connect(this, &SettingsChoiceCardsView::cardClicked, this, [this](std::size_t index) {
            if (m_selection.write) m_selection.write(m_values[index]);
            refresh();
        });
        refresh();
    }

    // Shows the bound value again, after it changed elsewhere.
    void refresh() {
        std::optional<std::size_t> index;
        if (m_selection.read) {
            const Value current = m_selection.read();
            for (std::size_t i = 0; i < m_values.size() && !index; ++i)
                if (m_values[i] == current) index = i;
        }
        showSelected(index);
    }

    const std::vector<Value>& values() const { return m_values; }

private:
    Selection m_selection;
    std::vector<Value> m_values;
};

} // namespace quayline
