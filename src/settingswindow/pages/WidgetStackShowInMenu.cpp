#include "settingswindow/pages/WidgetStackShowInMenu.h"

#include "model/DockProfileManager.h"
#include "settingswindow/pages/WidgetStackSizeFootnote.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quayline {

namespace {

// A switch's height until one is measured.
constexpr int guessedSwitchHeight = 44;
// How much of a list that is not shown counts as in view.
constexpr int unshownView = 600;

} // namespace

WidgetStackShowInMenu::WidgetStackShowInMenu(const WidgetStackConfig& config, DockProfileManager& profileManager,
                                             QWidget* parent)
    : QWidget(parent)
    , m_config(config)
    , m_profiles(profileManager)
    , m_rows(new QVBoxLayout(this))
    , m_list(new QWidget) {
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(switchSpacing);
    auto* heading = widgetStackNote(
        QCoreApplication::translate("Quayline", "Show in dock profile(s)...", "Widget stack show in heading"), 12,
        tunewell::SettingsTint::secondary);
    heading->setContentsMargins(4, 6, 0, 0);
    m_rows->addWidget(heading);
    m_none = widgetStackNote(
        QCoreApplication::translate("Quayline", "No enabled dock profiles", "Widget stack show in empty state"), 13,
        tunewell::SettingsTint::secondary);
    m_rows->addWidget(tunewell::settingsStyle(m_none));
    // The switches stand in the list at their places, without a layout: only those near the view are built.
    m_rows->addWidget(m_list);
    m_list->installEventFilter(this);
    m_needsWidgets =
        widgetStackNote(QCoreApplication::translate("Quayline", "Add a widget before showing this stack in a dock.",
                                                    "Widget stack show in footnote"),
                        11, tunewell::SettingsTint::glyph);
    m_needsWidgets->setContentsMargins(12, 0, 12, 0);
    m_rows->addWidget(m_needsWidgets);
    connect(&m_profiles, &DockProfileManager::profilesChanged, this, &WidgetStackShowInMenu::rebuild);
    connect(&m_profiles, &DockProfileManager::activeProfileIdChanged, this, &WidgetStackShowInMenu::rebuild);
    rebuild();
}

QList<tunewell::SettingsToggle*> WidgetStackShowInMenu::switches() const {
    return QList<tunewell::SettingsToggle*>(m_switches.begin(), m_switches.end());
}

QStringList WidgetStackShowInMenu::profileIds() const {
    QStringList ids;
    ids.reserve(qsizetype(m_shownRows.size()));
    for (const Row& row : m_shownRows)
        ids << row.id;
    return ids;
}

bool WidgetStackShowInMenu::showsNoProfiles() const {
    return !m_none->parentWidget()->isHidden();
}

bool WidgetStackShowInMenu::showsWidgetsNeeded() const {
    return !m_needsWidgets->isHidden();
}

void WidgetStackShowInMenu::setConfig(const WidgetStackConfig& config) {
    const bool before = m_config.widgetInstances.empty();
    const bool otherStack = config.id != m_config.id;
    m_config = config;
    if (before != config.widgetInstances.empty()) {
        rebuild();
        return;
    }
    // The same profiles for another stack: only the built switches' states change.
    if (!otherStack) return;
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked(holdsStack(m_first + int(i)));
}

void WidgetStackShowInMenu::setShown(const QString& profileId, bool shown) {
    // Read now: the stack may have gained or lost widgets since the switch was drawn.
    const std::optional<WidgetStackConfig> stored = m_profiles.widgetStack(m_config.id);
    // A deleted stack must not come back as a reference from this menu's last copy.
    if (!stored) return;
    const WidgetStackConfig& stack = *stored;
    if (shown) {
        if (stack.widgetInstances.empty()) return;
        // The manager adds no second reference to a profile that holds one.
        m_profiles.addWidgetStack(profileId, stack);
    } else {
        m_profiles.removeWidgetStackReference(profileId, stack.id);
    }
}

