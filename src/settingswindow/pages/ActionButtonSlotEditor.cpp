/*
 * Edits one slot of the stored configuration, found by its id. Showing the editor copies the slot
 * into member fields; each control then changes its own field and calls changed, which brings the
 * controls up to date and writes the slot if it differs from the stored one. The names for the
 * shortcut picker come from an external tool that runs without blocking, and its answer leads to a
 * refresh but no write. That process belongs to the application and can outlive the editor, so its
 * callbacks reach the editor through a guarded pointer.
 */
#include "settingswindow/pages/ActionButtonSlotEditor.h"

#include "core/SymbolCatalog.h"
#include "kit/SettingsSymbolField.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonKeys.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsLabeledContent.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStringDecoder>
#include <QUuid>
#include <QVBoxLayout>

namespace quayline {

namespace {

using Kind = ActionButtonAction::Kind;

// More than any list of names needs; a tool printing without end is stopped there.
constexpr qsizetype slotEditorOutputLimit = 1 << 20;
// What quitting waits at most, for all listings together, to reap the killed tools.
constexpr int slotEditorQuitWaitMs = 200;

// The comment is passed on as the disambiguation, so one English text can be translated
// differently as a title and as a description.
QString slotEditorText(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

// Returns a reference to the one shared path, which setShortcutsProgram overwrites. The
// environment is read once, on first use; an unset variable or a relative path gives the default.
QString& slotEditorShortcutsProgram() {
    // QUAYLINE_SHORTCUTS_PROGRAM names another listing tool (an absolute path), as the program's own tests run it.
    static QString program = [] {
        const QString chosen = qEnvironmentVariable("QUAYLINE_SHORTCUTS_PROGRAM");
        return QDir::isAbsolutePath(chosen) ? chosen : QStringLiteral("/usr/bin/shortcuts");
    }();
    return program;
}

// The listings still running, all stopped together when the application quits.
QList<QPointer<QProcess>>& slotEditorRunningListings() {
    static QList<QPointer<QProcess>> listings;
    return listings;
}

// At quit every listing is killed and all of them together get one short wait to be reaped, so that quitting
// never waits a second for each.
void stopSlotEditorListingsAtQuit(QProcess* process) {
    QList<QPointer<QProcess>>& listings = slotEditorRunningListings();
    // Pointers to processes already deleted have become null; dropping them here keeps the list
    // from growing with each listing.
    listings.removeAll(QPointer<QProcess>());
    listings.append(process);
    static QPointer<QObject> quitWatch;
    // One connection serves all listings. The watch object is a child of the application, so the
    // pointer turns null along with it and a later application object would get its own
    // connection.
    if (quitWatch) return;
    quitWatch = new QObject(QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, quitWatch, [] {
        QList<QPointer<QProcess>> running;
        running.swap(slotEditorRunningListings());
        for (const QPointer<QProcess>& listing : running) {
            if (!listing) continue;
            // Cuts the listing's signals before the kill, so its end no longer parses output or
            // refreshes an editor while the application is quitting.
            listing->disconnect();
            listing->kill();
        }
        // Started after the kills and shared by the whole loop: if the first tool takes 150 ms to
        // end, 50 ms are left for the others.
        const QDeadlineTimer deadline(slotEditorQuitWaitMs);
        for (const QPointer<QProcess>& listing : running) {
            if (deadline.hasExpired()) break;
            if (listing && listing->state() != QProcess::NotRunning)
                listing->waitForFinished(int(deadline.remainingTime()));
        }
    });
}

ActionButtonAction actionOfKind(Kind kind) {
    // "Launch Item" starts from an app item with nothing filled in.
    if (kind == Kind::launchItem) return ActionButtonAction::launchItem(DockItem::app(QString(), QString()));
    return ActionButtonAction::of(kind);
}

ActionButtonConfiguration storedSlots() {
    return SettingsStore::read(SettingsKeys::actionButtonConfiguration());
}

QString trimmedTitle(const QString& text) {
    return text.trimmed();
}

QColor colourOf(const CodableColor& colour) {
    // No alpha is passed, so the colour is opaque.
    return QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue));
}

} // namespace

