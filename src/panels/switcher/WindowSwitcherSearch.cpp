// The switcher's search: the field beside its panel, the keys while searching, the query that narrows the list,
// and the search that keeps a session open after the shortcut's modifiers were let go.

#include "panels/switcher/WindowSwitcherController.h"

#include "kit/PanelSearchTextField.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSearchMatches.h"
#include "panels/switcher/WindowSwitcherSearchPanel.h"
#include "platform/KeyTap.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace quayline {

namespace {

namespace Modifier = platform::KeyTapModifier;
constexpr quint32 keyCodeDelete = 51, keyCodeEscape = 53, keyCodeReturn = 36, keyCodeKeypadEnter = 76,
                  keyCodeLeft = 123, keyCodeRight = 124, keyCodeDown = 125, keyCodeUp = 126;

bool searchEnabled() {
    return SettingsStore::read(SettingsKeys::windowSwitcherSearchEnabled());
}

// Moves and resizes of the panel host's window.
class PanelFrameObserver : public QObject {
public:
    PanelFrameObserver(QObject* target, QEvent::Type type, std::function<void()> changed)
        : m_target(target)
        , m_type(type)
        , m_changed(std::move(changed)) {
        target->installEventFilter(this);
    }
    ~PanelFrameObserver() override {
        // The target may be destroyed first; the guarded pointer is null then and there is no
        // filter to remove.
        if (m_target) m_target->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Runs before the target has handled the event, which is why the callback given here
        // queues its work. Returning false lets the event go on to the target.
        if (watched == m_target && event->type() == m_type) m_changed();
        return false;
    }

private:
    QPointer<QObject> m_target;
    QEvent::Type m_type;
    std::function<void()> m_changed;
};

} // namespace

// Keeps the session's order and matches the query against the app name or the title, all in lower
// case. A preview without a title is matched with empty text there.
QList<WindowPreview> WindowSwitcherController::searchFilteredPreviews() const {
    if (m_searchQuery.isEmpty()) return m_currentPreviews;
    const QString query = m_searchQuery.toLower();
    const int fuzziness = SettingsStore::read(SettingsKeys::windowSwitcherSearchFuzziness());
    QList<WindowPreview> visible;
    for (const WindowPreview& preview : m_currentPreviews)
        if (windowSearchMatches(query, preview.appName.toLower(), fuzziness) ||
            windowSearchMatches(query, preview.title.value_or(QString()).toLower(), fuzziness))
            visible.append(preview);
    return visible;
}

// Built on first use and kept by the controller, so callers must not delete the returned pointer.
// Typed text comes in through setSearchQuery, keys through handleSearchPanelKey.
WindowSwitcherSearchPanel* WindowSwitcherController::searchPanelForSession() {
    if (!m_searchPanel) {
        QPointer<WindowSwitcherController> self(this);
        m_searchPanel = std::make_unique<WindowSwitcherSearchPanel>(
            m_platform,
            [self](const QString& text) {
                if (self) self->setSearchQuery(text);
            },
            [self](const QKeyEvent& event) { return self && self->handleSearchPanelKey(event); });
    }
    return m_searchPanel.get();
}

bool WindowSwitcherController::isSearchFieldBeingEdited() const {
    return m_searchPanel && m_searchPanel->isFieldBeingEdited();
}

// The field holds the session's keyboard: each key press it gets is the switcher's to take first, as any key is
// while the key tap holds it.
bool WindowSwitcherController::handleSearchPanelKey(const QKeyEvent& event) {
    const std::optional<platform::KeyTapEvent> key = m_platform.keyTap().keyTapEventOf(event);
    // Releases, and events the key tap cannot translate, are left to the field.
    if (!key || key->type != platform::KeyTapEventType::keyDown) return false;
    const bool taken = handleKeyEvent(*key);
    // A key that ended the session (the switcher was switched off) is no typing into a field that went with it.
    return taken || !m_isActive;
}

void WindowSwitcherController::setSearchHoldsSession(bool holds) {
    if (holds == m_searchHoldsSession) return;
    m_searchHoldsSession = holds;
    Q_EMIT searchHoldsSessionChanged();
}

void WindowSwitcherController::installPanelFrameObservers() {
    // Called on each show of the switcher and on focus; one pair of observers is enough, and more
    // would position the panel several times per move.
    if (!m_lifecycle.panelFrameObservers.empty()) return;
    PanelCoordinator* host = PanelCoordinator::shared();
    if (!host) return;
    QPointer<WindowSwitcherController> self(this);
    const auto follow = [self] {
        // After the move itself, once the host's frame says where it went.
        QMetaObject::invokeMethod(
            self,
            [self] {
                PanelCoordinator* host = PanelCoordinator::shared();
                // Checked when the queued call runs, because the session may have ended or another
                // panel may have taken the host since the event.
                if (!self || !self->m_isActive || !self->m_searchPanel || !self->m_searchPanel->isVisible() || !host ||
                    host->currentlyDisplayedID() != panelID)
                    return;
                self->m_searchPanel->positionSearchPanel(host);
            },
            Qt::QueuedConnection);
    };
    m_lifecycle.panelFrameObservers.push_back(std::make_unique<PanelFrameObserver>(host, QEvent::Resize, follow));
    m_lifecycle.panelFrameObservers.push_back(std::make_unique<PanelFrameObserver>(host, QEvent::Move, follow));
}

void WindowSwitcherController::removePanelFrameObservers() {
    m_lifecycle.panelFrameObservers.clear();
}