bool WidgetStackShowInMenu::holdsStack(int offset) const {
    const Row& row = m_shownRows[std::size_t(offset)];
    const std::vector<DockProfile>& profiles = m_profiles.profiles();
    const std::size_t at = m_profileOffsets[std::size_t(offset)];
    const DockProfile* profile =
        at < profiles.size() && profiles[at].id == row.id ? &profiles[at] : m_profiles.profile(row.id);
    if (!profile) return false;
    return std::any_of(profile->configuration.pinnedItems.begin(), profile->configuration.pinnedItems.end(),
                       [this](const DockItem& item) {
                           return item.kind == DockItem::Kind::widgetStackReference && item.itemId == m_config.id;
                       });
}

void WidgetStackShowInMenu::rebuild() {
    std::vector<Row> rows;
    m_profileOffsets.clear();
    const std::vector<DockProfile>& profiles = m_profiles.profiles();
    for (std::size_t at = 0; at < profiles.size(); ++at) {
        const DockProfile& profile = profiles[at];
        if (!profile.isEnabled) continue;
        rows.push_back({profile.id, profile.name, profile.id == m_profiles.activeProfileId()});
        m_profileOffsets.push_back(at);
    }
    const bool empty = m_config.widgetInstances.empty();
    m_none->parentWidget()->setHidden(!rows.empty());
    m_needsWidgets->setHidden(!empty);
    // The same profiles keep their switches: one flipped keeps the focus, and the page does not scroll on to the
    // control after a list built anew.
    if (rows == m_shownRows) {
        for (std::size_t i = 0; i < m_switches.size(); ++i) {
            m_switches[i]->setChecked(holdsStack(m_first + int(i)));
            m_switches[i]->setEnabled(!empty);
        }
        return;
    }
    m_shownRows = std::move(rows);
    const auto active = std::find_if(m_shownRows.begin(), m_shownRows.end(), [](const Row& row) { return row.active; });
    m_activeRow = active == m_shownRows.end() ? -1 : int(active - m_shownRows.begin());
    for (tunewell::SettingsToggle* toggle : m_switches) {
        toggle->hide();
        toggle->deleteLater();
    }
    m_switches.clear();
    m_first = 0;
    placeSwitches();
    followView();
}

QRect WidgetStackShowInMenu::switchRect(int offset) const {
    const int plain = m_plainHeight > 0 ? m_plainHeight : guessedSwitchHeight;
    const int active = m_activeHeight > 0 ? m_activeHeight : plain;
    const qint64 top =
        qint64(offset) * (plain + switchSpacing) + (m_activeRow >= 0 && offset > m_activeRow ? active - plain : 0);
    return QRect(0, int(std::min<qint64>(top, QWIDGETSIZE_MAX)), m_list->width(),
                 offset == m_activeRow ? active : plain);
}

void WidgetStackShowInMenu::placeSwitches() {
    const int count = int(m_shownRows.size());
    const qint64 height = count > 0 ? qint64(switchRect(count - 1).bottom()) + 1 : 0;
    m_list->setFixedHeight(int(std::min<qint64>(height, QWIDGETSIZE_MAX)));
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setGeometry(switchRect(m_first + int(i)));
}

std::pair<int, int> WidgetStackShowInMenu::offsetsBetween(int top, int bottom) const {
    const int count = int(m_shownRows.size());
    if (count == 0 || bottom <= top) return {0, 0};
    const int step = (m_plainHeight > 0 ? m_plainHeight : guessedSwitchHeight) + switchSpacing;
    // All rows but the active one are as tall: the guess is off by that row at most.
    int first = std::clamp(top / step - 1, 0, count - 1);
    while (first + 1 < count && switchRect(first).bottom() < top)
        ++first;
    int end = std::clamp(bottom / step, first, count - 1);
    while (end + 1 < count && switchRect(end + 1).top() < bottom)
        ++end;
    while (end > first && switchRect(end).top() >= bottom)
        --end;
    return {first, end + 1};
}

QRect WidgetStackShowInMenu::shownPart() const {
    if (!m_list->isVisible()) return QRect(0, 0, m_list->width(), unshownView);
    // The list cut to each of the widgets around it, up to the window: what a scrolled page shows of it.
    QRect part = m_list->rect();
    QPoint at;
    for (const QWidget* inner = m_list; !inner->isWindow() && inner->parentWidget(); inner = inner->parentWidget()) {
        at += inner->pos();
        part &= inner->parentWidget()->rect().translated(-at);
    }
    return part;
}

