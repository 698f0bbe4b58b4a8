/*
 * Lays out an optional secondary button followed by a primary one in a row of fixed size, and
 * passes the loading state on to the primary button alone.
 */
#include "tunewell/SettingsButtonRow.h"

#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QHBoxLayout>

namespace tunewell {

SettingsButtonRow::SettingsButtonRow(const QString& primaryTitle, std::function<void()> primaryAction,
                                     const std::optional<QString>& secondaryTitle,
                                     std::function<void()> secondaryAction, bool isPrimaryLoading, QWidget* parent)
    : QWidget(parent)
    , m_primary(new SettingsPrimaryButton(primaryTitle, std::move(primaryAction))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Either one missing leaves m_secondary null, so callers must check it; an empty but present
    // title still counts as given.
    if (secondaryTitle && secondaryAction) {
        m_secondary = new SettingsSecondaryButton(*secondaryTitle, std::move(secondaryAction));
        layout->addWidget(m_secondary, 0, Qt::AlignVCenter);
    }
    // Added last, so it follows the secondary button; addWidget() also makes the row its parent,
    // which then owns it.
    layout->addWidget(m_primary, 0, Qt::AlignVCenter);
    m_primary->setLoading(isPrimaryLoading);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsButtonRow::setPrimaryLoading(bool loading) {
    m_primary->setLoading(loading);
}

} // namespace tunewell
