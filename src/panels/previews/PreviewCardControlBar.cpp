/*
 * Lays out a card's window buttons and title in three slots and fades each on its own spring. New
 * inputs are reduced to a Structure: if it differs from the stored one, rebuild() recreates the
 * slots, otherwise only the height, fades and dimming are updated in place. The title widget
 * outlives these rebuilds, because it is taken out of its wrapper before the slots are deleted.
 * The height counts elements that are present but faded out, so hovering does not resize the bar.
 */
#include "panels/previews/PreviewCardControlBar.h"

#include "core/SpringValueAnimation.h"
#include "kit/PreviewTrafficLightControls.h"
#include "kit/SpringOpacityEffect.h"
#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/PreviewTextMetrics.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Indexes Structure::inSlot, so the enumerators must keep the values 0 to 2 that the array of
// three expects.
int slotIndex(PreviewControlSlot slot) {
    return int(slot);
}

} // namespace

// One element of a bar, faded in and out on its own spring; while hidden it keeps its size and lets clicks
// through to the card.
class PreviewCardControlElement : public QWidget {
public:
    // The spring starts at its end value, so a newly made element appears or stays invisible
    // without a fade.
    PreviewCardControlElement(QWidget* content, bool shown, int minimumHeight, QWidget* parent)
        : QWidget(parent)
        , m_content(content)
        , m_shown(shown)
        , m_opacity(shown ? 1 : 0) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        content->setParent(this);
        layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // setParent() hides a widget, so the content must be shown again after the move.
        content->show();
        setMinimumHeight(minimumHeight);
        setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        attachSpringOpacityEffect(this, m_opacity);
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    }

    // Mouse transparency switches at once rather than when the fade ends: an element still fading
    // out already lets clicks through, and one fading in already takes them.
    void setShown(bool shown) {
        if (shown == m_shown) return;
        m_shown = shown;
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        m_opacity.animateTo(shown ? 1 : 0, SpringValueAnimation::scaledResponse(PreviewCardControlBar::fadeResponse),
                            1);
    }

    // Bounds the spring's value, so that callers get a usable opacity between 0 and 1.
    double opacity() const { return std::clamp(m_opacity.value(), 0.0, 1.0); }

    // Gives the content back to `owner` before the element goes.
    QWidget* takeContent(QWidget* owner) {
        // The QPointer is null if the content was destroyed elsewhere; then there is nothing to
        // hand back and null is returned.
        QWidget* content = m_content;
        if (content) {
            content->hide();
            content->setParent(owner);
        }
        // Once cleared, a second call returns null and leaves the content with its new owner.
        m_content = nullptr;
        return content;
    }

private:
    QPointer<QWidget> m_content;
    bool m_shown = false;
    SpringValueAnimation m_opacity;
};

PreviewControlSlot PreviewCardControlBar::alignment(PreviewElementPosition position) {
    switch (position) {
    case PreviewElementPosition::topLeading:
    case PreviewElementPosition::bottomLeading:
        return PreviewControlSlot::leading;
    case PreviewElementPosition::topCenter:
    case PreviewElementPosition::bottomCenter:
        return PreviewControlSlot::center;
    case PreviewElementPosition::topTrailing:
    case PreviewElementPosition::bottomTrailing:
        return PreviewControlSlot::trailing;
    }
    // Reached only by a value outside the cases above; it falls back to the leading slot.
    return PreviewControlSlot::leading;
}

bool PreviewCardControlBar::isTop(PreviewElementPosition position) {
    return position == PreviewElementPosition::topLeading || position == PreviewElementPosition::topCenter ||
           position == PreviewElementPosition::topTrailing;
}

std::vector<PreviewCardControlBar::Element>
PreviewCardControlBar::slotContents(const PreviewConfiguration& configuration, const Inputs& inputs,
                                    PreviewControlSlot slot) {
    const bool buttons = inputs.buttonsPresent() && inputs.buttonAlignment == slot;
    const bool title = inputs.titlePresent() && inputs.titleAlignment == slot;
    // When both share a slot, the button position sets the order: bottomLeading gives buttons then
    // title, while topCenter and topTrailing give title then buttons.
    if (buttons && title) {
        if (alignment(configuration.buttonPosition) == PreviewControlSlot::leading)
            return {Element::buttons, Element::title};
        return {Element::title, Element::buttons};
    }
    if (buttons) return {Element::buttons};
    if (title) return {Element::title};
    return {};
}

