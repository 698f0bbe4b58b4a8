#include "settings/ui/window/SettingsWindow.h"

#include "model/ProfileKeys.h"
#include "panels/kit/DockAccentColor.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/ui/window/SettingsNavigationState.h"
#include "settings/ui/window/SettingsView.h"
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

// Writes false to settingsWindowVisible when the settings window itself closes. Every untitled window of ours
// carries the application's name as its title, so the window is told by its object, never by its title.
class CloseObserver : public QObject {
public:
    explicit CloseObserver(tunewell::SettingsWindowManager& manager)
        : QObject(&manager)
        , m_manager(manager) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Quitting closes every window, which is no user's close: the setting keeps what it says.
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) m_quitting = true;
        // An accepted close hides the window itself; the window manager's iconifying is a spontaneous hide.
        if (event->type() == QEvent::Hide && !event->spontaneous() && !m_quitting && watched == m_manager.window())
            SettingsStore::write(SettingsKeys::settingsWindowVisible(), false);
        return false;
    }

private:
    tunewell::SettingsWindowManager& m_manager;
    bool m_quitting = false;
};

// The window's palette follows the dock's accent, as its controls' highlight.
class AccentFollower : public QObject {
public:
    explicit AccentFollower(tunewell::SettingsWindowManager& manager)
        : QObject(&manager)
        , m_manager(manager)
        , m_changes(SettingsStore::changes({&SettingsKeys::customAccentColor()}, false)) {
        connect(m_changes.get(), &SettingsChanges::changed, this, &AccentFollower::apply);
        QCoreApplication::instance()->installEventFilter(this);
    }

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
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) apply();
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
CloseObserver* closeObserver = nullptr;

} // namespace

void setAppActions(AppActionsProtocol* actions) {
    registeredAppActions = actions;
    // The window holds the delegate: it goes with it.
    if (!actions && managerSlot()) {
        // The window goes with the application, not by a close: the setting keeps what it says.
        delete closeObserver;
        closeObserver = nullptr;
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
        closeObserver = new CloseObserver(*manager);
        accentFollower = new AccentFollower(*manager);
    }
    const bool created = !manager->window();
    manager->show();
    if (created && accentFollower) accentFollower->apply();
    // Iconified by the window manager: the activation alone may leave it so.
    if (tunewell::SettingsWindow* window = manager->window(); window && window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->bringToFront();
    }
    SettingsStore::write(SettingsKeys::settingsWindowVisible(), true);
}

} // namespace quayline
