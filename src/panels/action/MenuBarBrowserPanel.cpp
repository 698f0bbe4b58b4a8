/*
 * Lets the user search and browse the menus of an app and run their commands. What shows is
 * derived by contentState() from the model's snapshot, the search text and the opened category; a
 * change to one of them goes through rebuildContent(), which throws the old content widget away
 * and builds the next one. Only the content holder's child is replaced, so the search field keeps
 * its text and focus. Commands run through the shared model, and the key handler, registered in
 * the constructor and dropped in the destructor, drives the same methods as the clicks.
 */
#include "panels/action/MenuBarBrowserPanel.h"

#include "dock/cells/MenuItemActionRow.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelDisclosureChevron.h"
#include "kit/PanelLayout.h"
#include "kit/PanelMenuSeparator.h"
#include "kit/PanelSearchTextField.h"
#include "kit/PanelSection.h"
#include "kit/PanelSymbol.h"
#include "kit/SpringOpacityEffect.h"
#include "kit/WidgetTextStyle.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/CommandPinButton.h"
#include "panels/action/MenuCommandDetail.h"
#include "panels/action/MenuCommandListSection.h"
#include "panels/action/MenuCommandRow.h"
#include "panels/action/MenuCommandsModel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// Returns an empty widget with a tight vertical layout, filled by callers through
// layout()->addWidget(). Without a parent it belongs to nobody until it is placed in a layout or
// section.
QWidget* column(QWidget* parent = nullptr) {
    auto* content = new QWidget(parent);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    return content;
}

// Draws the symbol at device resolution: a side of 13 at a pixel ratio of 2 gives an image of 26
// pixels, shown 13 wide once the ratio is set on it. The parent supplies ratio and colour, so it
// must not be null, and the colour is baked in when the label is made.
QLabel* symbolLabel(const QString& name, WidgetTextStyle style, WidgetForeground level, QWidget* parent) {
    auto* label = new QLabel(parent);
    const int side = int(std::lround(widgetTextSize(style)));
    const qreal ratio = parent->devicePixelRatioF();
    QImage image = PanelSymbol::image(name, int(std::lround(side * ratio)), widgetForeground(parent->palette(), level));
    image.setDevicePixelRatio(ratio);
    label->setPixmap(QPixmap::fromImage(image));
    label->setFixedSize(side, side);
    return label;
}

// Plain text is forced so that characters such as "<" show as they are instead of being read as
// rich text. The colour comes from the parent's palette, so the parent must not be null.
QLabel* textLabel(const QString& text, QFont font, WidgetForeground level, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, widgetForeground(parent->palette(), level));
    label->setPalette(palette);
    return label;
}

// The search field's clear button: "xmark.circle.fill", a plain click target.
class ClearSearchButton : public QWidget {
public:
    ClearSearchButton(std::function<void()> onClear, QWidget* parent)
        : QWidget(parent)
        , m_onClear(std::move(onClear)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            symbolLabel(QStringLiteral("xmark.circle.fill"), WidgetTextStyle::body, WidgetForeground::secondary, this));
        setCursor(Qt::PointingHandCursor);
        // Translated in the panel's context, because this class has no Q_OBJECT and so no context
        // of its own.
        setAccessibleName(MenuBarBrowserPanel::tr("Clear"));
    }

protected:
    // Acts on the release, and only while the pointer is still inside, so a press can be called
    // off by dragging away.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClear) m_onClear();
    }

private:
    std::function<void()> m_onClear;
};

// Walks the items depth first, so a matching submenu comes before its own matches, and a child is
// found even when its parent does not match. The query must already be lower case, since only the
// titles are lowered here. Every hit carries the title of its top-level menu, however deep it
// lies.
void collectMatches(const std::vector<MenuBarItem>& items, const QString& query, const QString& menuTitle,
                    std::vector<MenuBarBrowserPanel::SearchResult>& results) {
    for (const MenuBarItem& item : items) {
        if (item.isSeparator) continue;
        if (!item.title.isEmpty() && item.title.toLower().contains(query))
            results.push_back({QUuid::createUuid(), item, menuTitle});
        collectMatches(item.children, query, menuTitle, results);
    }
}

