#include "settingswindow/pages/SetupPermissionsOverviewSection.h"

#include "platform/Permissions.h"
#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSection.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

QString text(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

// Looked up without a comment; it is "Setup permission title".
const char* titleOf(SetupPermission permission) {
    return permission == SetupPermission::deviceControl ? QT_TRANSLATE_NOOP("Quayline", "Accessibility")
                                                        : QT_TRANSLATE_NOOP("Quayline", "Screen Recording");
}

} // namespace

SetupPermissionsOverviewSection::SetupPermissionsOverviewSection(platform::Permissions* permissions, bool isExpanded,
                                                                 QWidget* parent)
    : QWidget(parent)
    , m_permissions(permissions)
    , m_expanded(isExpanded)
    , m_refresh(new QTimer(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* section = new tunewell::SettingsSection(text("Permissions", "Settings section title"));
    column->addWidget(section);

    auto* head = new QWidget;
    auto* line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    m_summary = new QLabel;
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    line->addWidget(m_summary, 1);
    m_toggle = new tunewell::SettingsSecondaryButton(QString(), [this] { setExpanded(!m_expanded); });
    line->addWidget(m_toggle);
    section->addRow(head);

    m_details = new QWidget;
    auto* rows = new QVBoxLayout(m_details);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(tunewell::SettingsSection::spacing);
    for (const SetupPermission permission : SetupPermissionPreflightSheet::permissionSteps()) {
        auto* state = new QLabel;
        state->setTextFormat(Qt::PlainText);
        m_states.push_back(state);
        rows->addWidget(new tunewell::SettingsRow(text(titleOf(permission), nullptr), std::nullopt, state));
    }
    section->addRow(m_details);

    m_refresh->setInterval(SetupPermissionPreflightSheet::refreshInterval);
    connect(m_refresh, &QTimer::timeout, this, &SetupPermissionsOverviewSection::refresh);
    refresh();
}

void SetupPermissionsOverviewSection::setExpanded(bool expanded) {
    if (expanded == m_expanded) return;
    m_expanded = expanded;
    refresh();
}

bool SetupPermissionsOverviewSection::isGranted(SetupPermission permission) const {
    if (!m_permissions) return false;
    return permission == SetupPermission::deviceControl ? m_permissions->isAccessibilityTrusted()
                                                        : m_permissions->isScreenCaptureAllowed();
}

QString SetupPermissionsOverviewSection::summary() const {
    return m_summary->text();
}

QString SetupPermissionsOverviewSection::stateShown(SetupPermission permission) const {
    const auto& steps = SetupPermissionPreflightSheet::permissionSteps();
    return m_states.at(std::size_t(std::find(steps.begin(), steps.end(), permission) - steps.begin()))->text();
}

void SetupPermissionsOverviewSection::refresh() {
    const auto& steps = SetupPermissionPreflightSheet::permissionSteps();
    int granted = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool given = isGranted(steps[i]);
        granted += given ? 1 : 0;
        m_states[i]->setText(given ? text("Granted", "Setup permission state")
                                   : text("Not granted", "Setup permission state"));
    }
    m_summary->setText(
        granted == int(steps.size())
            ? text("Every permission is granted.", "Setup permissions summary")
            : text("%1 of %2 permissions granted.", "Setup permissions summary").arg(granted).arg(steps.size()));
    m_details->setVisible(m_expanded);
    m_toggle->setText(m_expanded ? text("Hide Details", "Setup permissions overview button")
                                 : text("Show Details", "Setup permissions overview button"));
}

void SetupPermissionsOverviewSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    m_refresh->start();
}

void SetupPermissionsOverviewSection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_refresh->stop();
}

} // namespace quayline
