/*
 * Plugs a GObject subclass of GAppLaunchContext into GIO, so that the startup id GIO asks for
 * comes from X11StartupNotification. The C++ wrapper creates the context and fills in the notifier
 * and the click's time; GIO then calls startupNotifyId during the launch and launchFailed when it
 * goes wrong. Both leave their result in startupId, which the wrapper reads back afterwards.
 */
#include "platform/x11/X11LaunchContext.h"

#include "platform/x11/X11StartupNotification.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace platform::x11 {

namespace {

// The parent instance has to come first, because GObject casts between a pointer to this struct
// and one to its parent. The notifier is borrowed; startupId is a GLib string owned here.
struct QuaylineLaunchContext {
    GAppLaunchContext parent;
    X11StartupNotification* notifications;
    xcb_timestamp_t time;
    gchar* startupId;
};

struct QuaylineLaunchContextClass {
    GAppLaunchContextClass parent;
};

G_DEFINE_TYPE(QuaylineLaunchContext, quayline_launch_context, G_TYPE_APP_LAUNCH_CONTEXT)

QuaylineLaunchContext* self(GAppLaunchContext* context) {
    return G_TYPE_CHECK_INSTANCE_CAST(context, quayline_launch_context_get_type(), QuaylineLaunchContext);
}

QString string(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

gchar* startupNotifyId(GAppLaunchContext* context, GAppInfo* info, GList*) {
    QuaylineLaunchContext* launch = self(context);
    if (!launch->notifications) return nullptr;
    X11StartupNotification::Launch facts;
    facts.name = string(g_app_info_get_name(info));
    facts.bin = string(g_app_info_get_executable(info));
    if (GIcon* icon = g_app_info_get_icon(info)) {
        gchar* name = g_icon_to_string(icon);
        facts.icon = string(name);
        g_free(name);
    }
    if (G_IS_DESKTOP_APP_INFO(info)) {
        facts.wmClass = string(g_desktop_app_info_get_startup_wm_class(G_DESKTOP_APP_INFO(info)));
        // The id is passed on without its suffix: "org.example.Editor.desktop" becomes
        // "org.example.Editor".
        QString id = string(g_app_info_get_id(info));
        if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
        facts.applicationId = id;
    }
    const QByteArray id = launch->notifications->begin(facts, launch->time).toUtf8();
    g_free(launch->startupId);
    // Two copies are made: this one stays for startupId(), the returned one belongs to GIO, which
    // frees it.
    launch->startupId = g_strdup(id.constData());
    return g_strdup(id.constData());
}

void launchFailed(GAppLaunchContext* context, const char* startupId) {
    QuaylineLaunchContext* launch = self(context);
    if (launch->notifications && startupId) launch->notifications->end(QString::fromUtf8(startupId));
    g_free(launch->startupId);
    launch->startupId = nullptr;
}

void finalize(GObject* object) {
    g_free(self(G_APP_LAUNCH_CONTEXT(object))->startupId);
    // Without chaining up, the parent class would not release what it holds.
    G_OBJECT_CLASS(quayline_launch_context_parent_class)->finalize(object);
}

void quayline_launch_context_class_init(QuaylineLaunchContextClass* type) {
    G_OBJECT_CLASS(type)->finalize = finalize;
    G_APP_LAUNCH_CONTEXT_CLASS(type)->get_startup_notify_id = startupNotifyId;
    G_APP_LAUNCH_CONTEXT_CLASS(type)->launch_failed = launchFailed;
}

void quayline_launch_context_init(QuaylineLaunchContext* launch) {
    launch->notifications = nullptr;
    launch->time = 0;
    launch->startupId = nullptr;
}

} // namespace

X11LaunchContext::X11LaunchContext(X11StartupNotification& notifications, xcb_timestamp_t time)
    : m_context(G_APP_LAUNCH_CONTEXT(g_object_new(quayline_launch_context_get_type(), nullptr))) {
    // Only the address is kept, so the notifier must outlive every launch made with this context.
    self(m_context)->notifications = &notifications;
    self(m_context)->time = time;
}

X11LaunchContext::~X11LaunchContext() {
    g_object_unref(m_context);
}

QString X11LaunchContext::startupId() const {
    return string(self(m_context)->startupId);
}

} // namespace platform::x11