// A checkmark that is present but empty counts as unchecked.
bool hasCheckmark(const MenuBarItem& item) {
    return item.checkmark && !item.checkmark->isEmpty();
}

} // namespace

MenuBarBrowserPanel::MenuBarBrowserPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_model(m_inputs.commands)
    , m_metrics(m_inputs.spacingMetrics) {
    // Lifted on the panel's own copy before any section or row is built from it; the inputs keep
    // their value.
    m_metrics.menuMaxWidth.reset();

    auto* search = new QWidget;
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(10, 8, 10, 8);
    searchRow->setSpacing(8);
    searchRow->addWidget(
        symbolLabel(QStringLiteral("magnifyingglass"), WidgetTextStyle::body, WidgetForeground::secondary, search));
    m_searchField = new PanelSearchTextField(tr("Search commands"), search);
    m_searchField->setFont(widgetFont(WidgetTextStyle::body));
    // Typing arrives here, and setSearchText() writes back to the field only when the text
    // differs.
    m_searchField->onTextChange = [this](const QString& text) { setSearchText(text); };
    searchRow->addWidget(m_searchField, 1);
    m_clearButton = new ClearSearchButton([this] { setSearchText(QString()); }, search);
    m_clearButton->hide();
    searchRow->addWidget(m_clearButton);

    // Stays for the life of the panel, while rebuildContent() swaps the one content widget inside
    // it.
    m_contentHolder = column();

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 6, 0, 6);
    footerRow->setSpacing(4);
    footerRow->addStretch(1);
    // The desktop's own name of the chord (Ctrl+K), where another desktop shows a Command glyph and "K".
    footerRow->addWidget(
        textLabel(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_K)).toString(QKeySequence::NativeText),
                  widgetFont(WidgetTextStyle::caption2, QFont::Medium), WidgetForeground::primary, footer));
    footerRow->addWidget(
        textLabel(tr("Search"), widgetFont(WidgetTextStyle::caption), WidgetForeground::secondary, footer));
    footerRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new PanelLayout(m_metrics, width, maxWidth,
                        {new PanelSection(m_metrics, std::nullopt, false, false, std::nullopt, nullptr, search),
                         m_contentHolder, footer}));

    // Without a model nothing is connected and the panel stays in the loading state. With this as
    // context, the connection ends together with the panel.
    if (m_model)
        connect(m_model, &MenuCommandsModel::snapshotChanged, this, [this] {
            // An open category is a copy: a later reading leaves it as it is.
            if (contentState() != ContentState::category) rebuildContent();
        });
    // Needs the holder made above; the first content appears without animation unless the flag was
    // set.
    rebuildContent();
    registerKeyHandler();
}

// The registered handler captures this, so it has to be cancelled before the panel goes.
MenuBarBrowserPanel::~MenuBarBrowserPanel() {
    unregisterKeyHandler();
}

// Starts from the children of the top-level menus, so a menu's own title in the bar is never a
// hit. The query is lowered once here, as collectMatches() expects.
std::vector<MenuBarBrowserPanel::SearchResult> MenuBarBrowserPanel::searchResults(const MenuBarSnapshot& snapshot,
                                                                                  const QString& searchText) {
    const QString query = searchText.toLower();
    std::vector<SearchResult> results;
    for (const MenuBarItem& menu : snapshot.topLevelMenus)
        collectMatches(menu.children, query, menu.title, results);
    return results;
}

// An empty result means no animation; the callers then skip the effect altogether.
std::optional<double> MenuBarBrowserPanel::scaledAnimationResponse() {
    return SpringValueAnimation::scaledResponse(animationResponse);
}

