#pragma once

#include "widgets/framework/marketplace/WidgetBundle.h"

#include <QPointer>
#include <qnamespace.h>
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
    // What the provider said of itself while it was loaded, under the crash guard; read from here afterwards, so
    // that registering it runs none of its code.
    struct Description {
        QString id;
        QString name;
        QString iconSymbol;
        Qt::Orientations supportedOrientations = Qt::Horizontal | Qt::Vertical;
    };

    WidgetPluginBundle(WidgetBundle bundle, std::unique_ptr<QPluginLoader> loader, QObject* instance,
                       Description description);
    ~WidgetPluginBundle();
    WidgetPluginBundle(const WidgetPluginBundle&) = delete;
    WidgetPluginBundle& operator=(const WidgetPluginBundle&) = delete;

    const WidgetBundle& bundle() const { return m_bundle; }
    const QString& id() const { return m_description.id; }
    const Description& description() const { return m_description; }
    QObject* instance() const { return m_instance.data(); }
    sdk::QuaylineWidgetProvider* provider() const;

    // Whether a face of the widget has been painted once: its code has then been loaded, named and drawn.
    bool isProven() const { return m_proven; }
    void markProven() { m_proven = true; }

    // Deletes the provider; nothing of the bundle is used afterwards.
    void unload();
    // Lets go of the provider without deleting it: another bundle object holds the same one.
    void release();

private:
    WidgetBundle m_bundle;
    std::unique_ptr<QPluginLoader> m_loader;
    QPointer<QObject> m_instance;
    Description m_description;
    bool m_proven = false;
};

} // namespace quayline