const std::vector<ActionButtonSlotEditor::Option>& ActionButtonSlotEditor::options() {
    // Options of one group must stand next to each other: the constructor starts a new heading
    // whenever the group differs from that of the option before.
    static const std::vector<Option> all{
        {"Built-in Actions", "Open Settings", Kind::openSettings, "gearshape"},
        {"Built-in Actions", "Restart App", Kind::restartApp, "arrow.trianglehead.2.clockwise"},
        {"Built-in Actions", "Quit App", Kind::quitApp, "xmark.app"},
        {"Info", "File Tray", Kind::fileTrayInfo, "tray.full"},
        {"Custom", "Launch Item", Kind::launchItem, "arrow.up.forward.app"},
        {"Custom", "Run Shortcut", Kind::runShortcut, "bolt.fill"},
        {"Custom", "Empty", Kind::none, "square.dashed"},
    };
    return all;
}

QString ActionButtonSlotEditor::shortcutsProgram() {
    return slotEditorShortcutsProgram();
}

void ActionButtonSlotEditor::setShortcutsProgram(const QString& program) {
    // Takes effect with the next listing; one already running goes on with the program it was
    // started with.
    slotEditorShortcutsProgram() = program;
}

// One name per line, empty lines dropped: "A", an empty line and "B" give two names. Output that
// is not valid UTF-8 gives no names at all rather than damaged ones.
QStringList ActionButtonSlotEditor::shortcutNames(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Converting to QString is what runs the decoder, so hasError has a meaning only after this
    // line.
    const QString text = decoder.decode(output);
    if (decoder.hasError()) return {};
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Creates the rows for all kinds of action once. Later changes of action merely show, hide and
// refill them in refresh, so a new row needs its visibility handled there if it does not suit
// every kind.
ActionButtonSlotEditor::ActionButtonSlotEditor(QString slotId, ItemChooser chooseItem, QWidget* parent)
    : QWidget(parent)
    , m_slotId(std::move(slotId))
    , m_blankId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
    , m_chooseItem(std::move(chooseItem)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    const auto title = [](const char* english) { return slotEditorText(english, "Settings control title"); };
    const auto description = [](const char* english) {
        return slotEditorText(english, "Settings control description");
    };
    const auto marked = [](QWidget* control, const char* id) {
        tunewell::settingsSearchTarget(control, QLatin1String(id));
        tunewell::settingsNewBadge(control, QLatin1String(id));
    };

    // The action grid: three groups, each a title over its row of tiles.
    auto* grid = new QWidget;
    auto* gridRows = new QVBoxLayout(grid);
    gridRows->setContentsMargins(0, 0, 0, 0);
    gridRows->setSpacing(4);
    QHBoxLayout* tileRow = nullptr;
    const char* group = nullptr;
    for (const Option& option : options()) {
        // Compares the text, not the pointers, since equal literals need not share one address.
        if (!group || qstrcmp(group, option.group) != 0) {
            // Fills up the row being left when it has fewer than three tiles, as "Info" does with
            // its single one. The last row is never left and so gets no filler; "Custom" has three
            // tiles.
            if (tileRow && tileRow->count() < 3) tileRow->addStretch(1);
            group = option.group;
            auto* heading = new QLabel(slotEditorText(option.group, "Quick Actions settings group title"));
            QFont font = heading->font();
            font.setPointSizeF(10);
            font.setWeight(QFont::Medium);
            heading->setFont(font);
            // Adds space above each heading except the first.
            if (gridRows->count() > 0) gridRows->addSpacing(4);
            gridRows->addWidget(heading);
            tileRow = new QHBoxLayout;
            tileRow->setSpacing(4);
            gridRows->addLayout(tileRow);
        }
        auto* tile = new QPushButton(slotEditorText(option.title, "Quick Action option"));
        tile->setCheckable(true);
        tile->setIcon(SymbolCatalog::icon(QLatin1String(option.tileSymbol), palette().color(QPalette::WindowText)));
        tile->setMinimumHeight(50);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const Kind kind = option.kind;
        connect(tile, &QPushButton::clicked, this, [this, kind] { selectAction(kind); });
        tileRow->addWidget(tile, 1);
        m_tiles.emplace_back(kind, tile);
    }
    rows->addWidget(new tunewell::SettingsLabeledContent(title("Action"), std::nullopt, grid));

    m_launchButton = new tunewell::SettingsSecondaryButton(title("Browse..."), [this] { chooseLaunchItem(); });
    m_launchRow = new tunewell::SettingsRow(title("Launch Item"), description("No item selected"), m_launchButton);
    rows->addWidget(m_launchRow);

    auto* busy = new QProgressBar;
    // An empty range makes the bar show activity without a measure of progress, as the tool
    // reports none.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(40);
    m_shortcutLoading = new tunewell::SettingsRow(title("Shortcut"), description("Loading shortcuts..."), busy);
    rows->addWidget(m_shortcutLoading);
    m_shortcutPicker = new tunewell::SettingsPicker(title("Shortcut"), std::nullopt, std::nullopt);
    connect(m_shortcutPicker, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        m_selectedShortcutName = tag.toString();
        changed();
    });
    rows->addWidget(m_shortcutPicker);

    m_controlCenter = new tunewell::SettingsToggle(
        title("Show in Control Center"),
        description("Include this action in the Control Center's Quick Actions strip. Turn off for actions you only "
                    "want on the dock's Quick Actions widget."));
    marked(m_controlCenter, "controlCenter.quickActionsPanelVisibility");
    connect(m_controlCenter, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        m_showsInControlPanel = on;
        changed();
    });
    rows->addWidget(m_controlCenter);
    m_confirm = new tunewell::SettingsToggle(title("Confirm Before Running"),
                                             description("Ask before quitting or restarting Quayline Pro"));
    marked(m_confirm, "controlCenter.quickActionsConfirmation");
    connect(m_confirm, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        m_confirmsDestructiveAction = on;
        changed();
    });
    rows->addWidget(m_confirm);

    m_name = new tunewell::SettingsTextField(title("Name"), QString());
    marked(m_name, "controlCenter.quickActionsName");
    // textEdited is the signal for typing, so text the editor puts into the field itself is not
    // meant to come back through here.
    connect(m_name, &tunewell::SettingsTextField::textEdited, this, [this](const QString& text) {
        m_customTitleText = text;
        changed();
    });
    rows->addWidget(m_name);

    m_symbol = new SettingsSymbolField(QString(), slotEditorText("SF Symbol", "Settings symbol field label"));
    connect(m_symbol, &SettingsSymbolField::symbolChanged, this, [this](const QString& symbol) {
        // The field shows the action's default symbol while m_sfSymbolText is empty. Without this
        // test, a report of that shown symbol would turn the default into a symbol of the slot's
        // own.
        if (symbol == displaySymbol()) return;
        m_sfSymbolText = symbol;
        changed();
    });
    rows->addWidget(m_symbol);

    auto* colourControls = new QWidget;
    auto* colourRow = new QHBoxLayout(colourControls);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->setSpacing(8);
    m_colorWell = new QPushButton;
    m_colorWell->setFixedSize(44, 22);
    connect(m_colorWell, &QPushButton::clicked, this, [this] {
        auto* dialog = new QColorDialog(
            m_selectedIconColor ? colourOf(*m_selectedIconColor) : palette().color(QPalette::WindowText), this);
        // Each click makes a new dialog that deletes itself on closing. open() returns at once, so
        // the colour arrives later through colorSelected, and cancelling changes nothing.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& picked) {
            // Reduces the colour to red, green and blue from 0 to 1, without alpha: a pure red
            // becomes 1, 0, 0.
            const QColor rgb = picked.toRgb();
            setIconColor(CodableColor{rgb.redF(), rgb.greenF(), rgb.blueF()});
        });
        dialog->open();
    });
    colourRow->addWidget(m_colorWell);
    m_colorReset = new tunewell::SettingsSecondaryButton(title("Reset"), [this] { setIconColor(std::nullopt); });
    colourRow->addWidget(m_colorReset);
    rows->addWidget(new tunewell::SettingsRow(title("Icon Color"), description("Defaults to the dock's text color"),
                                              colourControls));
    m_size = new tunewell::SettingsCGFloatSlider(
        title("Icon Size"), description("Scale the icon relative to its default size"),
        {ActionButtonItem::minimumIconScale, ActionButtonItem::maximumIconScale, 0.1}, QStringLiteral("%.1f×"), true,
        false, 1.0);
    connect(m_size, &tunewell::SettingsCGFloatSlider::valueChanged, this, [this](double value) {
        m_selectedIconScale = value;
        changed();
    });
    rows->addWidget(m_size);

    auto* preview = new QWidget;
    auto* previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(12);
    m_previewIcon = new QLabel;
    m_previewIcon->setFixedSize(36, 36);
    m_previewIcon->setAlignment(Qt::AlignCenter);
    previewRow->addWidget(m_previewIcon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_previewTitle = new QLabel;
    m_previewSymbol = new QLabel;
    texts->addWidget(m_previewTitle);
    texts->addWidget(m_previewSymbol);
    previewRow->addLayout(texts);
    rows->addWidget(new tunewell::SettingsRow(title("Preview"), std::nullopt, preview));

    rows->addWidget(
        new tunewell::SettingsRow(title("Reset"), description("Clear this slot"),
                                  new tunewell::SettingsSecondaryButton(title("Reset"), [this] { clearSlot(); })));
    rows->addStretch(1);
    // Gives the first refresh a defined action. It calls refresh and not changed, because the slot
    // has not been read yet and nothing may be stored.
    m_selectedAction = ActionButtonAction::none();
    refresh();
}

