/*
 * Runs a sheet of applications to tick, or to move into the current group. Text from the search
 * field goes to the search service, and its results signal refills a list model. Model, delegate
 * and button sync then ask the picker's row() how each result stands, so the model holds results
 * only. Ticks and moved keys are kept in the picker and thus outlast a new search. Code that
 * changes either must finish with selectionChanged(), which updates the add button, repaints the
 * rows and brings the "Move here" buttons into line.
 */
#include "settingswindow/pages/SearchableAppPickerView.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "dock/icon/DockAppSearchIcons.h"
#include "services/search/AppSearchService.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <utility>

namespace quayline {

namespace {

constexpr int rowHeight = 40;
constexpr int rowPadding = 10;
constexpr int rowSpacing = 10;
constexpr int accessorySide = 16;
// Dynamic property holding a button's row number. The event filter uses it to tell these buttons
// from other watched widgets and to know which row to scroll to.
constexpr const char* moveHereRowProperty = "appPickerRow";
const QColor addedGreen(52, 199, 89);

QString translated(const char* text, const char* comment) {
    return QCoreApplication::translate("Quayline", text, comment);
}

QString moveHereTitle() {
    return translated("Move here", "App picker: move an already-placed app into this group");
}

QFont nameFont(const QFont& base) {
    return tunewell::settingsFont(base, 13, QFont::Normal);
}

QFont badgeFont(const QFont& base) {
    return tunewell::settingsFont(base, 10, QFont::Medium);
}

QFont moveHereFont(const QFont& base) {
    return tunewell::settingsFont(base, 11, QFont::Normal);
}

// Where "Move here" stands in a row: at its trailing end, centred.
QRect moveHereRect(const QRect& row, const QFont& base) {
    const QFontMetrics metrics(moveHereFont(base));
    const int width = metrics.horizontalAdvance(moveHereTitle()) + 12;
    const int height = metrics.height() + 6;
    // QRect::right() is the last pixel inside the row, hence the + 1. For a row 200 wide and a
    // width of 70, left is 199 - 10 - 70 + 1 = 120, so the button covers 120 to 189 and leaves 10
    // pixels free.
    return QRect(row.right() - rowPadding - width + 1, row.center().y() - height / 2, width, height);
}

} // namespace

// The results as the service published them, one row each.
class SearchableAppPickerModel : public QAbstractListModel {
public:
    explicit SearchableAppPickerModel(SearchableAppPickerView& picker)
        : QAbstractListModel(&picker)
        , m_picker(picker) {}