// The order of the checks sets the priority: no snapshot beats everything, and search text beats
// an open category. Typing inside a category therefore shows results, and clearing the text brings
// the category back.
MenuBarBrowserPanel::ContentState MenuBarBrowserPanel::contentState() const {
    if (!m_model || !m_model->snapshot()) return ContentState::loading;
    if (!m_searchText.isEmpty()) return ContentState::results;
    if (!m_selectedCategory) return ContentState::browse;
    return ContentState::category;
}

// The new text is stored before the field is written, so a change callback carrying the same text
// stops at the first line instead of rebuilding again.
void MenuBarBrowserPanel::setSearchText(const QString& text) {
    if (text == m_searchText) return;
    m_searchText = text;
    if (m_searchField->text() != text) m_searchField->setText(text);
    m_clearButton->setVisible(!text.isEmpty());
    rebuildContent();
}

// Keeps its own copy of the menu, so the view does not depend on later snapshots. The flag must be
// set before the rebuild, which consumes it.
void MenuBarBrowserPanel::selectCategory(const MenuBarItem& menu) {
    m_selectedCategory = menu;
    m_expandedMenuIds.clear();
    m_animateNextContent = true;
    rebuildContent();
}

// Expanded submenus are forgotten with the category, so it opens collapsed the next time.
void MenuBarBrowserPanel::closeCategory() {
    m_selectedCategory.reset();
    m_expandedMenuIds.clear();
    m_animateNextContent = true;
    rebuildContent();
}

// remove() returns true when the id was in the set, which makes this line a toggle. The toggled id
// exists only during the rebuild, so just this row turns its chevron and fades its children in; a
// later rebuild draws the same state at rest. The response has to be set first, because fadeIn()
// reads it.
void MenuBarBrowserPanel::toggleExpanded(const QUuid& id) {
    if (!m_expandedMenuIds.remove(id)) m_expandedMenuIds.insert(id);
    m_toggledId = id;
    m_lastAnimationResponse = scaledAnimationResponse();
    rebuildContent();
    m_toggledId.reset();
}

// The value is put to 0 before the effect is attached, so the new content does not flash at full
// opacity. When no response is given it returns early and the content is simply visible.
void MenuBarBrowserPanel::animateContent(QWidget* widget) {
    m_lastAnimationResponse = scaledAnimationResponse();
    if (!m_lastAnimationResponse) return;
    m_contentOpacity.jumpTo(0);
    attachSpringOpacityEffect(widget, m_contentOpacity);
    m_contentOpacity.animateTo(1, m_lastAnimationResponse, animationDampingFraction);
}

void MenuBarBrowserPanel::fadeIn(QWidget* widget) {
    if (!m_lastAnimationResponse) return;
    // Owned by the widget that fades, so it goes away with it, unlike m_contentOpacity, which one
    // content after another reuses.
    auto* opacity = new SpringValueAnimation(0, widget);
    attachSpringOpacityEffect(widget, *opacity);
    opacity->animateTo(1, m_lastAnimationResponse, animationDampingFraction);
}

void MenuBarBrowserPanel::rebuildContent() {
    if (m_content) {
        // The click that asked for the change may still be under way in one of its rows.
        m_contentHolder->layout()->removeWidget(m_content);
        // Hidden at once because the deletion waits for the event loop; otherwise old and new
        // content could show together for a moment.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    // These refer to widgets of the old content; the views built below fill them again.
    m_commandList = nullptr;
    m_rows.clear();
    switch (contentState()) {
    case ContentState::loading:
        m_content = makeLoadingView();
        break;
    case ContentState::results:
        m_content = makeResultsView();
        break;
    case ContentState::browse:
        m_content = makeBrowseView();
        break;
    case ContentState::category:
        m_content = makeCategoryView();
        break;
    }
    m_contentHolder->layout()->addWidget(m_content);
    // The flag is read and cleared in one step, so a rebuild caused by a new snapshot or by typing
    // does not fade in.
    if (std::exchange(m_animateNextContent, false)) animateContent(m_content);
}

QWidget* MenuBarBrowserPanel::makeLoadingView() {
    auto* view = new QWidget;
    view->setFixedHeight(100);
    auto* row = new QHBoxLayout(view);
    row->addStretch(1);
    auto* spinner = new QProgressBar(view);
    spinner->setRange(0, 0); // busy, no end of its own
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 6);
    spinner->setAccessibleName(tr("Loading"));
    row->addWidget(spinner);
    row->addStretch(1);
    return view;
}

