#pragma once

#include "tunewell/SettingsTab.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

namespace tunewell {

class SettingsMotion;
class SettingsNewBadgeRegistry;

// A run of neighbouring tabs with the same group; groups are not merged across the table.
struct SettingsSidebarSection {
    std::optional<QString> key;
    QList<SettingsTab> tabs;
};
QList<SettingsSidebarSection> settingsSidebarSections(const QList<SettingsTab>& tabs);

// The sidebar's rows: a header per titled section (not selectable), then the section's tabs.
class SettingsSidebarModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TabIDRole = Qt::UserRole + 1, // qint64; none on a header
        IsHeaderRole,
        IsSelectedRole,
        IsArmedRole,
        HasNewItemsRole, // the tab's page still holds a setting with a dot
        OpacityRole,     // double: the row's opacity, 0.7 while armed, springing between
    };

    SettingsSidebarModel(const QList<SettingsTab>& tabs, SettingsNewBadgeRegistry* registry, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row of the tab; invalid when no tab has the id.
    QModelIndex indexOfTab(qint64 id) const;
    const SettingsTab* tabAt(const QModelIndex& index) const;

    void setSelectedTab(qint64 id);
    void setArmed(std::optional<qint64> id);
    // The dots follow `registry` from now on.
    void setRegistry(SettingsNewBadgeRegistry* registry);

private:
    struct Row {
        std::optional<QString> header;
        int tab = -1; // index into m_tabs
    };

    void tabRowsChanged(int role);
    SettingsMotion& armOpacity(qint64 id);

    QList<SettingsTab> m_tabs;
    QList<Row> m_rows;
    QPointer<SettingsNewBadgeRegistry> m_registry;
    QMetaObject::Connection m_registryChanges;
    qint64 m_selectedTab = 0;
    std::optional<qint64> m_armed;
    QHash<qint64, SettingsMotion*> m_armOpacity; // made on a tab's first arming
};

class SettingsSidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int iconSize = 22;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list of pages on the left of the settings window. Choosing an ordinary tab selects its page; an action tab
// runs its action; a danger tab is armed (dimmed) by a first click and runs on a second. The highlight always
// shows the selected page: any other choice snaps back to it.
class SettingsSidebar : public QListView {
    Q_OBJECT
public:
    static constexpr int edgeFade = 10;

    SettingsSidebar(qint64 selectedTab, const QList<SettingsTab>& tabs, SettingsNewBadgeRegistry* newBadgeRegistry,
                    QWidget* parent = nullptr);

    qint64 selectedTab() const { return m_selectedTab; }
    // Shows the page as selected; emits nothing.
    void setSelectedTab(qint64 id);
    std::optional<qint64> armedDangerAction() const { return m_armedDangerAction; }
    const QList<SettingsTab>& tabs() const { return m_tabs; }
    SettingsSidebarModel* sidebarModel() const { return m_model; }
    void setNewBadgeRegistry(SettingsNewBadgeRegistry* registry) { m_model->setRegistry(registry); }

    // Chooses the tab as a click on its row does; an id no tab has is ignored.
    void activate(qint64 id);

Q_SIGNALS:
    // The user chose an ordinary tab; the owner shows its page.
    void tabSelected(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(qint64 id);
    void selectionMoved();
    void showSelectedTab();

    QList<SettingsTab> m_tabs;
    SettingsSidebarModel* m_model;
    qint64 m_selectedTab;
    std::optional<qint64> m_armedDangerAction;
    bool m_showing = false;
};

} // namespace tunewell
