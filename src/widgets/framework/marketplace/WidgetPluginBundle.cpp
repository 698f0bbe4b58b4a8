/*
 * Holds a plug-in's loader and provider, and parts from them by deleting the provider (unload) or
 * leaving it alive (release). The destructor unloads, so where another object shares the provider,
 * release() must come first. Either call leaves nothing for a second one to do.
 */
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QPluginLoader>

namespace quayline {

WidgetPluginBundle::WidgetPluginBundle(WidgetBundle bundle, std::unique_ptr<QPluginLoader> loader, QObject* instance,
                                       Description description)
    : m_bundle(std::move(bundle))
    , m_loader(std::move(loader))
    , m_instance(instance)
    , m_description(std::move(description)) {}

WidgetPluginBundle::~WidgetPluginBundle() {
    unload();
}

sdk::QuaylineWidgetProvider* WidgetPluginBundle::provider() const {
    return qobject_cast<sdk::QuaylineWidgetProvider*>(m_instance.data());
}

void WidgetPluginBundle::unload() {
    // The provider's destructor may be plug-in code, so it runs before the loader lets go.
    delete m_instance.data();
    m_instance.clear();
    // Loaded with PreventUnloadHint: this drops the loader's hold and keeps the code mapped.
    if (m_loader && m_loader->isLoaded()) m_loader->unload();
    m_loader.reset();
}

void WidgetPluginBundle::release() {
    m_instance.clear();
    // Destroying a QPluginLoader does not unload its library.
    m_loader.reset();
}

} // namespace quayline