ActionButtonSlotEditor::~ActionButtonSlotEditor() {
    // Nobody takes the answer any more; the process object goes once the tool has ended.
    if (isListingShortcuts()) m_listing->kill();
}

void ActionButtonSlotEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Reloading then would start another listing for a slot that is already loaded.
    if (event->spontaneous()) return;
    loadFromSlot();
}

ActionButtonItem ActionButtonSlotEditor::currentItem() const {
    // Reads the store each time instead of keeping a copy, so fields changed elsewhere are seen.
    for (const ActionButtonItem& item : storedSlots().buttons)
        if (item.id == m_slotId) return item;
    // The slot is gone or was never stored. The blank item uses the id made in the constructor, so
    // repeated calls return the same id, and saveIfChanged finds no slot to write it to.
    ActionButtonItem blank;
    blank.id = m_blankId;
    blank.action = ActionButtonAction::none();
    return blank;
}

// Joins the chosen kind with its target, which is kept in a separate field. A launch action with
// no item chosen is returned as it stands, and a shortcut not yet chosen gives an action with an
// empty name.
ActionButtonAction ActionButtonSlotEditor::effectiveAction() const {
    if (m_selectedAction.kind == Kind::launchItem && m_selectedDockItem)
        return ActionButtonAction::launchItem(*m_selectedDockItem);
    if (m_selectedAction.kind == Kind::runShortcut) return ActionButtonAction::runShortcut(m_selectedShortcutName);
    return m_selectedAction;
}