void WidgetStackShowInMenu::measureSwitch(int offset, tunewell::SettingsToggle& toggle) {
    const int width = m_list->width();
    const int height =
        width > 0 && toggle.hasHeightForWidth() ? toggle.heightForWidth(width) : toggle.sizeHint().height();
    (offset == m_activeRow ? m_activeHeight : m_plainHeight) = std::max(1, height);
}

tunewell::SettingsToggle* WidgetStackShowInMenu::makeSwitch(int offset) {
    const Row& row = m_shownRows[std::size_t(offset)];
    auto* toggle =
        new tunewell::SettingsToggle(row.name,
                                     row.active ? std::optional<QString>(QCoreApplication::translate(
                                                      "Quayline", "Active dock", "Widget stack show in active profile"))
                                                : std::nullopt,
                                     m_list);
    toggle->setChecked(holdsStack(offset));
    toggle->setEnabled(!m_config.widgetInstances.empty());
    const QString id = row.id;
    connect(toggle, &tunewell::SettingsToggle::toggled, this, [this, id](bool on) { setShown(id, on); });
    return toggle;
}

void WidgetStackShowInMenu::followView() {
    if (m_following) return;
    const QScopedValueRollback following(m_following, true);
    const QRect part = shownPart();
    // A list scrolled out of sight keeps what it built until it comes back.
    if (part.isEmpty() && !m_shownRows.empty() && !m_switches.empty()) return;
    const auto [shownFirst, shownEnd] = offsetsBetween(part.top(), part.bottom() + 1);
    const int builtEnd = m_first + int(m_switches.size());
    if (!m_switches.empty() && shownFirst >= m_first && shownEnd <= builtEnd) return;
    // Half a view more on either side, so that a few lines of scrolling build nothing.
    const int margin = std::max(200, part.height() / 2);
    const auto [first, end] = offsetsBetween(part.top() - margin, part.bottom() + 1 + margin);
    QWidget* before = m_switches.empty() ? nullptr : m_switches.front()->switchButton()->previousInFocusChain();
    std::vector<tunewell::SettingsToggle*> switches;
    switches.reserve(std::size_t(end - first));
    bool measured = m_plainHeight > 0;
    for (int offset = first; offset < end; ++offset) {
        if (offset >= m_first && offset < builtEnd) {
            switches.push_back(std::exchange(m_switches[std::size_t(offset - m_first)], nullptr));
            continue;
        }
        tunewell::SettingsToggle* toggle = makeSwitch(offset);
        if (offset == m_activeRow || !measured) measureSwitch(offset, *toggle);
        measured = measured || offset != m_activeRow;
        switches.push_back(toggle);
    }
    // Far from the view, and (from inside its own click) once its event has returned.
    for (tunewell::SettingsToggle* toggle : m_switches)
        if (toggle) {
            toggle->hide();
            toggle->deleteLater();
        }
    m_switches = std::move(switches);
    m_first = first;
    placeSwitches();
    for (tunewell::SettingsToggle* toggle : m_switches)
        toggle->show();
    // The switches follow one another in the tab order from where the first one stood.
    if (before)
        for (tunewell::SettingsToggle* toggle : m_switches) {
            QWidget::setTabOrder(before, toggle->switchButton());
            before = toggle->switchButton();
        }
}

void WidgetStackShowInMenu::watchAncestors() {
    for (const QPointer<QWidget>& watched : m_watched)
        if (watched) watched->removeEventFilter(this);
    m_watched.clear();
    for (QWidget* around = m_list->parentWidget(); around;
         around = around->isWindow() ? nullptr : around->parentWidget()) {
        around->installEventFilter(this);
        m_watched.emplace_back(around);
    }
}

void WidgetStackShowInMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page that scrolls moves one of the widgets around the list.
    watchAncestors();
    followView();
}

bool WidgetStackShowInMenu::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_list && type == QEvent::Resize) {
        // Another width may wrap the active profile's description otherwise.
        if (m_list->width() != m_measuredWidth) {
            m_measuredWidth = m_list->width();
            bool plain = false;
            for (std::size_t i = 0; i < m_switches.size(); ++i) {
                const int offset = m_first + int(i);
                if (offset != m_activeRow && std::exchange(plain, true)) continue;
                measureSwitch(offset, *m_switches[i]);
            }
            placeSwitches();
        }
        followView();
    } else if (watched != m_list && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
        followView();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
