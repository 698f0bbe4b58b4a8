#pragma once

#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"
#include "settings/store/PreviewAction.h"
#include "settings/store/PreviewElementPosition.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace quayline {

class PreviewCardControlElement;
class PreviewTrafficLightControls;

// One of the three places along a card's control bar.
enum class PreviewControlSlot { leading, center, trailing };

enum class PreviewCardEdge { top, bottom };

// The strip above or below a card's picture that holds the card's window buttons and its title element in the
// slots the configuration gives them. An element shown only while the card is highlighted keeps its place at
// opacity 0 and lets clicks through, so the card keeps its size when the pointer comes and goes.
//
// The card builds one bar per edge, tells it only about the elements on that edge, and hands it the title
// element (the title row, or the switcher's app header) to place; the bar fades it and reserves its height.
class PreviewCardControlBar : public QWidget {
    Q_OBJECT
public:
    enum class Element { buttons, title };

    struct Inputs {
        WindowPreview preview;
        bool highlighted = false;
        std::optional<QString> displayTitle;
        bool buttonsShown = false;
        bool buttonsOnHover = false;
        bool titleShown = false;
        bool titleOnHover = false;
        PreviewControlSlot buttonAlignment = PreviewControlSlot::leading;
        PreviewControlSlot titleAlignment = PreviewControlSlot::leading;

        bool buttonsPresent() const { return buttonsShown || buttonsOnHover; }
        bool titlePresent() const { return titleShown || titleOnHover; }
    };

    // Runs a button's action on the bar's window; the host's card window actions.
    using Perform = std::function<void(PreviewAction, const WindowPreview&)>;

    static constexpr int spacing = 4;
    static constexpr double buttonPadding = 10; // over the button size
    static constexpr double titlePadding = 10;  // over a title row's line
    static constexpr double fadeResponse = 0.2; // of the critically damped spring, at the animation speed

    static PreviewControlSlot alignment(PreviewElementPosition position);
    static bool isTop(PreviewElementPosition position);
    // What sits in a slot, in reading order: buttons before the title only in a leading button position.
    static std::vector<Element> slotContents(const PreviewConfiguration& configuration, const Inputs& inputs,
                                             PreviewControlSlot slot);
    // The bar's fixed height: room for whichever present element is taller, shown or not.
    static double controlBarHeight(const PreviewConfiguration& configuration, const WindowPreview& preview,
                                   bool buttonsShown, bool buttonsOnHover, bool titleShown, bool titleOnHover);
    // The switcher's app header: its icon or its text block, whichever is taller.
    static double switcherHeaderHeight(const PreviewConfiguration& configuration, const WindowPreview& preview);

    PreviewCardControlBar(PreviewConfiguration configuration, Inputs inputs, Perform perform,
                          QWidget* titleElement = nullptr, QWidget* parent = nullptr);
    ~PreviewCardControlBar() override;

    const Inputs& inputs() const { return m_inputs; }
    // New inputs from the card: a changed shown flag fades (the two apart), a change of slots rebuilds the bar.
    void setInputs(Inputs inputs);
    // The card's title row or app header; the bar takes ownership.
    void setTitleElement(QWidget* titleElement);
    QWidget* titleElement() const { return m_titleElement; }

    PreviewTrafficLightControls* buttonControls() const { return m_controls; }
    // The opacity an element is drawn at now; 0 for an element the bar does not hold.
    double opacity(Element element) const;
    // Where an element lies in the bar; empty for one the bar does not hold.
    QRect elementGeometry(Element element) const;

private:
    struct Structure {
        std::vector<PreviewAction> actions;
        std::vector<Element> inSlot[3];
        bool switcherHeader = false;
        double headerIconSize = 0;
        bool operator==(const Structure&) const = default;
    };
    Structure structureOf(const Inputs& inputs) const;
    void rebuild();
    PreviewCardControlElement* element(Element element) const;

    PreviewConfiguration m_configuration;
    Inputs m_inputs;
    Perform m_perform;
    Structure m_structure;
    QPointer<QWidget> m_titleElement;
    QHBoxLayout* m_row = nullptr;
    QList<QWidget*> m_slotWidgets;
    PreviewCardControlElement* m_buttons = nullptr;
    PreviewCardControlElement* m_title = nullptr;
    PreviewTrafficLightControls* m_controls = nullptr;
};

} // namespace quayline