QString ActionButtonSlotEditor::displaySymbol() const {
    // Returns the text even if the catalog lacks the symbol; editedItem and the preview test for
    // that themselves.
    return m_sfSymbolText.isEmpty() ? m_selectedAction.defaultSymbol() : m_sfSymbolText;
}

ActionButtonItem ActionButtonSlotEditor::editedItem() const {
    // The id and the two priority fields have no control here and are carried over from the stored
    // slot. Another item field without a control would need the same, or saving would reset it.
    const ActionButtonItem current = currentItem();
    ActionButtonItem item;
    item.id = current.id;
    item.isPriority = current.isPriority;
    item.priorityOrder = current.priorityOrder;
    item.action = effectiveAction();
    // A symbol the catalog does not know is never stored; the action's default takes its place,
    // while the text itself stays in the editor.
    item.sfSymbol =
        !m_sfSymbolText.isEmpty() && SymbolCatalog::has(m_sfSymbolText) ? m_sfSymbolText : item.action.defaultSymbol();
    item.showsInControlPanel = m_showsInControlPanel;
    item.confirmsDestructiveAction = m_confirmsDestructiveAction;
    item.iconColor = m_selectedIconColor;
    // A scale within 0.001 of 1 counts as the default and leaves iconScale unset: 1.0004 is
    // dropped, 1.1 is stored. This keeps rounding in the slider from making an untouched slot look
    // changed.
    if (std::abs(m_selectedIconScale - 1.0) >= 0.001) item.iconScale = m_selectedIconScale;
    // Spaces around the name are cut for storing, not in the field. A name of nothing but spaces
    // leaves customTitle unset.
    const QString name = trimmedTitle(m_customTitleText);
    if (!name.isEmpty()) item.customTitle = name;
    return item;
}