QWidget* MenuBarBrowserPanel::makeResultsView() {
    // Both pointers may be used unchecked here: contentState() reports results only when model and
    // snapshot exist.
    const std::vector<SearchResult> results = searchResults(*m_model->snapshot(), m_searchText);
    if (results.empty()) {
        auto* empty = textLabel(tr("No results"), widgetFont(WidgetTextStyle::body), WidgetForeground::secondary, this);
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(60);
        return new PanelSection(m_metrics, std::nullopt, false, false, std::nullopt, nullptr, empty);
    }
    std::vector<MenuBarItem> items;
    for (const SearchResult& result : results)
        items.push_back(result.item);
    // Computed once over all hits, so the rows share the same metrics.
    const PanelSpacingMetrics rowMetrics = MenuCommandRow::rowMetrics(m_metrics, items);
    QWidget* rows = column();
    for (const SearchResult& result : results) {
        MenuCommandRow* row =
            MenuCommandRow::forModel(*m_model, rowMetrics, {QUuid::createUuid(), result.item, result.menuTitle},
                                     m_inputs.rowStyle, m_inputs.onDismiss);
        // The row is recorded under its title as well, which is how rowTitled() and triggerRow()
        // reach it.
        rows->layout()->addWidget(row);
        m_rows.append({result.item.title, row});
    }
    //: Header of the menu browser's search results
    return new PanelSection(m_metrics, tr("Results"), false, false, std::nullopt, nullptr, rows);
}

QWidget* MenuBarBrowserPanel::makeBrowseView() {
    QWidget* view = column();
    // The rows inside this section are not entered in m_rows, so a lookup by title finds only the
    // menus listed below it.
    m_commandList = new MenuCommandListSection(m_metrics, *m_model, {}, m_inputs.rowStyle, m_inputs.onDismiss, view);
    view->layout()->addWidget(m_commandList);
    view->layout()->setSpacing(int(std::lround(m_metrics.spacing)));
    QWidget* rows = column();
    for (const MenuBarItem& menu : m_model->snapshot()->topLevelMenus) {
        // The menu is captured by value, so the row still opens the right one after the model has
        // replaced its snapshot.
        auto* row = new DrawerActionRow(menu.title, std::nullopt, m_metrics, [this, menu] { selectCategory(menu); },
                                        {.trailing = new PanelDisclosureChevron(false)});
        rows->layout()->addWidget(row);
        m_rows.append({menu.title, row});
    }
    //: Header of the menu browser's list of an app's menus
    view->layout()->addWidget(new PanelSection(m_metrics, tr("Browse"), false, false, std::nullopt, nullptr, rows));
    return view;
}

// Requires an open category, as contentState() ensures. The back row is entered in m_rows first,
// so a lookup by the category's title finds it before a command of the same name.
QWidget* MenuBarBrowserPanel::makeCategoryView() {
    const MenuBarItem& category = *m_selectedCategory;
    QWidget* view = column();
    view->layout()->setSpacing(int(std::lround(m_metrics.spacing)));
    auto* back = new DrawerActionRow(category.title, QStringLiteral("chevron.left"), m_metrics,
                                     [this] { closeCategory(); }, {.keepsSymbolInMenus = true});
    m_rows.append({category.title, back});
    view->layout()->addWidget(new PanelSection(m_metrics, std::nullopt, false, false, std::nullopt, nullptr, back));
    view->layout()->addWidget(new PanelSection(
        m_metrics, std::nullopt, false, false, std::nullopt, nullptr,
        makeTreeRows(category.children, category.title, 0, MenuCommandRow::rowMetrics(m_metrics, category.children))));
    return view;
}