// Allows for the title line whenever the header may have one, even while it is not shown, so the
// height does not depend on the highlight.
double PreviewCardControlBar::switcherHeaderHeight(const PreviewConfiguration& configuration,
                                                   const WindowPreview& preview) {
    const double text = PreviewCardRules::headerHasTitleLine(preview, configuration)
                            ? PreviewTextMetrics::titleBlockHeight()
                            : PreviewTextMetrics::regularLineHeight(QFont::DemiBold);
    return std::max(PreviewCardRules::headerIconSize(preview, configuration), text);
}

// With a buttonSize of 20 the buttons need 30; a title row with a line height of 16 needs 26, so
// the bar is 30 high. With neither element present the result is 0.
double PreviewCardControlBar::controlBarHeight(const PreviewConfiguration& configuration, const WindowPreview& preview,
                                               bool buttonsShown, bool buttonsOnHover, bool titleShown,
                                               bool titleOnHover) {
    const double buttons = buttonsShown || buttonsOnHover ? configuration.buttonSize + buttonPadding : 0;
    double title = 0;
    if (titleShown || titleOnHover)
        title = PreviewCardRules::showsSwitcherAppHeader(configuration)
                    ? switcherHeaderHeight(configuration, preview)
                    : PreviewTextMetrics::regularLineHeight() + titlePadding;
    return std::max(buttons, title);
}

PreviewCardControlBar::PreviewCardControlBar(PreviewConfiguration configuration, Inputs inputs, Perform perform,
                                             QWidget* titleElement, QWidget* parent)
    : QWidget(parent)
    , m_configuration(std::move(configuration))
    , m_inputs(std::move(inputs))
    , m_perform(std::move(perform))
    , m_titleElement(titleElement) {
    // Parenting makes the bar the owner. The title stays hidden until rebuild() puts it in a slot,
    // otherwise it could show unplaced in the bar's corner.
    if (titleElement) {
        titleElement->setParent(this);
        titleElement->hide();
    }
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rebuild();
}

PreviewCardControlBar::~PreviewCardControlBar() = default;

// Gathers what can change only by building new widgets. The shown flags enter just through
// presence: buttonsShown going from true to false leaves the structure equal while buttonsOnHover
// is true, and the buttons fade; with both false they lose their slot, which forces a rebuild.
PreviewCardControlBar::Structure PreviewCardControlBar::structureOf(const Inputs& inputs) const {
    Structure structure;
    if (inputs.buttonsPresent())
        structure.actions = PreviewCardRules::cardButtonActions(inputs.preview, m_configuration);
    for (const PreviewControlSlot slot :
         {PreviewControlSlot::leading, PreviewControlSlot::center, PreviewControlSlot::trailing})
        structure.inSlot[slotIndex(slot)] = slotContents(m_configuration, inputs, slot);
    // The icon size belongs here because it becomes the title element's minimum height, which is
    // set only when the element is made.
    structure.switcherHeader = PreviewCardRules::showsSwitcherAppHeader(m_configuration);
    if (structure.switcherHeader)
        structure.headerIconSize = PreviewCardRules::headerIconSize(inputs.preview, m_configuration);
    return structure;
}

void PreviewCardControlBar::setInputs(Inputs inputs) {
    // Compared before anything is touched; m_structure still describes the widgets now in the bar.
    const Structure structure = structureOf(inputs);
    m_inputs = std::move(inputs);
    if (structure != m_structure) {
        rebuild();
        return;
    }
    // The height can change without a new structure, for example when the preview gains a title
    // line under the switcher header.
    setFixedHeight(
        int(std::ceil(controlBarHeight(m_configuration, m_inputs.preview, m_inputs.buttonsShown,
                                       m_inputs.buttonsOnHover, m_inputs.titleShown, m_inputs.titleOnHover))));
    if (m_buttons) m_buttons->setShown(m_inputs.buttonsShown);
    if (m_title) m_title->setShown(m_inputs.titleShown);
    if (m_controls)
        m_controls->setDimmed(m_configuration.buttonVisibility == PreviewElementVisibility::dimmedOnHover &&
                              !m_inputs.highlighted);
}

// The old title is deleted, so callers must not use it afterwards; passing the current one again
// does nothing. The structure does not record which widget is the title, hence the direct call to
// rebuild().
void PreviewCardControlBar::setTitleElement(QWidget* titleElement) {
    if (titleElement == m_titleElement) return;
    if (m_title) m_title->takeContent(this);
    delete m_titleElement;
    m_titleElement = titleElement;
    if (titleElement) {
        titleElement->setParent(this);
        titleElement->hide();
    }
    rebuild();
}