void WindowSwitcherController::showSearchPanelWithSwitcher() {
    if (!searchEnabled()) return;
    WindowSwitcherSearchPanel* panel = searchPanelForSession();
    panel->updateSearchPlaceholder();
    installPanelFrameObservers();
    panel->positionSearchPanel(PanelCoordinator::shared());
    // showPanel comes through here on each refresh too. Without the flag, a refresh would pull the
    // keyboard back into a field the user had already left.
    if (SettingsStore::read(SettingsKeys::windowSwitcherFocusSearchOnOpen()) && !m_hasAutoFocusedSearch) {
        m_hasAutoFocusedSearch = true;
        focusSearch();
    }
}

void WindowSwitcherController::focusSearch() {
    if (!searchEnabled()) return;
    WindowSwitcherSearchPanel* panel = searchPanelForSession();
    // Reached directly by a search started with a key, when the panel may not have been placed
    // yet.
    if (!panel->isVisible()) {
        installPanelFrameObservers();
        panel->positionSearchPanel(PanelCoordinator::shared());
    }
    // Set before the field asks for the keyboard, so the session is already held when the
    // modifiers are let go.
    setSearchHoldsSession(true);
    // The panel must be on the screen first: its takeKeyboard refuses otherwise.
    panel->orderFrontRegardless();
    panel->searchField()->focusOnWindowAttach();
}

void WindowSwitcherController::resignSearchFocus() {
    // Released even if no search panel was ever built.
    setSearchHoldsSession(false);
    if (m_searchPanel) m_searchPanel->resignSearchFocus();
}

void WindowSwitcherController::hideSearchPanel() {
    if (m_searchPanel) m_searchPanel->hideAndClear();
}

// Follows the setting being switched off during a session. With the field gone, nothing on the
// screen would explain a narrowed list, so the query is cleared as well.
void WindowSwitcherController::closeSearchPanelIfDisabled() {
    if (searchEnabled() || !m_searchPanel || !m_searchPanel->isVisible()) return;
    setSearchHoldsSession(false);
    hideSearchPanel();
    removePanelFrameObservers();
    setSearchQuery(QString());
}

// Stores and announces the query only. setSearchQuery adds the field and the session list, so use
// that one when the visible list must follow.
void WindowSwitcherController::setSearchQueryValue(const QString& text) {
    if (text == m_searchQuery) return;
    m_searchQuery = text;
    Q_EMIT searchQueryChanged();
}

void WindowSwitcherController::setSearchQuery(const QString& text) {
    // Ends the round trip when text set in the field comes back as a change of the same query.
    if (text == m_searchQuery) return;
    setSearchQueryValue(text);
    // Has no effect while the field is being edited, so the user's own typing and cursor are not
    // disturbed.
    if (m_searchPanel) m_searchPanel->syncSearchFieldText(text);
    syncSessionList(true);
}

// Takes the keys that steer the switcher while the field is edited; false leaves the key to the
// field as typing. The cycle key is tested first, then the fixed keys, and the configured back and
// confirm keys last, so they cannot override the others.
bool WindowSwitcherController::handleSearchFieldKey(const platform::KeyTapEvent& event, std::uint16_t cycleKey) {
    const quint32 keyCode = event.keyCode;
    const auto back = m_previewKeyboardConfig.backKeyCode;
    const auto confirm = m_previewKeyboardConfig.confirmKeyCode;
    if (keyCode == cycleKey) {
        // Shift reverses the direction only while no back key is configured.
        if ((event.modifierFlags & Modifier::shift) && !back)
            cycleBackward();
        else
            cycleForward();
        return true;
    }
    switch (keyCode) {
    case keyCodeEscape:
        // Escape works in two steps: with a query it clears the search and keeps the session, with
        // none it ends the session.
        if (m_searchQuery.isEmpty()) {
            finish(false);
        } else {
            // The focus must go first, because syncSearchFieldText ignores a field that is being
            // edited and the old text would stay visible.
            resignSearchFocus();
            if (m_searchPanel) m_searchPanel->syncSearchFieldText(QString());
            setSearchQuery(QString());
        }
        return true;
    case keyCodeLeft:
        cycleBackward();
        return true;
    case keyCodeRight:
        cycleForward();
        return true;
    case keyCodeDown:
        moveSelectionVertically(1);
        return true;
    case keyCodeUp:
        moveSelectionVertically(-1);
        return true;
    case keyCodeReturn:
    case keyCodeKeypadEnter:
        commitSelection();
        return true;
    default:
        break;
    }
    if (back && keyCode == *back) {
        cycleBackward();
        return true;
    }
    if (confirm && keyCode == *confirm) {
        commitSelection();
        return true;
    }
    return false;
}

// Edits the query while the field does not hold the keyboard. With an empty query both keys are
// refused, so the caller can give them another meaning.
bool WindowSwitcherController::handleSearchEditingKey(const platform::KeyTapEvent& event) {
    if (m_searchQuery.isEmpty()) return false;
    if (event.keyCode == keyCodeDelete) {
        // Its last user-perceived character.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_searchQuery);
        // For "cafe" followed by a combining accent, five code units, the boundary before the end
        // is 3, so "caf" is left and the accent does not lose its letter or stay behind alone.
        finder.toEnd();
        finder.toPreviousBoundary();
        // The finder reports -1 when there is no boundary, and left(-1) would return the whole
        // string.
        setSearchQuery(m_searchQuery.left(std::max<qsizetype>(0, finder.position())));
        return true;
    }
    if (event.keyCode == keyCodeEscape) {
        setSearchQuery(QString());
        return true;
    }
    return false;
}

} // namespace quayline