QString ActionButtonSlotEditor::namePlaceholder() const {
    return effectiveAction().defaultTitle();
}

QString ActionButtonSlotEditor::previewTitle() const {
    // A name typed by the user wins over the action's text; the launch and shortcut cases have a
    // hint to show until their target is chosen.
    const QString name = trimmedTitle(m_customTitleText);
    if (!name.isEmpty()) return name;
    const auto fixed = [](const char* english) { return slotEditorText(english, "Quick Action preview name"); };
    switch (m_selectedAction.kind) {
    case Kind::launchItem:
        return m_selectedDockItem ? m_selectedDockItem->displayName() : fixed("No item selected");
    case Kind::runShortcut:
        return m_selectedShortcutName.isEmpty() ? fixed("No shortcut selected") : m_selectedShortcutName;
    case Kind::openSettings:
        return fixed("Open Settings");
    case Kind::quitApp:
        return fixed("Quit App");
    case Kind::restartApp:
        return fixed("Restart App");
    case Kind::fileTrayInfo:
        return fixed("File Tray");
    case Kind::none:
        break;
    }
    return fixed("Empty slot");
}

bool ActionButtonSlotEditor::isListingShortcuts() const {
    // A process that is still starting counts as running too.
    return m_listing && m_listing->state() != QProcess::NotRunning;
}

void ActionButtonSlotEditor::loadFromSlot() {
    const ActionButtonItem item = currentItem();
    m_selectedAction = item.action;
    m_sfSymbolText = item.sfSymbol;
    m_confirmsDestructiveAction = item.confirmsDestructiveAction;
    m_showsInControlPanel = item.showsInControlPanel;
    m_selectedIconColor = item.iconColor;
    // Unset optional values are replaced by their neutral ones, 1.0 and an empty title, which
    // editedItem turns back into unset.
    m_selectedIconScale = item.iconScale.value_or(1.0);
    m_customTitleText = item.customTitle.value_or(QString());
    // The item and the shortcut name are replaced only if the slot's action uses them, so a choice
    // made for the other kind survives a reload.
    if (item.action.kind == Kind::launchItem) m_selectedDockItem = item.action.item;
    if (item.action.kind == Kind::runShortcut) m_selectedShortcutName = item.action.shortcutName;
    // refresh leaves the name's text alone so that it does not disturb typing; code that changes
    // m_customTitleText has to set the field itself, as here and in clearSlot.
    m_name->setText(m_customTitleText);
    loadShortcuts();
    // Allows saving from now on. Before this the fields hold starting values that must not replace
    // the stored slot.
    m_didLoad = true;
    // This can already write: a stored slot that editedItem expresses differently, for instance
    // one whose symbol is not in the catalog, is saved in its new form.
    changed();
}

