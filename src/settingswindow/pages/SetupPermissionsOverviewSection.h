#pragma once

#include "settingswindow/pages/SetupPermissionPreflightSheet.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace tunewell {
class SettingsMotion;
}

namespace quayline {

// The Setup page's "Permissions" section: a header that says how many of the two essential grants are given and
// folds the section open, then every permission the program may use with what it is for, grouped by when it is
// asked for. A click on a row opens the desktop's settings for it. Only Accessibility and Screen Recording show a
// live state; every other row reads "In context".
class SetupPermissionsOverviewSection : public QWidget {
    Q_OBJECT
public:
    enum class Status { granted, denied, contextual };
    enum class Group { core, context, widget };
    struct Entry {
        QString id;
        QString icon;
        QString title;
        QString detail;
        Status status = Status::contextual;
        std::function<void()> open;
    };

    // The essential grants are the shared SystemPermissions' while there is one, else `permissions`' own. It may be
    // null: both essential grants then read as not given and rows open nothing.
    SetupPermissionsOverviewSection(platform::Permissions* permissions, bool isExpanded, QWidget* parent = nullptr);
    ~SetupPermissionsOverviewSection() override;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // The header's badge: "%lld of %lld granted".
    QString summary() const;
    int grantedCount() const;
    QString stateShown(SetupPermission permission) const;
    // The entries of a group as they are drawn now.
    std::vector<Entry> entries(Group group) const;
    static QString statusText(Status status);
    QAbstractButton& header() const { return *m_header; }
    // The rows' height as they fold open or shut: moving only while they do.
    tunewell::SettingsMotion& fold() const { return *m_fold; }
    QWidget& details() const { return *m_details; }
    // The row of the entry, null for an unknown id.
    QAbstractButton* row(const QString& id) const;
    QString rowStatusText(const QString& id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct RowView;
    bool isGranted(SetupPermission permission) const;
    void openPane(const QString& pane) const;
    void refresh();
    // Asks the desktop for the grants again, then redraws.
    void reread();

    platform::Permissions* m_permissions;
    bool m_expanded;
    QAbstractButton* m_header = nullptr;
    QLabel* m_badgeSymbol = nullptr;
    QLabel* m_badgeText = nullptr;
    QLabel* m_chevron = nullptr;
    QWidget* m_details = nullptr;
    std::vector<RowView> m_rows;
    tunewell::SettingsMotion* m_fold = nullptr;
};

} // namespace quayline
