/*
 * Builds a settings pane over the stored action button configuration and a few related settings.
 * Pinning, unpinning and reordering read the whole configuration, change it and write it back
 * without touching the widgets. The write reaches the observations made in the constructor, and
 * these run refresh, which reads the values again and brings the switches, the pinned list and the
 * available rows into line. What is pinned is therefore held in the store, not in the pane.
 */
#include "settingswindow/pages/QuickActionsWidgetOptions.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonKeys.h"
#include "settings/store/ActionButtonLayoutKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/ActionButtonListRow.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsShownText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quayline {

namespace {

namespace Keys = SettingsKeys;
using generalSettingsRows::boundSlider;
using generalSettingsRows::boundToggle;
using generalSettingsRows::controlTitle;
using generalSettingsRows::description;
using generalSettingsRows::marked;

ActionButtonConfiguration quickActionsConfig() {
    return SettingsStore::read(Keys::actionButtonConfiguration());
}

void storeQuickActions(const ActionButtonConfiguration& config) {
    SettingsStore::write(Keys::actionButtonConfiguration(), config);
}

// Keeps the order of the buttons, which matters to applyPriorityOrder and to the comparison in
// refresh.
QStringList idsOf(const std::vector<ActionButtonItem>& buttons) {
    QStringList ids;
    for (const ActionButtonItem& button : buttons)
        ids << button.id;
    return ids;
}

QLabel* quickActionsHeading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

} // namespace

QuickActionsWidgetOptions::QuickActionsWidgetOptions(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_compact = marked(
        new tunewell::SettingsToggle(controlTitle("Compact Widget"),
                                     description("Use a compact appearance when 2 or fewer buttons are configured")),
        "widgets.quickActionsCompact");
    // The compact flag is a field of the configuration without a key of its own, so this switch
    // can't be bound the way the backgrounds one is. Reading at the moment of the toggle keeps
    // pins that changed since the pane was built.
    connect(m_compact, &tunewell::SettingsToggle::toggled, this, [](bool on) {
        ActionButtonConfiguration config = quickActionsConfig();
        config.slimLayout = on;
        storeQuickActions(config);
    });
    column->addWidget(m_compact);
    m_backgrounds =
        boundToggle(Keys::showActionButtonBackgrounds(), "widgets.quickActionsBackgrounds",
                    controlTitle("Button Backgrounds"), description("Show background fill behind action buttons"));
    column->addWidget(m_backgrounds);
    m_hover = new tunewell::SettingsToggle(controlTitle("Hover to Activate"),
                                           description("Open the Control Center on hover"));
    connect(m_hover, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(Keys::controlPanelHoverToActivate(), on); });
    column->addWidget(m_hover);
    m_spacing = boundSlider(Keys::actionButtonSpacing(), "widgets.quickActionsSpacing", controlTitle("Button Spacing"),
                            description("Space between action buttons"), {0, 8, 1}, "%.0fpt");
    column->addWidget(m_spacing);

    auto* pinnedBlock = new QWidget;
    auto* pinnedColumn = new QVBoxLayout(pinnedBlock);
    pinnedColumn->setContentsMargins(0, 0, 0, 0);
    pinnedColumn->setSpacing(4);
    pinnedBlock->setObjectName(QStringLiteral("widgets.quickActionsPinned"));
    m_pinnedHeader = quickActionsHeading(QString());
    pinnedColumn->addWidget(m_pinnedHeader);
    auto* hint = new tunewell::SettingsTintedLabel(
        description("Drag to reorder the actions shown in the Quick Actions widget on the dock"), 0.68);
    hint->setWordWrap(true);
    pinnedColumn->addWidget(hint);
    m_pinned = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& offsets, int destination) { movePinnedQuickActions(offsets, destination); },
        [](const QString& identifier) -> QWidget* {
            // The list knows ids alone, so the row looks its button up in the stored
            // configuration. An id that is no longer configured gets an empty widget instead of
            // null.
            for (const ActionButtonItem& item : quickActionsConfig().buttons)
                if (item.id == identifier) return new ActionButtonListRow(item, false);
            return new QWidget;
        });
    m_pinned->setSelectionEnabled(true);
    m_pinned->setDeleteHandler([this](const std::set<int>& offsets) { unpinQuickActions(offsets); });
    m_pinned->setEmptyState(new tunewell::SettingsEmptyState(
        QStringLiteral("pin"), generalSettingsRows::text("No pinned actions yet", "Settings empty state"),
        std::nullopt));
    pinnedColumn->addWidget(m_pinned);
    column->addWidget(pinnedBlock);

    m_availableBlock = new QWidget;
    m_availableRowsLayout = new QVBoxLayout(m_availableBlock);
    m_availableRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_availableRowsLayout->setSpacing(4);
    // The heading stays the first item of this layout; refresh deletes and appends the rows below
    // it.
    m_availableRowsLayout->addWidget(
        quickActionsHeading(generalSettingsRows::text("Available Actions", "Settings section title")));
    column->addWidget(m_availableBlock);

    // Prior notices are skipped, so one change gives one refresh. invokeMethod runs it at once on
    // this widget's thread and queues it from another; a queued call is dropped if the widget is
    // destroyed first.
    const auto later = [this](const auto& change) {
        if (!change.isPrior) QMetaObject::invokeMethod(this, [this] { refresh(); });
    };
    m_observations.push_back(SettingsStore::observe(Keys::actionButtonConfiguration(), {}, later));
    m_observations.push_back(SettingsStore::observe(Keys::hoverToActivate(), {}, later));
    m_observations.push_back(SettingsStore::observe(Keys::controlPanelHoverToActivate(), {}, later));
    m_observations.push_back(SettingsStore::observe(Keys::showActionButtonBackgrounds(), {}, later));
    m_observations.push_back(SettingsStore::observe(Keys::actionButtonSpacing(), {}, later));
    // Comes last because refresh uses the widgets made above. It also fills the pinned header,
    // which was created empty, and adds the first available rows.
    refresh();
}

