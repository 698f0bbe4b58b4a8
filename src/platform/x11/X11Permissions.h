#pragma once

#include "platform/Permissions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::x11 {

// Accessibility and screen capture need no grant on X11. Settings panes open the matching panel of the
// GNOME settings where there is one; other desktops have no page to go to.
class X11Permissions : public Permissions {
    Q_OBJECT
public:
    // Starts a program with its arguments, detached; true when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    X11Permissions();
    explicit X11Permissions(Starter starter);

    bool isAccessibilityTrusted() const override { return true; }
    bool isScreenCaptureAllowed() const override { return true; }
    void requestAccessibility() override {}
    void requestScreenCapture() override {}
    void openSettingsPane(const QString& paneIdentifier) override;
    bool hasSettingsPane(const QString& paneIdentifier) const override;

    // The GNOME settings panel of a pane identifier, if it has one.
    static std::optional<QString> gnomeSettingsPanel(const QString& paneIdentifier);

private:
    Starter m_starter;
};

} // namespace platform::x11
