#include "tunewell/SettingsSearchTargets.h"

#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsViewMarks.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

namespace tunewell {

namespace {
// Hidden on purpose; a view not shown yet only waits for its parent or layout to show it.
bool hiddenExplicitly(const QWidget* view) {
    return view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
}
} // namespace

bool settingsHiddenByCollapse(const QWidget* view) {
    if (!view || !hiddenExplicitly(view)) return false;
    for (const QWidget* around = view->parentWidget(); around; around = around->parentWidget()) {
        if (const auto* card = qobject_cast<const SettingsDisclosure*>(around))
            return !card->isExpanded() && card->content() == view;
        if (const auto* section = qobject_cast<const SettingsAdvancedSection*>(around))
            // An indented section hides the row that holds its content.
            return !section->isExpanded() && (section->content() == view || section->content()->parentWidget() == view);
    }
    return false;
}

QList<QWidget*> settingsReachableSearchTargets(const QWidget* container) {
    QList<QWidget*> reachable;
    if (!container) return reachable;
    for (QWidget* view : container->findChildren<QWidget*>()) {
        if (settingsSearchTargetOf(view).isEmpty()) continue;
        bool hidden = false;
        for (const QWidget* around = view; around && around != container && !hidden; around = around->parentWidget())
            hidden = hiddenExplicitly(around) && !settingsHiddenByCollapse(around);
        if (!hidden) reachable << view;
    }
    return reachable;
}

QSet<QString> settingsSearchTargetIDs(const QWidget* container) {
    QSet<QString> ids;
    for (const QWidget* view : settingsReachableSearchTargets(container))
        ids.insert(settingsSearchTargetOf(view));
    return ids;
}

SettingsSearchTargetIDsKey::SettingsSearchTargetIDsKey(QWidget* container)
    : QObject(container)
    , m_container(container)
    , m_ids(settingsSearchTargetIDs(container)) {
    watch(container, true);
}

// Targets come and go anywhere below the container: every view inside is watched, and each one added later with
// whatever it holds; a view moved out is let go.
void SettingsSearchTargetIDsKey::watch(QWidget* root, bool follow) {
    const auto apply = [&](QWidget* view) { follow ? view->installEventFilter(this) : view->removeEventFilter(this); };
    apply(root);
    for (QWidget* view : root->findChildren<QWidget*>())
        apply(view);
}

bool SettingsSearchTargetIDsKey::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(static_cast<QWidget*>(child), true);
        break;
    case QEvent::ParentChange:
        if (widget != m_container && !m_container->isAncestorOf(widget)) {
            watch(widget, false);
            return false;
        }
        break;
    case QEvent::ChildRemoved:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::DynamicPropertyChange:
        break;
    default:
        return false;
    }
    if (m_scheduled) return false;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &SettingsSearchTargetIDsKey::recompute, Qt::QueuedConnection);
    return false;
}

void SettingsSearchTargetIDsKey::recompute() {
    m_scheduled = false;
    QSet<QString> ids = settingsSearchTargetIDs(m_container);
    if (ids == m_ids) return;
    m_ids = std::move(ids);
    Q_EMIT changed(m_ids);
}

} // namespace tunewell
