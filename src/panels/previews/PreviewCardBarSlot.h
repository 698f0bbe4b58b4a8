#pragma once

#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"

#include <QString>

#include <optional>

class QWidget;

namespace quayline {

enum class PreviewCardEdge { top, bottom };

// What a card tells the control bar of one of its edges. The four flags are set only for elements whose position
// lies on that edge.
struct PreviewCardBarInputs {
    PreviewCardEdge edge = PreviewCardEdge::top;
    WindowPreview preview;
    PreviewConfiguration configuration;
    bool highlighted = false;
    std::optional<QString> displayTitle;
    bool buttonsShown = false;
    bool buttonsOnHover = false;
    bool titleShown = false;
    bool titleOnHover = false;
    Qt::Alignment buttonAlignment = Qt::AlignLeft; // AlignLeft, AlignHCenter or AlignRight
    Qt::Alignment titleAlignment = Qt::AlignLeft;

    bool buttonsPresent() const { return buttonsShown || buttonsOnHover; }
    bool titlePresent() const { return titleShown || titleOnHover; }
};

// Where a card's control bars come from: the card builds a bar for each edge that has something to hold, hands it
// new inputs on every change (highlight, preview) and places it at its size hint's height.
class PreviewCardBarSlot {
public:
    virtual ~PreviewCardBarSlot() = default;
    virtual QWidget* createBar(const PreviewCardBarInputs& inputs, QWidget* parent) const = 0;
    virtual void updateBar(QWidget* bar, const PreviewCardBarInputs& inputs) const = 0;
};

} // namespace quayline