// Calls itself for expanded submenus. The menu title stays that of the top-level menu at every
// depth, because pins and performed commands are identified with it, while depth grows by one per
// level.
QWidget* MenuBarBrowserPanel::makeTreeRows(const std::vector<MenuBarItem>& items, const QString& menuTitle, int depth,
                                           const PanelSpacingMetrics& metrics) {
    QWidget* rows = column();
    MenuCommandsModel& model = *m_model;
    for (const MenuBarItem& item : items) {
        if (item.isSeparator) {
            rows->layout()->addWidget(new PanelMenuSeparator);
            continue;
        }
        if (!item.children.empty()) {
            const bool expanded = m_expandedMenuIds.contains(item.id);
            const bool toggled = m_toggledId == item.id;
            // A row that was just toggled starts in its former state. When a closed row is opened,
            // expanded is true, so the chevron is made closed and setOpen(true) then turns it.
            auto* chevron = new PanelDisclosureChevron(toggled ? !expanded : expanded);
            // The toggled row's chevron turns from where it stood.
            if (toggled) chevron->setOpen(expanded);
            // Only the id is captured: the tree is rebuilt on a toggle, and the id is what finds
            // the item again.
            auto* row = new DrawerActionRow(item.title, std::nullopt, metrics,
                                            [this, id = item.id] { toggleExpanded(id); }, {.trailing = chevron});
            if (!item.isEnabled) {
                // Dimmed, yet it still opens.
                auto* effect = new QGraphicsOpacityEffect(row);
                effect->setOpacity(0.4);
                row->setGraphicsEffect(effect);
            }
            rows->layout()->addWidget(row);
            m_rows.append({item.title, row});
            // The limit is tested on the parent's depth, so rows may appear one level below it.
            // With a limit of 2, a row at depth 2 still shows its children at depth 3, and those
            // show none.
            if (expanded && depth <= treeDepthShown) {
                QWidget* children = makeTreeRows(item.children, menuTitle, depth + 1,
                                                 MenuCommandRow::rowMetrics(metrics, item.children));
                // Each level indents its rows by 12 within the level above, so the indents add up
                // with depth.
                children->layout()->setContentsMargins(12, 0, 0, 0);
                rows->layout()->addWidget(children);
                if (toggled) fadeIn(children);
            }
            continue;
        }
        auto* trailing = new QWidget;
        auto* stack = new QHBoxLayout(trailing);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(3);
        stack->addWidget(new MenuCommandDetail(item, std::nullopt, m_inputs.rowStyle, trailing), 0, Qt::AlignVCenter);
        stack->addWidget(MenuCommandRow::pinButtonFor(model, item.title, menuTitle, trailing), 0, Qt::AlignVCenter);
        // The row's action holds the model weakly, since the model is not owned by the row and may
        // go first.
        QPointer<MenuCommandsModel> weak(&model);
        auto* row = new MenuItemActionRow(
            metrics, std::nullopt, item.title, hasCheckmark(item), item.isEnabled,
            [weak, item, menuTitle, onDismiss = m_inputs.onDismiss] {
                // A disabled command does nothing and leaves the panel open. Otherwise the command
                // runs before the panel is dismissed, and the panel is dismissed even when the
                // model is gone.
                if (!item.isEnabled) return;
                if (weak) weak->perform(item, menuTitle);
                if (onDismiss) onDismiss();
            },
            trailing);
        rows->layout()->addWidget(row);
        m_rows.append({item.title, row});
    }
    return rows;
}

QStringList MenuBarBrowserPanel::rowTitles() const {
    QStringList titles;
    for (const auto& [title, row] : m_rows)
        if (row) titles.append(title);
    return titles;
}

