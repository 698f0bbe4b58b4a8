#pragma once

#include "panels/previews/PreviewCardBarSlot.h"

#include <QWidget>

namespace quayline {

class PreviewCardTitleRow;
class WindowSwitcherAppHeader;

// A card's bar that holds only its title element (the title row, or the switcher's app header) at the title's
// alignment, keeping the buttons' height where they belong: the cards' bar until window buttons join them.
class PreviewCardTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double buttonRowPadding = 10;

    explicit PreviewCardTitleBar(QWidget* parent = nullptr);

    void setInputs(const PreviewCardBarInputs& inputs);
    PreviewCardTitleRow* titleRow() const { return m_row; }
    WindowSwitcherAppHeader* appHeader() const { return m_header; }
    // The title element, whichever it is; none when the bar holds no title.
    QWidget* titleElement() const;

    QSize sizeHint() const override;

    // The slot that gives cards these bars.
    static const PreviewCardBarSlot& slot();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    PreviewCardBarInputs m_inputs;
    PreviewCardTitleRow* m_row = nullptr;
    WindowSwitcherAppHeader* m_header = nullptr;
};

} // namespace quayline