void ActionButtonSlotEditor::loadShortcuts() {
    // One listing at a time: a tool that never ends would otherwise leave one process for each showing.
    // The one still running gives its answer when it ends.
    if (isListingShortcuts()) return;
    // The listing lives on its own: it outlives this editor (which stops it without waiting), is stopped
    // when the application quits, and the editor takes its answer only while it still exists.
    auto* process = new QProcess(QCoreApplication::instance());
    // Error output is thrown away, so messages of the tool are not mistaken for names.
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared by the two callbacks below and freed with the last of them, so it does not depend on
    // the editor.
    auto output = std::make_shared<QByteArray>();
    QPointer<ActionButtonSlotEditor> editor(this);
    // The process is the context object here, not the editor, so the output is still read and the
    // process still cleaned up after the editor has gone.
    connect(process, &QProcess::readyReadStandardOutput, process, [process, output] {
        output->append(process->readAllStandardOutput());
        // The limit is 1 << 20, that is 1048576 bytes. Killing the tool ends in finished, so the
        // cleanup is the same as after a normal end.
        if (output->size() > slotEditorOutputLimit) {
            output->clear();
            process->kill();
        }
    });
    const auto finish = [process, output, editor](bool started) {
        // Picks up what arrived after the last read signal.
        if (started && output->size() <= slotEditorOutputLimit) output->append(process->readAllStandardOutput());
        const QStringList names = started ? shortcutNames(*output) : QStringList();
        // Comes before the editor test, so the process is released even when nobody is left to
        // take the names.
        process->deleteLater();
        if (!editor) return;
        editor->m_availableShortcuts = names;
        editor->refresh();
        Q_EMIT editor->shortcutsListed();
    };
    connect(process, &QProcess::finished, process, [finish] { finish(true); });
    // A tool that starts always ends in `finished`, also when it crashes or is stopped.
    connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        // The other errors are passed over, since a crash, for instance, reports both an error and
        // finished, and finish would run twice.
        if (error == QProcess::FailedToStart) finish(false);
    });
    // Registered before the start, so a quit finds the listing from its first moment.
    stopSlotEditorListingsAtQuit(process);
    m_listing = process;
    // The program is run directly with one argument, with no shell in between.
    process->start(shortcutsProgram(), {QStringLiteral("list")}, QIODevice::ReadOnly);
}

void ActionButtonSlotEditor::selectAction(Kind kind) {
    // The chosen item and shortcut name are not touched, so going to another action and back
    // brings them up again.
    m_selectedAction = actionOfKind(kind);
    // The symbol follows the action: choosing a tile replaces a symbol picked earlier, even if the
    // tile was already the selected one.
    m_sfSymbolText = m_selectedAction.defaultSymbol();
    changed();
}

void ActionButtonSlotEditor::chooseLaunchItem() {
    if (!m_chooseItem) return;
    // An empty answer means nothing was chosen and keeps the item there was.
    const std::optional<DockItem> chosen = m_chooseItem();
    if (!chosen) return;
    m_selectedDockItem = *chosen;
    changed();
}

void ActionButtonSlotEditor::clearSlot() {
    // Empties the slot's content but keeps the slot itself in the list, with its id and its place.
    m_selectedAction = ActionButtonAction::none();
    m_sfSymbolText.clear();
    m_selectedShortcutName.clear();
    m_customTitleText.clear();
    m_selectedDockItem.reset();
    m_selectedIconColor.reset();
    m_confirmsDestructiveAction = true;
    m_selectedIconScale = 1.0;
    m_name->setText(QString());
    changed();
}

void ActionButtonSlotEditor::setIconColor(const std::optional<CodableColor>& colour) {
    m_selectedIconColor = colour;
    changed();
}

// Handlers of the controls set their field first and then come here. The arrival of the shortcut
// names calls refresh alone, as it changes nothing in the slot.
void ActionButtonSlotEditor::changed() {
    refresh();
    saveIfChanged();
}

void ActionButtonSlotEditor::saveIfChanged() {
    if (!m_didLoad) return;
    // Starts from a fresh read and replaces one entry, so changes made elsewhere to other slots
    // are not overwritten.
    ActionButtonConfiguration config = storedSlots();
    const ActionButtonItem edited = editedItem();
    for (ActionButtonItem& stored : config.buttons) {
        if (stored.id != m_slotId) continue;
        // An equal slot is not written, which spares observers a notice for a mere refresh or
        // reload.
        if (stored == edited) return;
        stored = edited;
        SettingsStore::write(SettingsKeys::actionButtonConfiguration(), config);
        // If no id matched, the loop ends without a write, so a deleted slot is not brought back
        // by its editor.
        return;
    }
}