// Returns the first row with this title in display order, or null; equal titles further down are
// not reached.
QWidget* MenuBarBrowserPanel::rowTitled(const QString& title) const {
    for (const auto& [rowTitle, row] : m_rows)
        if (row && rowTitle == title) return row;
    return nullptr;
}

// The row kinds share no common trigger here, so each type is tried in turn. A missing row is
// null, which fails all the casts and ends in false.
bool MenuBarBrowserPanel::triggerRow(const QString& title) {
    QWidget* row = rowTitled(title);
    if (auto* command = qobject_cast<MenuCommandRow*>(row))
        command->trigger();
    else if (auto* menuRow = qobject_cast<MenuItemActionRow*>(row))
        menuRow->trigger();
    else if (auto* action = qobject_cast<DrawerActionRow*>(row))
        action->trigger();
    else
        return false;
    return true;
}

// Has to name the chords that handleKey() acts on: Ctrl with the search key, and Escape without
// modifiers.
QList<platform::KeyChord> MenuBarBrowserPanel::interceptedKeys() {
    return {{searchKeyCode, platform::KeyTapModifier::control}, {escapeKeyCode, 0}};
}

void MenuBarBrowserPanel::registerKeyHandler() {
    // Dropping an earlier registration first keeps a second call from leaving two handlers on the
    // router.
    unregisterKeyHandler();
    KeyboardInputRouter* router = m_inputs.keyboardInputRouter;
    if (!router) return;
    m_keyRegistration =
        router->registerHandler(KeyboardInputRouter::Priority::panel, true,
                                [this](const platform::KeyTapEvent& event) { return handleKey(event); });
    // Where the taps only watch keys, these would reach the app in front as well.
    router->setInterceptedKeys(this, interceptedKeys());
    // Remembered so that the intercepted keys are withdrawn from the same router that received
    // them.
    m_interceptingRouter = router;
}

// May be called again or before any registration: both handles are checked and then emptied. The
// empty key list withdraws what registerKeyHandler() set for this panel.
void MenuBarBrowserPanel::unregisterKeyHandler() {
    if (m_keyRegistration) m_keyRegistration->cancel();
    m_keyRegistration.reset();
    if (m_interceptingRouter) m_interceptingRouter->setInterceptedKeys(this, {});
    m_interceptingRouter = nullptr;
}

// Returns true just for the keys it acted on; key releases and other keys yield false.
bool MenuBarBrowserPanel::handleKey(const platform::KeyTapEvent& event) {
    if (event.type != platform::KeyTapEventType::keyDown) return false;
    // Only these four modifiers are compared, so other flags in the event do not matter.
    // Ctrl+Shift with the search key leaves two bits after the mask and is not a match.
    constexpr quint64 modifiers = platform::KeyTapModifier::shift | platform::KeyTapModifier::control |
                                  platform::KeyTapModifier::option | platform::KeyTapModifier::command;
    if (event.keyCode == searchKeyCode && (event.modifierFlags & modifiers) == platform::KeyTapModifier::control) {
        focusSearch();
        return true;
    }
    if (event.keyCode != escapeKeyCode) return false;
    // Escape takes one step per press: it closes an open category, else clears the search, and
    // closes the panel only when neither is left.
    if (m_selectedCategory)
        closeCategory();
    else if (!m_searchText.isEmpty())
        setSearchText(QString());
    else
        dismissThisPanel();
    return true;
}

void MenuBarBrowserPanel::focusSearch() {
    m_searchFocused = true;
    m_searchField->focusOnWindowAttach();
}

// The callback from the inputs takes precedence over the shared coordinator; with neither of them
// the call does nothing. Depth is read beforehand, and no member is touched once the dismissal has
// begun.
void MenuBarBrowserPanel::dismissThisPanel() {
    const int depth = m_inputs.childPanelDepth;
    if (m_inputs.dismissChildPanels) {
        m_inputs.dismissChildPanels(depth);
        return;
    }
    if (PanelCoordinator* host = PanelCoordinator::shared()) host->dismissChildPanels(true, depth);
}

} // namespace quayline
