#pragma once

#include "widgets/framework/marketplace/WidgetBundle.h"

#include <QPointer>
#include <QString>

#include <memory>

class QObject;
class QPluginLoader;

namespace quayline {

namespace sdk {
class QuaylineWidgetProvider;
}

// A widget bundle whose code is loaded, with the provider object its code made. Unloading deletes the provider;
// the code stays mapped (the plug-in's own objects, such as a queued event, may still point into it).
class WidgetPluginBundle {
public:
    WidgetPluginBundle(WidgetBundle bundle, std::unique_ptr<QPluginLoader> loader, QObject* instance);
    ~WidgetPluginBundle();
    WidgetPluginBundle(const WidgetPluginBundle&) = delete;
    WidgetPluginBundle& operator=(const WidgetPluginBundle&) = delete;

    const WidgetBundle& bundle() const { return m_bundle; }
    QString id() const;
    QObject* instance() const { return m_instance.data(); }
    sdk::QuaylineWidgetProvider* provider() const;

    // Deletes the provider; nothing of the bundle is used afterwards.
    void unload();
    // Lets go of the provider without deleting it: another bundle object holds the same one.
    void release();

private:
    WidgetBundle m_bundle;
    std::unique_ptr<QPluginLoader> m_loader;
    QPointer<QObject> m_instance;
};

} // namespace quayline