    // The reset makes the view forget its current row and drop its index widgets, so the "Move
    // here" buttons have to be synced again afterwards.
    void setResults(const QList<AppLauncherResult>& results) {
        beginResetModel();
        m_results = results;
        endResetModel();
    }
    // Gives null for a row out of range, including the -1 of an invalid index. The pointer goes
    // stale with the next setResults(), so code that may set off a callback copies the result
    // first.
    const AppLauncherResult* resultAt(int row) const {
        return row >= 0 && row < m_results.size() ? &m_results.at(row) : nullptr;
    }
    // Ticks and badges live in the picker, so the view learns of a change there only through this
    // signal. An empty list is skipped because it has no first or last index to name.
    void rowsChanged() {
        if (!m_results.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_results.size()) - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_results.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        const AppLauncherResult* result = index.isValid() ? resultAt(index.row()) : nullptr;
        if (!result) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return result->name;
        case Qt::DecorationRole:
            return result->icon;
        case Qt::SizeHintRole:
            return QSize(0, rowHeight);
        // For accessibility tools: the tick, and where the app is.
        case Qt::CheckStateRole:
            // Rows marked as added also read as unchecked here: the check state covers the user's
            // ticks only.
            return m_picker.row(*result).accessory == SearchableAppPickerView::Accessory::ticked ? Qt::Checked
                                                                                                 : Qt::Unchecked;
        case Qt::AccessibleDescriptionRole:
            return m_picker.row(*result).badge.value_or(QString());
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const AppLauncherResult* result = index.isValid() ? resultAt(index.row()) : nullptr;
        const Qt::ItemFlags flags = QAbstractListModel::flags(index);
        // Only rows that a click can tick are announced as checkable.
        return result && m_picker.row(*result).clickable ? flags | Qt::ItemIsUserCheckable : flags;
    }

private:
    SearchableAppPickerView& m_picker;
    QList<AppLauncherResult> m_results;
};

namespace {

// Whether `list`, the results' list, shows the ring of the row the keys act on (defined with the list).
bool showsKeyRing(const QWidget* list);

// Draws a row from what the picker says of it, and turns a click into the row click or "Move here".
class AppPickerRowDelegate : public QStyledItemDelegate {
public:
    AppPickerRowDelegate(SearchableAppPickerView& picker, SearchableAppPickerModel& model)
        : QStyledItemDelegate(&picker)
        , m_picker(picker)
        , m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The same height for each row, as the list's uniform item sizes require.
        return QSize(option.rect.width(), rowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppLauncherResult* result = m_model.resultAt(index.row());
        if (!result) return;
        const SearchableAppPickerView::Row row = m_picker.row(*result);
        const QPalette& palette = option.palette;
        const QWidget* widget = option.widget;
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF backdrop = QRectF(option.rect).adjusted(4, 1, -4, -1);
        if (option.state & QStyle::State_MouseOver) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(tunewell::primaryColor(palette, 0.05));
            painter->drawRoundedRect(backdrop, 6, 6);
        }
        // The row the keys act on, once they do: a click ticks a row without ringing it.
        if ((option.state & QStyle::State_HasFocus) && showsKeyRing(widget)) {
            painter->setPen(QPen(tunewell::accentColor(palette), 1.5));
            painter->setBrush(Qt::NoBrush);
            // Inset by half the 1.5 pen width, so the stroke stays within the backdrop.
            painter->drawRoundedRect(backdrop.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }

        const int side = SearchableAppPickerView::iconSide;
        // The center of an even height rounds up towards the top, which the + 1 makes good. In a
        // row 40 high at y 0 the center is 19, so the icon starts at 19 - 14 + 1 = 6 and leaves 6
        // pixels above and below.
        const QRect icon(option.rect.left() + rowPadding, option.rect.center().y() - side / 2 + 1, side, side);
        if (!result->icon.isNull()) painter->drawImage(icon, result->icon);

        // Right-hand limit of the text, moved left by whatever accessory is drawn. In a row 480
        // wide it is 469 with no accessory and 454 with a symbol; with text starting at 48 and a
        // gap of 10, that leaves 411 or 396 pixels for the name.
        int accessoryLeft = option.rect.right() - rowPadding;
        const QRect symbol(option.rect.right() - rowPadding - accessorySide + 1,
                           option.rect.center().y() - accessorySide / 2 + 1, accessorySide, accessorySide);
        // Renders for the device's pixel ratio, to stay sharp on scaled screens, and pulls the
        // text limit in to the symbol's left edge.
        const auto drawSymbol = [&](const char* name, const QColor& colour) {
            painter->drawImage(symbol, SymbolCatalog::render(QLatin1String(name), symbol.size(), colour, ratio));
            accessoryLeft = symbol.left();
        };
        switch (row.accessory) {
        case SearchableAppPickerView::Accessory::added:
            drawSymbol("checkmark.circle.fill", addedGreen);
            break;
        case SearchableAppPickerView::Accessory::ticked:
            drawSymbol("checkmark.circle.fill", tunewell::accentColor(palette));
            break;
        case SearchableAppPickerView::Accessory::unticked:
            drawSymbol("circle", tunewell::primaryColor(palette, tunewell::SettingsTint::secondary * 0.5));
            break;
        case SearchableAppPickerView::Accessory::moveHere:
            // Its button lies over the row's trailing end.
            accessoryLeft = moveHereRect(option.rect, option.font).left();
            break;
        case SearchableAppPickerView::Accessory::none:
            break;
        }

        const int textLeft = icon.right() + 1 + rowSpacing;
        // Clamped, since a very narrow row would otherwise give a negative width.
        const int textWidth = std::max(0, accessoryLeft - rowSpacing - textLeft);
        const QFontMetrics nameMetrics(nameFont(option.font));
        const QFontMetrics badgeMetrics(badgeFont(option.font));
        // Name and badge are centred as one block with a pixel between them. Heights of 16 and 12
        // make 29, so in a row at y 0 the name starts at 19 - 14 + 1 = 6 and the badge at 23.
        const int textHeight = nameMetrics.height() + (row.badge ? 1 + badgeMetrics.height() : 0);
        int y = option.rect.center().y() - textHeight / 2 + 1;
        painter->setFont(nameFont(option.font));
        painter->setPen(tunewell::primaryColor(palette));
        painter->drawText(QRect(textLeft, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(result->name, Qt::ElideRight, textWidth));
        if (row.badge) {
            y += nameMetrics.height() + 1;
            painter->setFont(badgeFont(option.font));
            painter->setPen(tunewell::primaryColor(palette, tunewell::SettingsTint::tertiary));
            painter->drawText(QRect(textLeft, y, textWidth, badgeMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              badgeMetrics.elidedText(*row.badge, Qt::ElideRight, textWidth));
        }
        painter->restore();
    }

    // Acts on the release of the left button inside the row; other events are left to the view.
    // Rows that cannot be ticked are turned away by clickRow(), and "Move here" has a button
    // widget with its own signal.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) return false;
        const AppLauncherResult* found = m_model.resultAt(index.row());
        if (!found) return false;
        // The picker may publish new results from inside a callback: work on a copy.
        const AppLauncherResult result = *found;
        m_picker.clickRow(result);
        return true;
    }

private:
    SearchableAppPickerView& m_picker;
    SearchableAppPickerModel& m_model;
};

// The results' list: Up and Down move over the rows, Space and Return tick the current one.
class AppPickerResultList : public QListView {
public:
    AppPickerResultList(SearchableAppPickerView& picker, SearchableAppPickerModel& model)
        : m_picker(picker)
        , m_model(model) {}

