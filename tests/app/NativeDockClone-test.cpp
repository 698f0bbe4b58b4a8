/*
 * Answers the alert of confirmCloneNativeDock with one of its buttons, on a simulated desktop, and
 * checks what the alert said and whether an import into the active profile follows. The answer is
 * set up before the call, because the test gets control back only once the alert is dealt with.
 * The import reports through a signal, which the test waits for by settling the desktop.
 */
#include "app/NativeDockClone.h"

#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace quayline {
namespace {

struct CloneCase {
    const char* name;
    const char* answer;
    bool imports;
};

class CloneNativeDock : public testing::TestWithParam<CloneCase> {
protected:
    CloneNativeDock() {
        DockProfileManager::Services services;
        services.readNativeDockItems = [] { return std::vector<DockItem>{DockItem::app("org.example.B", "B")}; };
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform(), services);
    }

    // Presses the alert's button of that title once the alert shows; records what it said.
    void answerWith(const QString& title) {
        // Ticks from the event loop that runs while the alert is up, so it must be started before
        // the alert opens.
        auto* poll = new QTimer(qApp);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [this, poll, title] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* alert = qobject_cast<QMessageBox*>(window);
                if (!alert || !alert->isVisible()) continue;
                // Read before the click, which may close the alert. The bar marks where the text
                // ends, so a check for "Clone Native Dock?|" matches the whole text and not just
                // its beginning.
                m_said = alert->text() + u'|' + alert->informativeText();
                for (QAbstractButton* button : alert->buttons())
                    if (button->text() == title) button->click();
                // Deferred, as this runs inside the timer's own signal.
                poll->deleteLater();
                return;
            }
        });
        poll->start();
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Declared after the store and the desktop, so it is destroyed before them.
    std::unique_ptr<DockProfileManager> m_profiles;
    QString m_said;
};

TEST_P(CloneNativeDock, names_the_active_profile_and_replaces_its_items_only_on_clone) {
    std::vector<QString> imported;
    QObject::connect(m_profiles.get(), &DockProfileManager::systemDockImportFinished,
                     [&](const QString& id, bool, int) { imported.push_back(id); });
    // A copy, taken before anything can change the profile.
    const DockProfile active = m_profiles->activeProfile();
    answerWith(QLatin1String(GetParam().answer));
    confirmCloneNativeDock(m_desktop.platform(), *m_profiles);
    EXPECT_TRUE(m_said.startsWith(QLatin1String("Clone Native Dock?|"))) << m_said.toStdString();
    EXPECT_TRUE(m_said.contains(QStringLiteral("\"%1\"").arg(active.name))) << m_said.toStdString();
    // Nothing waits on the import: it starts on a later turn.
    EXPECT_TRUE(imported.empty());
    m_desktop.settle();
    if (!GetParam().imports) {
        EXPECT_TRUE(imported.empty());
        return;
    }
    ASSERT_TRUE(test::waitUntil([&] {
        m_desktop.settle();
        return !imported.empty();
    }));
    // Comparing the whole list also catches a second import or one into another profile.
    EXPECT_EQ(imported, std::vector<QString>{active.id});
}

INSTANTIATE_TEST_SUITE_P(Answers, CloneNativeDock,
                         testing::Values(CloneCase{"Clone", "Clone", true}, CloneCase{"Cancel", "Cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