// Defined here because the header only forward-declares SettingsObservation, and destroying a
// unique_ptr needs the complete type.
QuickActionsWidgetOptions::~QuickActionsWidgetOptions() = default;

// Buttons whose action is none are left out, so the pane offers no way to pin them. The order is
// that of the configuration.
std::vector<ActionButtonItem> QuickActionsWidgetOptions::availableQuickActions() {
    std::vector<ActionButtonItem> available;
    for (const ActionButtonItem& button : quickActionsConfig().buttons)
        if (!button.isPriority && button.action.kind != ActionButtonAction::Kind::none) available.push_back(button);
    return available;
}

void QuickActionsWidgetOptions::pinQuickAction(const QString& buttonId) {
    ActionButtonConfiguration config = quickActionsConfig();
    // Tested against a fresh read, since the pin button's disabled state is only as recent as the
    // last refresh. With 3 pinned, 3 > 3 is false and the fourth goes in; with 4 pinned the call
    // does nothing.
    if (int(config.priorityButtons().size()) > pinLimit - 1) return;
    // This flips the state, so the id passed in must belong to an unpinned button; refresh makes
    // pin buttons for those alone.
    config.togglePriority(buttonId);
    storeQuickActions(config);
}

void QuickActionsWidgetOptions::unpinQuickActions(const std::set<int>& offsets) {
    const std::vector<ActionButtonItem> pinned = quickActionsConfig().priorityButtons();
    // Offsets become ids before the first write, because each unpinning shifts the places after
    // it. With A, B and C pinned and offsets 0 and 2, the ids are A and C; once A is gone, place 2
    // no longer exists. Offsets outside the list are skipped.
    QStringList ids;
    for (const int offset : offsets)
        if (offset >= 0 && offset < int(pinned.size())) ids << pinned[offset].id;
    for (const QString& id : ids) {
        // Read again on each pass so that it builds on the write of the pass before.
        ActionButtonConfiguration config = quickActionsConfig();
        config.togglePriority(id);
        storeQuickActions(config);
    }
    ActionButtonConfiguration config = quickActionsConfig();
    // The ids still pinned are passed back in their present order. This write takes place even if
    // no offset was valid.
    config.applyPriorityOrder(idsOf(config.priorityButtons()));
    storeQuickActions(config);
}