    bool showsKeyRing() const { return m_showsKeyRing; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Any key press brings the ring back, even one that moves nothing.
        setShowsKeyRing(true);
        const int key = event->key();
        // Enter on the number pad carries the keypad modifier, so that one is let through. With
        // Shift, Ctrl or the like held, the key goes to the list's own handling.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !(event->modifiers() & ~Qt::KeypadModifier)) {
            // Taken here, so Return does not also press the sheet's add button.
            event->accept();
            // With no current row, row() is -1 and nothing is toggled, yet the key stays accepted.
            if (const AppLauncherResult* found = m_model.resultAt(currentIndex().row())) {
                const AppLauncherResult result = *found;
                m_picker.clickRow(result);
            }
            return;
        }
        QListView::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        // Focus gained by Tab or from code shows the ring; focus gained by a click does not.
        setShowsKeyRing(event->reason() != Qt::MouseFocusReason);
        QListView::focusInEvent(event);
        // Gives Space and Return a row to act on as soon as the list has focus.
        if (!currentIndex().isValid() && m_model.rowCount() > 0) setCurrentIndex(m_model.index(0));
    }
    void mousePressEvent(QMouseEvent* event) override {
        setShowsKeyRing(false);
        QListView::mousePressEvent(event);
    }

private:
    void setShowsKeyRing(bool shows) {
        // std::exchange returns the former value, so the viewport is repainted only when the ring
        // really appears or goes.
        if (std::exchange(m_showsKeyRing, shows) != shows) viewport()->update();
    }

    SearchableAppPickerView& m_picker;
    SearchableAppPickerModel& m_model;
    bool m_showsKeyRing = false;
};

// The cast yields null for a null widget or another kind of view, and both mean no ring.
bool showsKeyRing(const QWidget* list) {
    const auto* results = dynamic_cast<const AppPickerResultList*>(list);
    return results && results->showsKeyRing();
}

// "Move here" at the trailing end of a row whose app sits elsewhere; the rest of the row stays clear.
class MoveHereHolder : public QWidget {
public:
    // The layout makes the button a child of this holder, so deleting the holder deletes both. The
    // right margin equals the padding used in moveHereRect(), which keeps the button on the space
    // the delegate leaves clear.
    explicit MoveHereHolder(QPushButton* button) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, rowPadding, 0);
        layout->addStretch(1);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
};

} // namespace