// Replaces all slot widgets from m_inputs. New elements start at their final opacity, so a change
// of structure does not fade.
void PreviewCardControlBar::rebuild() {
    m_structure = structureOf(m_inputs);
    // Must come before the slots are deleted: the title is a descendant of its slot widget and
    // would be destroyed with it.
    if (m_title) m_title->takeContent(this);
    // Deletes the layout's items and stretches only; the widgets go with qDeleteAll below.
    while (m_row->count() > 0)
        delete m_row->takeAt(0);
    qDeleteAll(m_slotWidgets);
    m_slotWidgets.clear();
    // These pointed into the deleted slots. They stay null for an element that is not made again,
    // which is what setInputs() and the getters test for.
    m_buttons = nullptr;
    m_title = nullptr;
    m_controls = nullptr;

    const auto makeButtons = [this](QWidget* parent) {
        const bool dimmed =
            m_configuration.buttonVisibility == PreviewElementVisibility::dimmedOnHover && !m_inputs.highlighted;
        // The callback reads the preview at the click, so one replaced by setInputs() reaches the
        // action without new buttons.
        m_controls = new PreviewTrafficLightControls(m_structure.actions, m_configuration.monochromeButtons,
                                                     m_configuration.buttonPillStyle, m_configuration.buttonSize,
                                                     dimmed, [this](PreviewAction action) {
                                                         // Copies: the action may take the card, and this bar, away.
                                                         const Perform perform = m_perform;
                                                         const WindowPreview preview = m_inputs.preview;
                                                         if (perform) perform(action, preview);
                                                     });
        m_buttons = new PreviewCardControlElement(m_controls, m_inputs.buttonsShown, 0, parent);
        return m_buttons;
    };
    const auto makeTitle = [this](QWidget* parent) -> QWidget* {
        // A title can be present in the inputs before the card has handed over its widget; the
        // slot then simply gets no title.
        if (!m_titleElement) return nullptr;
        const int minimumHeight = m_structure.switcherHeader ? int(std::ceil(m_structure.headerIconSize)) : 0;
        m_title = new PreviewCardControlElement(m_titleElement, m_inputs.titleShown, minimumHeight, parent);
        return m_title;
    };

    for (const PreviewControlSlot slot :
         {PreviewControlSlot::leading, PreviewControlSlot::center, PreviewControlSlot::trailing}) {
        // Added before the check for an empty slot, so both stretches always exist: a lone
        // trailing slot has two before it and sits at the right, a lone leading slot has two after
        // it.
        if (slot != PreviewControlSlot::leading) m_row->addStretch(1);
        const std::vector<Element>& contents = m_structure.inSlot[slotIndex(slot)];
        if (contents.empty()) continue;
        auto* slotWidget = new QWidget(this);
        auto* stack = new QHBoxLayout(slotWidget);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(spacing);
        for (const Element element : contents)
            if (QWidget* made = element == Element::buttons ? makeButtons(slotWidget) : makeTitle(slotWidget))
                stack->addWidget(made, element == Element::buttons ? 0 : 1, Qt::AlignVCenter);
        m_row->addWidget(slotWidget, 0, Qt::AlignVCenter);
        m_slotWidgets.append(slotWidget);
        // A child created after its parent is visible stays hidden until shown, which is the case
        // when a bar on screen is rebuilt.
        slotWidget->show();
    }
    setFixedHeight(
        int(std::ceil(controlBarHeight(m_configuration, m_inputs.preview, m_inputs.buttonsShown,
                                       m_inputs.buttonsOnHover, m_inputs.titleShown, m_inputs.titleOnHover))));
}

PreviewCardControlElement* PreviewCardControlBar::element(Element element) const {
    return element == Element::buttons ? m_buttons : m_title;
}

double PreviewCardControlBar::opacity(Element which) const {
    const PreviewCardControlElement* held = element(which);
    return held ? held->opacity() : 0;
}

QRect PreviewCardControlBar::elementGeometry(Element which) const {
    const PreviewCardControlElement* held = element(which);
    if (!held) return {};
    // The element's own position is relative to its slot widget, so it is mapped to the bar.
    return QRect(held->mapTo(this, QPoint(0, 0)), held->size());
}

} // namespace quayline