void QuickActionsWidgetOptions::movePinnedQuickActions(const std::set<int>& offsets, int destination) {
    // Offsets and destination count places among the pinned buttons, not in the whole
    // configuration, so the move is worked out on that shorter list and handed over as a complete
    // order of pinned ids.
    const std::vector<ActionButtonItem> moved =
        movedElements(quickActionsConfig().priorityButtons(), offsets, destination);
    ActionButtonConfiguration config = quickActionsConfig();
    config.applyPriorityOrder(idsOf(moved));
    storeQuickActions(config);
}

// findChild takes the first push button it finds in a row, which works because refresh puts just
// one there. The pointers hold until the next refresh replaces the rows.
std::vector<QPushButton*> QuickActionsWidgetOptions::pinButtons() const {
    std::vector<QPushButton*> buttons;
    for (QWidget* row : m_availableRows)
        buttons.push_back(row->findChild<QPushButton*>());
    return buttons;
}

void QuickActionsWidgetOptions::refresh() {
    const ActionButtonConfiguration config = quickActionsConfig();
    m_compact->setChecked(config.slimLayout);
    m_backgrounds->setChecked(SettingsStore::read(Keys::showActionButtonBackgrounds()));
    // Shown only while the dock hovers at all; its value stays meanwhile.
    m_hover->setVisible(SettingsStore::read(Keys::hoverToActivate()));
    m_hover->setChecked(SettingsStore::read(Keys::controlPanelHoverToActivate()));
    m_spacing->setValue(SettingsStore::read(Keys::actionButtonSpacing()));

    const std::vector<ActionButtonItem> pinned = config.priorityButtons();
    m_pinnedHeader->setText(
        SafeLocalizedFormat::format("Pinned Actions (%lld/%lld)", qlonglong(pinned.size()), qlonglong(pinLimit)));
    const QStringList pinnedIds = idsOf(pinned);
    // Set again only when the ids or their order differ, so a change of spacing or backgrounds
    // doesn't build the pinned rows anew.
    if (pinnedIds != m_pinned->items()) m_pinned->setItems(pinnedIds);
    // The selection is an id, not a place, so it is cleared here when that id is no longer among
    // the pinned ones.
    if (m_pinned->selection() && !pinnedIds.contains(*m_pinned->selection())) m_pinned->setSelection(std::nullopt);

    // A click on a pin button can lead here through the store's observation while that button is
    // still emitting its signal. deleteLater keeps the sender alive until control is back in the
    // event loop; a plain delete would destroy it inside its own handler.
    for (QWidget* row : m_availableRows)
        row->deleteLater();
    m_availableRows.clear();
    // At four pins the available rows stay listed, but at half opacity and with their pin buttons
    // disabled.
    const bool full = int(pinned.size()) >= pinLimit;
    const std::vector<ActionButtonItem> available = availableQuickActions();
    m_availableBlock->setVisible(!available.empty());
    for (const ActionButtonItem& button : available) {
        auto* row = new QWidget;
        row->setObjectName(button.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto* symbol = new QLabel;
        symbol->setFixedWidth(20);
        symbol->setAlignment(Qt::AlignCenter);
        // A button without a symbol shows the question mark, and its tooltip then gives that name
        // too.
        const QString symbolName = button.sfSymbol.isEmpty() ? QStringLiteral("questionmark") : button.sfSymbol;
        symbol->setPixmap(QPixmap::fromImage(
            SymbolCatalog::render(symbolName, QSize(12, 12), tunewell::primaryColor(palette(), 0.68))));
        symbol->setToolTip(symbolName);
        line->addWidget(symbol);
        line->addWidget(new tunewell::SettingsElidedLabel(button.displayTitle()));
        line->addStretch(1);
        auto* pin = new QPushButton;
        pin->setFlat(true);
        pin->setIcon(SymbolCatalog::icon(QStringLiteral("pin"), tunewell::primaryColor(palette())));
        pin->setToolTip(generalSettingsRows::text("Pin to the Quick Actions widget", "Settings control help"));
        pin->setEnabled(!full);
        // Copied for the lambda, which outlives the local list that button refers to.
        const QString id = button.id;
        connect(pin, &QPushButton::clicked, this, [this, id] { pinQuickAction(id); });
        line->addWidget(pin);
        // A graphics effect can serve only one widget, so each row gets its own.
        auto* dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(full ? 0.5 : 1.0);
        row->setGraphicsEffect(dim);
        m_availableRowsLayout->addWidget(row);
        m_availableRows.push_back(row);
    }
}

} // namespace quayline