// The base class is built first, so it reads the title before `inputs` is moved into m_inputs. The
// cancel lambda handed to it reads m_inputs only when called, by which time the member exists.
SearchableAppPickerView::SearchableAppPickerView(platform::Platform& platform, Inputs inputs, QWidget* parent,
                                                 std::shared_ptr<const platform::DesktopEntries> entries)
    : SettingsPickerSheet({.title = inputs.title,
                           .subtitle = std::nullopt,
                           .searchPlaceholder = translated("Search apps", "App picker search field placeholder"),
                           .minimumSize = minimumSheetSize,
                           .idealSize = idealSheetSize,
                           .cancel =
                               [this] {
                                   if (m_inputs.onCancel) m_inputs.onCancel();
                               }},
                          parent)
    , m_inputs(std::move(inputs))
    , m_appSearch(entries ? std::make_unique<AppSearchService>(platform, DockAppSearchIcons::shared(), std::move(entries))
                          : std::make_unique<AppSearchService>(platform, DockAppSearchIcons::shared()))
    , m_model(new SearchableAppPickerModel(*this)) {
    m_stack = new QStackedWidget;
    m_list = new AppPickerResultList(*this, *m_model);
    m_list->setObjectName(QStringLiteral("appPickerResults"));
    m_list->setModel(m_model);
    m_list->setFocusPolicy(Qt::StrongFocus);
    // A view owns neither its model nor its delegate, so both are given the picker as parent.
    m_list->setItemDelegate(new AppPickerRowDelegate(*this, *m_model));
    // Ticks are kept in m_selected, apart from the view's selection; the view tracks just the
    // current row.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // No row opens an editor, but mouse events still reach the delegate's editorEvent().
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has the viewport repaint as the pointer enters and leaves, which the delegate's hover
    // backdrop depends on.
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_stack->addWidget(m_list);
    m_emptyPage = new QWidget;
    auto* centred = new QVBoxLayout(m_emptyPage);
    // Two stretches with nothing between them yet: showResultsOrEmptyState() inserts the empty
    // state at index 1, which centres it.
    centred->addStretch(1);
    centred->addStretch(1);
    m_stack->addWidget(m_emptyPage);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(10, 0, 10, 0);
    contentLayout->addWidget(m_stack);
    setContent(content);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(20, 14, 20, 14);
    buttons->setSpacing(8);
    if (m_inputs.onUseFinder) {
        auto* useFinder = new tunewell::SettingsSecondaryButton(
            translated("Use Finder...", "App picker fallback button to use the native Finder open panel"), [this] {
                if (m_inputs.onUseFinder) m_inputs.onUseFinder();
            });
        m_useFinder = useFinder;
        buttons->addWidget(useFinder);
    }
    buttons->addStretch(1);
    auto* cancel = new tunewell::SettingsSecondaryButton(translated("Cancel", "Settings control title"), [this] {
        if (m_inputs.onCancel) m_inputs.onCancel();
    });
    m_cancel = cancel;
    buttons->addWidget(cancel);
    m_add = new tunewell::SettingsPrimaryButton(addButtonTitle(0), [this] { confirm(); });
    buttons->addWidget(m_add);
    setFooter(footer);

    connect(m_appSearch.get(), &AppSearchService::resultsChanged, this, &SearchableAppPickerView::resultsChanged);
    connect(m_appSearch.get(), &AppSearchService::isSearchingChanged, this,
            &SearchableAppPickerView::showResultsOrEmptyState);
    connect(this, &SettingsPickerSheet::searchTextChanged, this,
            [this](const QString& text) { m_appSearch->search(text, true); });
    searchField().installEventFilter(this);
    // Comes last because it touches the add button, the model and the list. It leaves the add
    // button disabled, as nothing is ticked yet.
    selectionChanged();
    showResultsOrEmptyState();
}

// Defined here, where AppSearchService is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SearchableAppPickerView::~SearchableAppPickerView() = default;

// This key identifies an app towards the dock callbacks and in m_movedKeys, while ticks go by the
// result's id. Results that share a key therefore count as moved together, but are ticked one by
// one.
QString SearchableAppPickerView::appKey(const AppLauncherResult& result) {
    return result.bundleIdentifier && !result.bundleIdentifier->isEmpty() ? *result.bundleIdentifier : result.name;
}

QString SearchableAppPickerView::addButtonTitle(qsizetype count) {
    if (count <= 1) return translated("Add App", "App picker add button, singular");
    //: App picker add button, plural
    return SafeLocalizedFormat::format("Add %lld Apps", qlonglong(count));
}

