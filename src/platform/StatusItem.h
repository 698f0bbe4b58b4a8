#pragma once

#include <QObject>

class QMenu;

namespace platform {

// The status item (a tray icon here): the "dock.rectangle" symbol, described as "VovudidaZov", with no
// menu of its own. Where no tray can hold it install() does nothing and returns false; where one may come later
// (x11: a panel started after us), the item is installed and shows once a tray is there.
class StatusItem : public QObject {
    Q_OBJECT
public:
    ~StatusItem() override = default;

    // Whether a tray exists to hold the item now.
    virtual bool isAvailable() const = 0;
    virtual bool isInstalled() const = 0;
    // Puts the item into the tray, or into the first one that comes; true when it is installed (also when it already
    // was).
    virtual bool install() = 0;
    // Takes the item out of the tray; nothing when it is not installed.
    virtual void remove() = 0;
    // Shows `menu` at the item and returns when the menu closes (its action, if any, has run).
    // The item keeps no menu: the caller builds a fresh one on each click and owns it.
    virtual void showMenu(QMenu* menu) = 0;

Q_SIGNALS:
    // A click (any button) on the installed item.
    void clicked();

protected:
    StatusItem() = default;
};

} // namespace platform
