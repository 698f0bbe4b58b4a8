/*
 * Stacks an optional header over a content row and, when an expansion binding is given, opens and
 * closes that row with a spring. A click in the disclosure header first emits willToggle, which
 * parks the spring response in m_nextResponse; the binding then changes, and its valueChanged
 * handler takes the parked response into apply(). The spring's reports resize Reveal, whose size
 * hint makes the surrounding layout follow the movement. Without a binding there is no Reveal, and
 * the row sits directly in the stack.
 */
#include "kit/PanelSection.h"

#include "core/SpringValueAnimation.h"
#include "kit/BooleanBinding.h"
#include "kit/DrawerContainer.h"
#include "kit/PanelSectionDisclosureHeader.h"
#include "kit/PanelSectionHeaderText.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

// Holds the content row and shows its top `revealed` share: the row keeps its full height while it opens or
// closes, so it slides out from under the header instead of being squeezed.
class PanelSection::Reveal : public QWidget {
public:
    Reveal(QWidget* row, bool fills, QWidget* parent)
        : QWidget(parent)
        , m_row(row)
        , m_fills(fills)
        , m_amount(1, this) {
        // The row is a plain child without a layout, so placeRow() alone decides its geometry.
        row->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, fills ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        connect(&m_amount, &SpringValueAnimation::valueChanged, this, [this](double amount) {
            // The last report comes at rest: closed rows leave the layout.
            if (!m_amount.isMoving()) setVisible(amount > 0);
            // The size hint depends on the spring's value, so the layout has to be told about each
            // report or the section would keep its old height.
            updateGeometry();
            placeRow();
        });
    }

    SpringValueAnimation& amount() { return m_amount; }
    // A spring with damping below 1 can overshoot. The clamp makes 1.02 count as 1, so the hint
    // never exceeds the row's height or drops below zero.
    double revealed() const { return std::clamp(m_amount.value(), 0.0, 1.0); }

    QSize sizeHint() const override {
        const QSize row = m_row->sizeHint();
        // A row 120 high at a share of 0.25 gives a hint of 30.
        return {row.width(), int(std::lround(row.height() * revealed()))};
    }
    QSize minimumSizeHint() const override {
        const QSize row = m_row->minimumSizeHint();
        // A widget without a minimum reports -1 here; the inner max turns that into 0 before
        // scaling.
        return {row.width(), int(std::lround(std::max(0, row.height()) * revealed()))};
    }

protected:
    // Open and at rest, rows that fill take the whole height they are given.
    void resizeEvent(QResizeEvent*) override { placeRow(); }

private:
    void placeRow() {
        const bool open = !m_amount.isMoving() && revealed() >= 1;
        // While moving, even a filling row keeps its hinted height. With 30 of 120 visible, the
        // row is still 120 high and this widget clips the lower 90.
        m_row->setGeometry(0, 0, width(), m_fills && open ? height() : m_row->sizeHint().height());
    }

    QWidget* m_row;
    bool m_fills = false;
    SpringValueAnimation m_amount;
};

PanelSpacingMetrics PanelSection::defaultSpacingMetrics() {
    PanelSpacingMetrics metrics;
    metrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    metrics.isNativeMenu = false;
    metrics.reservesIconColumn = false;
    metrics.menuMaxWidth = std::nullopt;
    return metrics;
}

QMarginsF PanelSection::defaultContentInsets(const PanelSpacingMetrics& metrics) {
    // A spacing of 8 pads by 8 on each side, or by 4 for a native menu.
    const double padding = metrics.isNativeMenu ? metrics.spacing / 2 : metrics.spacing;
    return {padding, padding, padding, padding};
}

PanelSection::PanelSection(PanelSpacingMetrics spacingMetrics, std::optional<QString> header, bool borderless,
                           bool darkened, std::optional<QMarginsF> contentInsets, BooleanBinding* isExpanded,
                           QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_header(std::move(header))
    , m_content(content)
    , m_isExpanded(isExpanded) {
    // Content that asks for all the height it can get (a grid filling its panel) takes what the section is given.
    const bool fills = content && (content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(headerSpacing);
    // Keeps the stack at its own height at the top when the section is given more room, instead of
    // spreading header and row apart.
    if (!fills) stack->setAlignment(Qt::AlignTop);
    if (m_header) {
        if (isExpanded) {
            auto* disclosure = new PanelSectionDisclosureHeader(*m_header, isExpanded, this);
            connect(disclosure, &PanelSectionDisclosureHeader::willToggle, this,
                    [this](std::optional<double> response) { m_nextResponse = response; });
            m_headerRow = disclosure;
        } else {
            m_headerRow = new PanelSectionHeaderText(*m_header, this);
        }
        stack->addWidget(m_headerRow);
    }
    QWidget* row = content;
    if (!borderless) {
        m_card = new DrawerContainer(false, darkened, content);
        m_card->setContentPadding(contentInsets.value_or(defaultContentInsets(spacingMetrics)));
        row = m_card;
    }
    // Reached with a borderless section and null content: only the header remains, and
    // showsContent() is false. With a card, null content still leaves an empty card to show.
    if (!row) return;
    if (!isExpanded) {
        stack->addWidget(row, fills ? 1 : 0);
        return;
    }
    m_reveal = new Reveal(row, fills, this);
    stack->addWidget(m_reveal, fills ? 1 : 0);
    // The starting state is set by a jump, before the binding is connected, so a section that
    // begins open or closed does not animate into place.
    m_reveal->amount().jumpTo(isExpanded->value() ? 1 : 0);
    m_reveal->setVisible(isExpanded->value());
    // The exchange empties m_nextResponse as it reads it. A response therefore serves one change,
    // and a later change made directly on the binding runs with none.
    connect(isExpanded, &BooleanBinding::valueChanged, this,
            [this](bool expanded) { apply(expanded, std::exchange(m_nextResponse, std::nullopt)); });
}

PanelSection::~PanelSection() = default;

bool PanelSection::showsContent() const {
    if (!m_reveal) return m_card || m_content;
    // The target, not the current value, decides: a section that is closing already answers false
    // while part of its rows is still visible.
    return m_reveal->amount().target() > 0;
}

double PanelSection::revealed() const {
    if (!m_reveal) return showsContent() ? 1 : 0;
    // isHidden() tests this widget's own hidden flag, so an open section inside a window not yet
    // shown still reports its share.
    return m_reveal->isHidden() ? 0 : m_reveal->revealed();
}

void PanelSection::apply(bool expanded, std::optional<double> response) {
    if (!m_reveal) return;
    // A hidden widget takes no room in the layout, so it must be shown before the spring starts.
    // When closing, it stays visible until the spring's report at rest hides it.
    if (expanded) m_reveal->setVisible(true);
    m_reveal->amount().animateTo(expanded ? 1 : 0, response, PanelSectionDisclosureHeader::dampingFraction);
}

} // namespace quayline
