#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QMenu;

namespace tunewell {

class SettingsOpeningFrame;

class SettingsSwitch;

// One permission a setting needs, and how to ask for it. The caller keeps `isGranted` current.
struct SettingsPermissionState {
    QString name;
    QString systemImage;
    bool isGranted = false;
    std::function<void()> grantAction;
};

// The permissions a feature depends on, each a badge (green when granted, orange when missing), with "Allow…" for
// the missing ones: a button for one, a menu of them for more. When granting needs a restart, the first grant
// reveals a notice with "Restart" (only given `onRestart`), which stays.
class SettingsPermissionNote : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPermissionNote(std::vector<SettingsPermissionState> permissions, bool requiresRestart = false,
                                    std::function<void()> onRestart = {}, QWidget* parent = nullptr);
    SettingsPermissionNote(std::vector<SettingsPermissionState> permissions, QWidget* parent)
        : SettingsPermissionNote(std::move(permissions), false, {}, parent) {}

    const std::vector<SettingsPermissionState>& permissions() const { return m_permissions; }
    // Shows the states again, for instance after the user granted one elsewhere.
    void setPermissions(std::vector<SettingsPermissionState> permissions);

    // The "Allow…" control: none while every permission is granted. With two or more missing it has a menu.
    QAbstractButton* grantControl() const { return m_grant; }
    QMenu* grantMenu() const { return m_menu; }
    bool isShowingRestartNote() const { return m_showRestartNote; }
    // The notice's "Restart" button: none without `onRestart`.
    QAbstractButton* restartButton() const { return m_restart; }
    // The badges' names as shown, in order.
    QStringList badgeNames() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void buildRestartNote();
    void grant(std::size_t index);

    std::vector<SettingsPermissionState> m_permissions;
    bool m_requiresRestart;
    std::function<void()> m_onRestart;
    bool m_showRestartNote = false;
    QWidget* m_firstLine;
    QWidget* m_restartNote;
    SettingsOpeningFrame* m_restartFrame = nullptr; // opens the notice on its spring
    QAbstractButton* m_grant = nullptr;
    QMenu* m_menu = nullptr;
    QAbstractButton* m_restart = nullptr;
};

// A card of a title, a description, a switch and the permission note of the feature under them.
class SettingsPermissionToggle : public QWidget {
    Q_OBJECT
public:
    SettingsPermissionToggle(const QString& title, const QString& description,
                             std::vector<SettingsPermissionState> permissions, bool requiresRestart = false,
                             std::function<void()> onRestart = {}, QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    SettingsSwitch* switchButton() const { return m_switch; }
    SettingsPermissionNote* note() const { return m_note; }

Q_SIGNALS:
    void toggled(bool checked);

private:
    SettingsSwitch* m_switch;
    SettingsPermissionNote* m_note;
};

} // namespace tunewell
