/*
 * Shows action buttons in a card of at most two rows and, if they do not all fit, gives the last
 * place to a "+N" cell. rebuild() does the whole job: it asks capacity() for the places, splits
 * the items into shown and hidden, and builds the cells, the grid and the card anew. It runs at
 * construction and again whenever the stored files of the file tray change, because the buttons
 * take their counts when they are made.
 */
#include "panels/control/ControlPanelQuickActionsStrip.h"

#include "core/PlainToolTip.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "kit/DrawerContainer.h"
#include "kit/HoverNamePillSource.h"
#include "model/ActionButtonPerformer.h"
#include "panels/control/ActionIconButton.h"
#include "panels/control/ControlPanelButtonGrid.h"
#include "panels/control/ControlPanelMoreCell.h"

#include <QVBoxLayout>

#include <cmath>
#include <variant>

namespace quayline {

// Two rows of as many columns as fit, with at least one column. If 256 remain between the
// paddings, (256 + 8) / 44 = 6 columns and 12 places; 12 buttons then fit exactly and only a 13th
// overflows.
ControlPanelQuickActionsStrip::Capacity ControlPanelQuickActionsStrip::capacity(int buttonCount, double contentWidth) {
    const int columns = std::max(1, int(std::floor((contentWidth - 2 * padding + 8) / 44)));
    const int places = 2 * columns;
    return {places, places < buttonCount};
}

QString ControlPanelQuickActionsStrip::symbolOf(const ActionButtonItem& item) {
    return item.sfSymbol.isEmpty() ? QStringLiteral("questionmark") : item.sfSymbol;
}

std::optional<QColor> ControlPanelQuickActionsStrip::tintOf(const ActionButtonItem& item) {
    // No colour stays distinct from any real colour, so the button's tint is left unset.
    if (!item.iconColor) return std::nullopt;
    return QColor::fromRgbF(float(item.iconColor->red), float(item.iconColor->green), float(item.iconColor->blue));
}

std::optional<qint64> ControlPanelQuickActionsStrip::infoCountOf(const ActionButtonItem& item,
                                                                 const FileTrayState* fileTrayState) {
    if (item.action.kind != ActionButtonAction::Kind::fileTrayInfo) return std::nullopt;
    // A tray info action without a tray state gets 0, not an empty value, which is kept for the
    // other kinds of action.
    return fileTrayState ? qint64(fileTrayState->storage().storedFiles().size()) : 0;
}

void ControlPanelQuickActionsStrip::perform(const ActionButtonItem& item, DockExpansionProtocol* expansion,
                                            const std::function<void()>& onDismiss) {
    ActionButtonPerformer::perform(item.action, expansion, item.confirmsDestructiveAction, onDismiss);
}

ControlPanelQuickActionsStrip::ControlPanelQuickActionsStrip(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // The layout and first card exist by now, as rebuild() needs the layout to be in place.
    if (m_inputs.fileTrayState)
        connect(&m_inputs.fileTrayState->storage(), &FileTrayStorage::storedFilesChanged, this,
                &ControlPanelQuickActionsStrip::rebuild);
}

ControlPanelQuickActionsStrip::~ControlPanelQuickActionsStrip() = default;

void ControlPanelQuickActionsStrip::rebuild() {
    delete m_card;
    // The pointer is set again only if the new items overflow, so without this it would keep
    // pointing to the old cell.
    m_more = nullptr;
    const auto [places, overflows] = capacity(int(m_inputs.items.size()), m_inputs.contentWidth);
    // The more cell costs one place. With 12 places, 13 items show 11 buttons and "+2", while 12
    // items show all 12 and no more cell.
    const size_t shown = std::min(m_inputs.items.size(), size_t(overflows ? places - 1 : places));
    m_visible.assign(m_inputs.items.begin(), m_inputs.items.begin() + qsizetype(shown));

    // The more cell stands in the grid's last place.
    using Cell = std::variant<ActionButtonItem, int>;
    // In this list an action item stands for a button and an int for the number of hidden actions.
    std::vector<Cell> cells(m_visible.begin(), m_visible.end());
    if (overflows) cells.emplace_back(int(m_inputs.items.size() - shown));
    m_grid = new ControlPanelButtonGrid(
        cells, m_inputs.contentWidth - 2 * padding, std::function<QWidget*(const Cell&)>([this](const Cell& cell) {
            // get_if yields null for an action item, so only the overflow entry enters this
            // branch.
            if (const int* hidden = std::get_if<int>(&cell)) {
                m_more = new ControlPanelMoreCell(*hidden, m_inputs.onShowAll);
                return m_more;
            }
            const ActionButtonItem& item = std::get<ActionButtonItem>(cell);
            ActionIconButton::Inputs button;
            button.icon = symbolOf(item);
            button.size = ControlPanelButtonGrid::cellHeight;
            button.cornerRadiusOverride = cornerRadius;
            button.infoCount = infoCountOf(item, m_inputs.fileTrayState);
            button.tint = tintOf(item);
            // An item without its own icon scale is drawn at 1.
            button.iconScale = item.iconScale.value_or(1);
            // The button keeps its own copy of the item, while the expansion and dismiss callback
            // are read from the inputs at the click.
            button.action = [this, item] { perform(item, m_inputs.expansion, m_inputs.onDismiss); };
            auto* widget = new ActionIconButton(std::move(button));
            // Tooltips render rich text; an app or file name is plain.
            widget->setToolTip(plainToolTip(item.displayTitle()));
            widget->setAccessibleName(item.displayTitle());
            new HoverNamePillSource(widget, item.displayTitle());
            return static_cast<QWidget*>(widget);
        }));
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    // These margins are the space taken off the grid's width above, so both must use the same
    // padding.
    innerLayout->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    innerLayout->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    m_card = new DrawerContainer(false, true, inner, this);
    layout()->addWidget(m_card);
}

} // namespace quayline
