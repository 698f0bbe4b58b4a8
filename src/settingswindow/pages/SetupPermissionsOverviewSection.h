#pragma once

#include "settingswindow/pages/SetupPermissionPreflightSheet.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QTimer;

namespace quayline {

// The Setup page's summary of the permissions: one line saying whether all are granted, and, once expanded, a
// row per permission with its state. The states are read again while the section is on screen.
class SetupPermissionsOverviewSection : public QWidget {
    Q_OBJECT
public:
    // `permissions` may be null: every permission then reads as not granted.
    SetupPermissionsOverviewSection(platform::Permissions* permissions, bool isExpanded, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString summary() const;
    QString stateShown(SetupPermission permission) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isGranted(SetupPermission permission) const;
    void refresh();

    platform::Permissions* m_permissions;
    bool m_expanded;
    QLabel* m_summary;
    QWidget* m_details;
    QAbstractButton* m_toggle;
    std::vector<QLabel*> m_states;
    QTimer* m_refresh;
};

} // namespace quayline
