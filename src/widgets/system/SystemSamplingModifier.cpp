/*
 * Ties a widget face to the shared samplers: the first visibility report takes the lease on its
 * keys, `leased` tells the face to connect to them, and destruction gives the lease back.
 */
#include "widgets/system/SystemSamplingModifier.h"

#include "platform/Platform.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSampling.h"

namespace quayline {

SystemSamplingModifier::SystemSamplingModifier(BuiltInWidgetFace& face, std::vector<SystemSamplerKey> keys,
                                               double interval, WidgetTickModifier::Action action)
    : QObject(&face)
    , m_keys(std::move(keys)) {
    const platform::Platform* platform = SystemSamplerRegistry::platform();
    if (!platform) return;
    // Before the tick, so its first run finds the samplers leased.
    connect(&face.visibility(), &WidgetVisibilityView::visibilityChanged, this, &SystemSamplingModifier::lease);
    // A report made before this object existed sends it no signal, so the lease is taken here
    // instead.
    if (face.visibility().lastReported()) lease();
    new WidgetTickModifier(samplingInterval(interval), std::move(action), face.visibility(), platform->clock(), platform->scheduler(),
                           this);
}

SystemSamplingModifier::~SystemSamplingModifier() {
    if (m_leasing && SystemSamplerRegistry::platform()) SystemSamplerRegistry::release(m_keys);
}

void SystemSamplingModifier::whenLeased(std::function<void()> watch) {
    connect(this, &SystemSamplingModifier::leased, this, watch);
    // lease() emits once at most, so a watch added after it has to run here.
    if (m_leasing) watch();
}

void SystemSamplingModifier::lease() {
    if (m_leasing) return;
    // Later visibility changes stop at this flag, which keeps one acquire to one release.
    m_leasing = true;
    SystemSamplerRegistry::acquire(m_keys);
    Q_EMIT leased();
}

} // namespace quayline
