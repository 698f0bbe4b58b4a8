/*
 * Maps settings pane identifiers to panels of gnome-control-center and starts that program on the
 * wanted panel. Asking for a pane and opening it apply the same two tests, a known identifier and
 * a GNOME session, so a pane reported as present is one that opening acts on. The start goes
 * through a replaceable function, by default a detached launch.
 */
#include "platform/x11/X11Permissions.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform::x11 {

namespace {
bool startDetached(const QString& program, const QStringList& arguments) {
    // Looked up on PATH first: a program that is not installed gives false and nothing is started.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool isGnomeSession() {
    // The variable is a colon-separated list: "ubuntu:GNOME" splits into two names and the second
    // matches. Unset, it gives an empty list and so false.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}
} // namespace

X11Permissions::X11Permissions()
    : X11Permissions(&startDetached) {}

X11Permissions::X11Permissions(Starter starter)
    : m_starter(std::move(starter)) {}

std::optional<QString> X11Permissions::gnomeSettingsPanel(const QString& paneIdentifier) {
    static const QList<std::pair<QString, QString>> panels = {
        {QStringLiteral("com.apple.preference.security?Privacy_Microphone"), QStringLiteral("microphone")},
        {QStringLiteral("com.apple.preference.security?Privacy_Camera"), QStringLiteral("camera")},
        {QStringLiteral("com.apple.preference.security?Privacy_LocationServices"), QStringLiteral("location")},
        {QStringLiteral("com.apple.Desktop-Settings.extension"), QStringLiteral("background")},
        {QStringLiteral("com.apple.Battery-Settings.extension"), QStringLiteral("power")},
        {QStringLiteral("com.apple.Sound-Settings.extension"), QStringLiteral("sound")},
        {QStringLiteral("com.apple.Network-Settings.extension"), QStringLiteral("network")},
        {QStringLiteral("com.apple.BluetoothSettings"), QStringLiteral("bluetooth")},
    };
    // The whole identifier has to match, with what follows the question mark: that part is what
    // tells microphone, camera and location apart.
    for (const auto& [pane, panel] : panels)
        if (pane == paneIdentifier) return panel;
    return std::nullopt;
}

bool X11Permissions::hasSettingsPane(const QString& paneIdentifier) const {
    return gnomeSettingsPanel(paneIdentifier).has_value() && isGnomeSession();
}

void X11Permissions::openSettingsPane(const QString& paneIdentifier) {
    const auto panel = gnomeSettingsPanel(paneIdentifier);
    if (!panel || !isGnomeSession()) return;
    m_starter(QStringLiteral("gnome-control-center"), {*panel});
}

} // namespace platform::x11
