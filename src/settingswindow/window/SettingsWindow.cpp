#include "settingswindow/window/SettingsWindow.h"

#include "kit/DockAccentColor.h"
#include "model/ProfileKeys.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/window/SettingsNavigationState.h"
#include "settingswindow/window/SettingsView.h"
#include "tunewell/SettingsWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace quayline {
namespace {

AppActionsProtocol* registeredAppActions = nullptr;
SettingsWindowServices& registeredServices() {
    static SettingsWindowServices services;
    return services;
}

const QString windowTitle = QStringLiteral("Quayline Pro");
constexpr QSize windowSize(1040, 680);
constexpr QSize minimumWindowSize(760, 520);

// The window's palette follows the dock's accent, as its controls' highlight. It watches the window itself,
// which hears of the desktop's palette changes too.
class AccentFollower : public QObject {
public:
    explicit AccentFollower(tunewell::SettingsWindowManager& manager)
        : QObject(&manager)
        , m_manager(manager)
        , m_changes(SettingsStore::changes({&SettingsKeys::customAccentColor()}, false)) {
        connect(m_changes.get(), &SettingsChanges::changed, this, &AccentFollower::apply);
    }

    void watch(tunewell::SettingsWindow& window) { window.installEventFilter(this); }

    void apply() {
        tunewell::SettingsWindow* window = m_manager.window();
        if (!window) return;
        QPalette palette = QApplication::palette();
        const QColor accent = dockAccentColor(palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Highlight, accent);
        window->setPalette(palette);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The desktop's accent changed with its palette.
        if (watched == m_manager.window() && event->type() == QEvent::ApplicationPaletteChange) apply();
        return false;
    }

private:
    tunewell::SettingsWindowManager& m_manager;
    std::unique_ptr<SettingsChanges> m_changes;
};

std::unique_ptr<tunewell::SettingsWindowManager>& managerSlot() {
    static auto* const slot = new std::unique_ptr<tunewell::SettingsWindowManager>;
    return *slot;
}

AccentFollower* accentFollower = nullptr;

// Only the window's own close by the user takes the gear away: an alert carries the same title, and quitting
// closes every window while the setting keeps what it says.
void observeClose(tunewell::SettingsWindow& window) {
    QObject::connect(&window, &tunewell::SettingsWindow::closedByUser, &window,
                     [] { SettingsStore::write(SettingsKeys::settingsWindowVisible(), false); });
}

} // namespace

void setAppActions(AppActionsProtocol* actions) {
    registeredAppActions = actions;
    // The window holds the delegate: it goes with it.
    if (!actions && managerSlot()) {
        // The window goes with the application, not by a close: the setting keeps what it says.
        accentFollower = nullptr;
        managerSlot().reset();
    }
}

AppActionsProtocol* appActions() {
    return registeredAppActions;
}

void setSettingsWindowServices(SettingsWindowServices services) {
    registeredServices() = std::move(services);
}

tunewell::SettingsWindowManager* settingsWindowManager() {
    return managerSlot().get();
}

void openSettingsWindow(std::optional<int> page, bool presentsSetupIntro) {
    if (!registeredAppActions) return;
    SettingsNavigationState& navigation = SettingsNavigationState::shared();
    if (page) navigation.setRequestedPage(page);
    std::unique_ptr<tunewell::SettingsWindowManager>& manager = managerSlot();
    if (!manager) {
        AppActionsProtocol* actions = registeredAppActions;
        const SettingsWindowServices services = registeredServices();
        manager = std::make_unique<tunewell::SettingsWindowManager>(
            windowTitle, true,
            [=, &navigation]() -> QWidget* {
                return new SettingsView(actions, services, navigation, page, presentsSetupIntro);
            },
            windowSize, minimumWindowSize);
        accentFollower = new AccentFollower(*manager);
    }
    const bool created = !manager->window();
    manager->show();
    if (created && manager->window()) {
        observeClose(*manager->window());
        if (accentFollower) {
            accentFollower->watch(*manager->window());
            accentFollower->apply();
        }
    }
    // Iconified by the window manager: the activation alone may leave it so.
    if (tunewell::SettingsWindow* window = manager->window(); window && window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->bringToFront();
    }
    SettingsStore::write(SettingsKeys::settingsWindowVisible(), true);
}

} // namespace quayline
