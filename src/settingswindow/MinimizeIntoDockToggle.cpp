/*
 * Stacks the switch, the permission note, the experimental note and a warning that depends on two
 * flags: the stored setting and the system Dock's preference. The switch changes the first flag
 * and refresh the second, and both paths end in updateWarning. Refresh runs when the widget is
 * shown and when the application becomes active, because permissions and the Dock's preference can
 * change outside this widget.
 */
#include "settingswindow/MinimizeIntoDockToggle.h"

#include "core/PermissionNames.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "platform/PlistValue.h"
#include "platform/SystemDock.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPermissionNote.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quayline {

namespace {

// Takes a snapshot: the granted flags are read during the call, so a later change shows only after
// another call. The request callbacks hold a reference to the platform's permissions, which must
// outlive the note that keeps them.
std::vector<tunewell::SettingsPermissionState> permissionStates(platform::Platform& platform) {
    platform::Permissions& permissions = platform.permissions();
    return {
        {accessibilityPermissionName(), QStringLiteral("hand.raised.fill"), permissions.isAccessibilityTrusted(),
         [&permissions] { permissions.requestAccessibility(); }},
        //: Permission name
        {QCoreApplication::translate("MinimizeIntoDockToggle", "Screen Recording"),
         QStringLiteral("rectangle.dashed.badge.record"), permissions.isScreenCaptureAllowed(),
         [&permissions] { permissions.requestScreenCapture(); }},
    };
}

} // namespace

bool MinimizeIntoDockToggle::readMinimizeToApplication(const platform::Platform& platform) {
    const platform::SystemDock& dock = platform.systemDock();
    // Without a system Dock the answer is false, which keeps the warning hidden.
    if (!dock.isAvailable()) return false;
    const std::optional<platform::PlistValue> value = dock.preference(QStringLiteral("minimize-to-application"));
    if (!value) return false;
    // Only a boolean counts: a number in its place is not a setting the Dock wrote.
    return value->type() == platform::PlistValue::Type::Boolean && value->toBool().value_or(false);
}

MinimizeIntoDockToggle::MinimizeIntoDockToggle(platform::Platform& platform, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform) {
    // The switch's row draws its own card; the notes follow it.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    m_toggle = new tunewell::SettingsToggle(
        //: Settings control title
        QCoreApplication::translate("MinimizeIntoDockToggle", "Minimize Into Dock"),
        //: Settings control description
        QCoreApplication::translate("MinimizeIntoDockToggle",
                                    "Minimized windows genie into their app's icon in this dock and back out when "
                                    "restored, instead of the hidden macOS Dock."),
        this);
    rows->addWidget(m_toggle);

    m_permissions = new tunewell::SettingsPermissionNote(permissionStates(platform), this);
    rows->addWidget(m_permissions);

    rows->addWidget(new tunewell::SettingsNote(
        //: Minimize Into Dock experimental disclaimer
        QCoreApplication::translate("MinimizeIntoDockToggle",
                                    "Experimental. Some minimizes and restores may not animate perfectly yet."),
        QStringLiteral("exclamationmark.triangle.fill"), tunewell::SettingsNote::NoteStyle::warning, this));

    // The note and its button share one container, so hiding that container takes both away
    // together with their spacing.
    m_nativeWarning = new QWidget(this);
    auto* warning = new QHBoxLayout(m_nativeWarning);
    warning->setContentsMargins(0, 6, 0, 0);
    warning->setSpacing(12);
    warning->addWidget(new tunewell::SettingsNote(
                           //: Minimize Into Dock native setting warning
                           QCoreApplication::translate(
                               "MinimizeIntoDockToggle",
                               "macOS is set to minimize windows into their app icon, which hides windows minimized "
                               "with the yellow button or \u2318M from Quayline Pro. Turn off \"Minimize windows into "
                               "application icon\" so they genie into this dock too."),
                           QStringLiteral("exclamationmark.triangle.fill"), tunewell::SettingsNote::NoteStyle::warning,
                           m_nativeWarning),
                       1);
    warning->addWidget(new tunewell::SettingsSecondaryButton(
        //: Button that opens Desktop & Dock in System Settings
        QCoreApplication::translate("MinimizeIntoDockToggle", "Open Settings"),
        [&platform] {
            platform.permissions().openSettingsPane(QStringLiteral("com.apple.Desktop-Settings.extension"));
        },
        m_nativeWarning));
    rows->addWidget(m_nativeWarning);

    // The stored value goes into the switch before the signal is connected, so loading it does not
    // write the setting back.
    m_isOn = SettingsStore::read(SettingsKeys::minimizeWindowsIntoDock());
    m_toggle->setChecked(m_isOn);
    // A flip is saved at once, and the warning is worked out again from the Dock preference read
    // last; the system is not asked here.
    connect(m_toggle, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        m_isOn = on;
        SettingsStore::write(SettingsKeys::minimizeWindowsIntoDock(), on);
        updateWarning();
    });
    // Only the Dock's preference is still to be read: the permission note got its states when it
    // was made.
    m_minimizesIntoAppIcon = readMinimizeToApplication(platform);
    updateWarning();
    // Qt sends ApplicationStateChange to the application object, not to widgets, so the filter has
    // to sit there.
    qApp->installEventFilter(this);
}

MinimizeIntoDockToggle::~MinimizeIntoDockToggle() {
    // Undoes the registration made at the end of the constructor, so no application event is
    // routed here while the widget is torn down.
    qApp->removeEventFilter(this);
}

bool MinimizeIntoDockToggle::showsNativeSettingWarning() const {
    // isHidden reports the widget's own flag, so the answer holds even while the page around it is
    // not on screen; isVisible would be false then.
    return !m_nativeWarning->isHidden();
}

void MinimizeIntoDockToggle::refresh() {
    m_minimizesIntoAppIcon = readMinimizeToApplication(m_platform);
    m_permissions->setPermissions(permissionStates(m_platform));
    updateWarning();
}

void MinimizeIntoDockToggle::updateWarning() {
    // Both flags must be true. Turning the switch off hides the warning though the Dock's
    // preference stays on, and turning it on again brings the warning back without a new read.
    m_nativeWarning->setHidden(!(m_isOn && m_minimizesIntoAppIcon));
}

bool MinimizeIntoDockToggle::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees the events of other objects too, hence the test on the
    // receiver. The state also changes when the application loses focus; only becoming active
    // triggers a read, and the event is passed on either way.
    if (watched == qApp && event->type() == QEvent::ApplicationStateChange &&
        QGuiApplication::applicationState() == Qt::ApplicationActive)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void MinimizeIntoDockToggle::showEvent(QShowEvent* event) {
    // Catches what changed between construction, or the last time on screen, and now.
    refresh();
    QWidget::showEvent(event);
}

} // namespace quayline