// Works the row out afresh on each call from the moved keys, the location callback and the ticks.
// Take an app in group "b" while the current group is "a": it gets the "In ..." badge, counts as
// placed, shows "Move here" if that is allowed and has a callback, and cannot be ticked.
SearchableAppPickerView::Row SearchableAppPickerView::row(const AppLauncherResult& result) const {
    using Kind = DockConfiguration::AppKeyLocation::Kind;
    Row row;
    row.key = appKey(result);
    const bool moved = m_movedKeys.contains(row.key);
    // A key moved here is not looked up again, so its row reads as added whatever the callback
    // would report.
    const DockConfiguration::AppKeyLocation location =
        moved || !m_inputs.location ? DockConfiguration::AppKeyLocation{} : m_inputs.location(row.key);
    const bool ticked = m_selected.contains(result.id);
    // Without a current group nothing matches, and an app in any group counts as placed elsewhere.
    const bool inThisGroup =
        m_inputs.currentGroupId && location.kind == Kind::group && location.groupId == *m_inputs.currentGroupId;
    const bool placed = !moved && location.kind != Kind::none;

    if (location.kind == Kind::topLevel)
        row.badge = translated("Pinned", "App picker badge: app is pinned at top level");
    else if (location.kind == Kind::group)
        //: App picker badge: app is inside the named app group
        row.badge = SafeLocalizedFormat::format("In %@", location.groupName);

    // Tested before `placed`, which is also true for an app in this group and would offer to move
    // it to where it already is.
    if (inThisGroup || moved)
        row.accessory = Accessory::added;
    else if (placed)
        row.accessory = m_inputs.allowMoveHere && m_inputs.onMoveHere ? Accessory::moveHere : Accessory::none;
    else
        row.accessory = ticked ? Accessory::ticked : Accessory::unticked;
    row.clickable = !placed && !moved;
    return row;
}

void SearchableAppPickerView::clickRow(const AppLauncherResult& result) {
    if (!row(result).clickable) return;
    // remove() returns false when the id was not there, which makes this a toggle. The whole
    // result is stored, not just its id, so it can still be confirmed once a new search no longer
    // lists it.
    if (!m_selected.remove(result.id)) m_selected.insert(result.id, result);
    selectionChanged();
}

void SearchableAppPickerView::moveHere(const AppLauncherResult& result) {
    // Also vouches for the callback below: row() answers moveHere only when onMoveHere is set.
    if (row(result).accessory != Accessory::moveHere) return;
    const QString key = appKey(result);
    m_inputs.onMoveHere(key);
    // Remembered so that the row turns to added without asking for its location; any tick is
    // dropped so the app is not confirmed as well.
    m_movedKeys.insert(key);
    m_selected.remove(result.id);
    selectionChanged();
}

void SearchableAppPickerView::confirm() {
    if (m_selected.isEmpty() || !m_inputs.onConfirm) return;
    // The values come from a hash, so `chosen` is in no particular order. The ticks stay in place
    // after the call.
    m_inputs.onConfirm(m_selected.values());
}

// Null when the row is out of range or carries no button.
QAbstractButton* SearchableAppPickerView::moveHereButton(int row) const {
    QWidget* holder = m_list->indexWidget(m_model->index(row));
    return holder ? holder->findChild<QAbstractButton*>() : nullptr;
}

// Watches the search field and the "Move here" buttons. Down is left alone while the empty page
// shows, as the list is then hidden. Objects without the row property give an invalid variant and
// are passed on.
bool SearchableAppPickerView::eventFilter(QObject* watched, QEvent* event) {
    // Down from the search field goes on to the results.
    if (watched == &searchField() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_model->rowCount() > 0 && !showsEmptyState()) {
        // The Tab reason makes the list show its key ring, which a mouse reason would suppress.
        m_list->setFocus(Qt::TabFocusReason);
        if (!m_list->currentIndex().isValid()) m_list->setCurrentIndex(m_model->index(0));
        return true;
    }
    // A button reached by Tab brings its row into view.
    if (event->type() == QEvent::FocusIn)
        if (const QVariant row = watched->property(moveHereRowProperty); row.isValid())
            m_list->scrollTo(m_model->index(row.toInt()));
    return SettingsPickerSheet::eventFilter(watched, event);
}

