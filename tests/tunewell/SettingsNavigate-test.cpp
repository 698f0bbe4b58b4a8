/*
 * Installs navigation actions on widgets and checks which one a view inside them reaches. The
 * lookup climbs from the given view through its parents to the nearest installed action, and
 * yields a harmless callable when there is none.
 */
#include "tunewell/SettingsNavigate.h"

#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace tunewell {
namespace {

struct Call {
    qint64 page;
    std::optional<QString> target;
    // Lets EXPECT_EQ compare whole vectors of calls.
    bool operator==(const Call&) const = default;
};

TEST(SettingsNavigateTest, reaches_the_nearest_installed_action_from_any_view_inside_and_its_sheets) {
    QWidget window;
    auto* page = new QWidget(&window);
    auto* row = new QWidget(page);
    // A dialog is a window of its own, but its parent is the settings window, so the lookup can
    // climb out of it.
    QDialog sheet(&window);
    auto* sheetRow = new QWidget(&sheet);
    std::vector<Call> calls;
    setSettingsNavigate(&window, [&](qint64 index, const std::optional<QString>& target) {
        calls.push_back({index, target});
    });

    settingsNavigate(row)(0, QStringLiteral("dock.showDockEndTrash"));
    settingsNavigate(sheetRow)(3, std::nullopt);
    EXPECT_EQ(calls, (std::vector<Call>{{0, QStringLiteral("dock.showDockEndTrash")}, {3, std::nullopt}}));

    // A nearer one wins; removing it leaves the window's.
    int inner = 0;
    setSettingsNavigate(page, [&](qint64, const std::optional<QString>&) { ++inner; });
    settingsNavigate(row)(1, std::nullopt);
    // Installing an empty function removes the action.
    setSettingsNavigate(page, {});
    settingsNavigate(row)(2, std::nullopt);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(calls.back(), (Call{2, std::nullopt}));
}

TEST(SettingsNavigateTest, outside_a_settings_window_does_nothing) {
    QWidget alone;
    const SettingsNavigate navigate = settingsNavigate(&alone);
    // Callers may invoke the result without a null check.
    ASSERT_TRUE(navigate);
    navigate(0, QStringLiteral("x"));
    ASSERT_TRUE(settingsNavigate(nullptr));
}

} // namespace
} // namespace tunewell
