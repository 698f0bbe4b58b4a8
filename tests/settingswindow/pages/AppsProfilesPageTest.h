/*
 * Sets up a dock settings page with its own profile manager, temporary settings and simulated
 * desktop, for tests to derive from. A test calls openWork() to store two profiles and show the
 * second, then acts on `page` and reads the result with stored(). The manager is also published as
 * the shared one, so teardown must undo that before the members go.
 */
#pragma once

// The Apps & Profiles page over a profile manager and settings of its own, on a simulated desktop.

#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsKit.h"

#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quayline::test {

class AppsProfilesPageTest : public ::testing::Test {
protected:
    AppsProfilesPageTest() {
        CustomIconManager::reset();
        // Timers and time come from the simulated desktop, and alerts are answered with OK at
        // once, so no test depends on real delays or a person.
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .alertRunner = [](QMessageBox&) { return int(QMessageBox::Ok); },
                                        .clock = &desktop.platform().clock()});
        DockProfileManager::setShared(&manager);
    }
    // The page goes first, while the shared manager and the kit it was built with are still in
    // place.
    ~AppsProfilesPageTest() override {
        page.reset();
        DockProfileManager::setShared(nullptr);
        tunewell::SettingsKit::uninstall();
        CustomIconManager::reset();
    }

    static DockProfile profileOf(const char* id, const char* name, std::vector<DockItem> items = {}) {
        DockProfile profile;
        profile.id = QString::fromLatin1(id);
        profile.name = QString::fromLatin1(name);
        profile.configuration.pinnedItems = std::move(items);
        return profile;
    }
    // "default" and "work" holding `workItems`, the page showing "work", its pinned items open when `editing`.
    void openWork(std::vector<DockItem> workItems = {}, bool editing = false) {
        // The order matters: the manager has to reload the stored records before the page is
        // built, and "work" must exist before it can be selected.
        SettingsStore::write(SettingsKeys::dockProfiles(),
                             {profileOf("default", "Default"), profileOf("work", "Work", std::move(workItems))});
        manager.reloadStoredRecords();
        page = std::make_unique<DockSettingsPage>(nullptr, DockSettingsPage::Services{.platform = &desktop.platform()});
        page->resize(720, 1400);
        page->show();
        desktop.settle();
        page->setProfileListSelection(QStringLiteral("work"));
        if (editing) page->profilesPanel().editDoneButton().click();
        desktop.settle();
    }
    // Returns a copy of the manager's current profile; the id must exist, because the lookup is
    // dereferenced.
    DockProfile stored(const char* id) const { return *manager.profile(QString::fromLatin1(id)); }
    // A magenta square saved under `name`.
    QString picture(const char* name) {
        const QString path = pictures.filePath(QString::fromLatin1(name));
        QImage square(32, 32, QImage::Format_ARGB32);
        square.fill(Qt::magenta);
        EXPECT_TRUE(square.save(path));
        return path;
    }

    // The page is declared last and so is destroyed before everything it relies on.
    TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager manager{desktop.platform()};
    QTemporaryDir pictures;
    std::unique_ptr<DockSettingsPage> page;
};

} // namespace quayline::test