// Makes the buttons match what row() says: surplus ones are removed, absent ones created, the
// others kept. It can run at any time, and must run after a model reset and after each change to
// ticks or moves.
void SearchableAppPickerView::syncMoveHereButtons() {
    QWidget* previous = m_list;
    for (int index = 0; index < m_model->rowCount(); ++index) {
        const AppLauncherResult* result = m_model->resultAt(index);
        const QModelIndex at = m_model->index(index);
        const bool offered = result && row(*result).accessory == Accessory::moveHere;
        // Guarded by a QPointer because the view may dispose of the widget itself when it is
        // replaced.
        if (QPointer<QWidget> holder = m_list->indexWidget(at); holder && !offered) {
            m_list->setIndexWidget(at, nullptr);
            if (holder) {
                holder->hide();
                // Deferred, since this can run inside the clicked signal of the very button being
                // removed. Hiding it first takes it off the row at once.
                holder->deleteLater();
            }
        } else if (!holder && offered) {
            auto* button = new QPushButton(moveHereTitle());
            button->setObjectName(QStringLiteral("appPickerMoveHere"));
            button->setFlat(true);
            // Keeps the button from becoming a dialog's default button, which Return would press.
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setFont(moveHereFont(font()));
            // Only the size of the rectangle is used, so the width of 200 has no effect on it.
            button->setFixedSize(moveHereRect(QRect(0, 0, 200, rowHeight), font()).size());
            button->setCursor(Qt::PointingHandCursor);
            QPalette ink = button->palette();
            ink.setColor(QPalette::ButtonText, tunewell::accentColor(palette()));
            button->setPalette(ink);
            // The row number stays right for the button's lifetime: rows change only through a
            // model reset, which discards the buttons.
            button->setProperty(moveHereRowProperty, index);
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, index] {
                if (const AppLauncherResult* found = m_model->resultAt(index)) {
                    // Copied because moveHere() runs a callback that may publish new results and
                    // free the list's own entry.
                    const AppLauncherResult result = *found;
                    moveHere(result);
                }
            });
            // The view takes ownership of the holder.
            m_list->setIndexWidget(at, new MoveHereHolder(button));
        }
        // Tab goes from the list over its buttons in row order, then on to the footer.
        if (QAbstractButton* button = moveHereButton(index)) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
}

bool SearchableAppPickerView::showsEmptyState() const {
    return m_stack->currentWidget() != m_list;
}

void SearchableAppPickerView::showEvent(QShowEvent* event) {
    SettingsPickerSheet::showEvent(event);
    if (m_searched) return;
    // Opens on the whole list.
    m_searched = true;
    // Starts with the first showing, not in the constructor, and uses whatever text the field
    // holds by then. Showing the sheet again keeps the results it had.
    m_appSearch->search(searchText(), true);
}

// The order matters: the reset discards the old buttons, the sync builds new ones for the new
// rows, and then the page is chosen.
void SearchableAppPickerView::resultsChanged() {
    m_model->setResults(m_appSearch->results());
    syncMoveHereButtons();
    showResultsOrEmptyState();
}

void SearchableAppPickerView::showResultsOrEmptyState() {
    // Results win over the searching state, so a list that is not empty stays up while another
    // search runs.
    if (!m_appSearch->results().isEmpty()) {
        m_stack->setCurrentWidget(m_list);
        return;
    }
    const bool searching = m_appSearch->isSearching();
    const QString symbol = searching ? QStringLiteral("hourglass") : QStringLiteral("magnifyingglass");
    // The symbol stands for the state shown, so the widget is rebuilt only when the state flips
    // between searching and nothing found.
    if (!m_empty || m_empty->systemImage() != symbol) {
        auto* empty =
            new tunewell::SettingsEmptyState(symbol,
                                             searching ? translated("Searching…", "App picker searching state")
                                                       : translated("No apps found", "App picker empty state"),
                                             std::nullopt);
        auto* centred = static_cast<QVBoxLayout*>(m_emptyPage->layout());
        if (m_empty) {
            centred->removeWidget(m_empty);
            m_empty->deleteLater();
        }
        m_empty = empty;
        // With the old widget gone only the two stretches remain, and index 1 lies between them.
        centred->insertWidget(1, m_empty);
    }
    m_stack->setCurrentWidget(m_emptyPage);
}

// The common end of each change to ticks or moves. The buttons are synced too, because a move
// turns its row from moveHere to added.
void SearchableAppPickerView::selectionChanged() {
    m_add->setText(addButtonTitle(m_selected.size()));
    m_add->setEnabled(!m_selected.isEmpty());
    m_model->rowsChanged();
    syncMoveHereButtons();
}

} // namespace quayline