void ActionButtonSlotEditor::refresh() {
    const Kind kind = m_selectedAction.kind;
    // Each tile is set again because a click on a checkable button flips it first: clicking the
    // selected tile would otherwise leave it unchecked.
    for (const auto& [tileKind, tile] : m_tiles)
        tile->setChecked(tileKind == kind);

    m_launchRow->setVisible(kind == Kind::launchItem);
    if (m_selectedDockItem) {
        m_launchRow->setTitle(m_selectedDockItem->displayName());
        m_launchRow->setDescription(m_selectedDockItem->typeName());
        m_launchButton->setText(slotEditorText("Change", "Settings control title"));
    } else {
        m_launchRow->setTitle(slotEditorText("Launch Item", "Settings control title"));
        m_launchRow->setDescription(slotEditorText("No item selected", "Settings control description"));
        m_launchButton->setText(slotEditorText("Browse...", "Settings control title"));
    }

    const bool shortcut = kind == Kind::runShortcut;
    // For a shortcut action exactly one of the two rows shows, depending on whether any names are
    // known.
    m_shortcutLoading->setVisible(shortcut && m_availableShortcuts.isEmpty());
    m_shortcutPicker->setVisible(shortcut && !m_availableShortcuts.isEmpty());
    // Rebuilds the options only when the names differ from those last filled in. The second test
    // covers the first refresh, when both lists are empty but the picker still lacks its "Select a
    // shortcut..." entry.
    if (m_pickerNames != m_availableShortcuts || m_shortcutPicker->optionTexts().isEmpty()) {
        const QSignalBlocker quiet(m_shortcutPicker);
        m_shortcutPicker->clearOptions();
        // The empty tag makes this entry stand for no shortcut: choosing it sets an empty name.
        m_shortcutPicker->addOption(slotEditorText("Select a shortcut...", "Settings control title"), QString());
        for (const QString& name : m_availableShortcuts)
            m_shortcutPicker->addOption(name, name);
        m_pickerNames = m_availableShortcuts;
    }
    {
        // Signals are held back so that a selection made by the program is not handled as a choice
        // of the user, which would call changed from within refresh.
        const QSignalBlocker quiet(m_shortcutPicker);
        m_shortcutPicker->setSelection(m_selectedShortcutName);
    }

    m_controlCenter->setVisible(kind != Kind::none);
    // The toggles have no signal blocker; their handlers would store back the very value set here,
    // so the state stays the same.
    m_controlCenter->setChecked(m_showsInControlPanel);
    m_confirm->setVisible(kind == Kind::quitApp || kind == Kind::restartApp);
    m_confirm->setChecked(m_confirmsDestructiveAction);
    m_name->field()->setPlaceholderText(namePlaceholder());
    {
        const QSignalBlocker quiet(m_symbol);
        m_symbol->setSymbol(displaySymbol());
    }
    m_colorWell->setStyleSheet(
        QStringLiteral("background-color: %1;")
            .arg(
                (m_selectedIconColor ? colourOf(*m_selectedIconColor) : palette().color(QPalette::WindowText)).name()));
    m_colorReset->setVisible(bool(m_selectedIconColor));
    {
        // Blocked so that a stored scale the slider might adjust does not come back as a new
        // value.
        const QSignalBlocker quiet(m_size);
        m_size->setValue(m_selectedIconScale);
    }

    const QString symbol = displaySymbol();
    if (!symbol.isEmpty() && SymbolCatalog::has(symbol)) {
        // Without a colour of its own the icon is drawn in the text colour at 0.68 opacity; a
        // chosen colour is used at full strength.
        QColor colour = palette().color(QPalette::WindowText);
        if (m_selectedIconColor)
            colour = colourOf(*m_selectedIconColor);
        else
            colour.setAlphaF(0.68f);
        // The base size is 20 pixels: a scale of 1.5 gives 30, inside a label fixed at 36.
        const int side = qRound(20 * m_selectedIconScale);
        m_previewIcon->setPixmap(QPixmap::fromImage(SymbolCatalog::render(symbol, QSize(side, side), colour)));
        m_previewIcon->setStyleSheet(QStringLiteral("border-radius: 8px; background: rgba(127,127,127,31);"));
    } else {
        m_previewIcon->setPixmap(QPixmap());
        m_previewIcon->setStyleSheet(QStringLiteral(
            "border-radius: 8px; background: rgba(127,127,127,15); border: 1px dashed rgba(127,127,127,46);"));
    }
    m_previewTitle->setText(previewTitle());
    // The symbol's name is shown even if the catalog lacks it, so beside the dashed frame the user
    // can read which name was not found.
    m_previewSymbol->setText(symbol);
    m_previewSymbol->setVisible(!symbol.isEmpty());
}

} // namespace quayline
