#include "settings/ui/WidgetStackInstanceOptions.h"

#include "widgets/calendar/CalendarWidgetOptions.h"
#include "widgets/framework/BuiltInWidgetOptionsView.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetStyleOptions.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceWidgetOptionsView.h"

#include <QVBoxLayout>

namespace quayline {

WidgetStackInstanceOptions::WidgetStackInstanceOptions(WidgetBinding<WidgetInstance> instance,
                                                       const BuiltInWidgetRegistry& registry,
                                                       WidgetMarketplace* marketplace,
                                                       BuiltInWidgetOptionEditorServices services, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString typeId = instance.get().typeId;
    if (const sdk::QuaylineWidgetProvider* provider = marketplace ? marketplace->provider(typeId) : nullptr) {
        m_marketplaceOptions = new MarketplaceWidgetOptionsView(*provider);
        column->addWidget(m_marketplaceOptions);
        return;
    }
    if (const BuiltInWidgetModule* module = registry.module(typeId)) {
        m_moduleOptions = new BuiltInWidgetOptionsView(*module, std::move(instance), true, std::move(services));
        column->addWidget(m_moduleOptions);
        return;
    }
    m_styleOptions = new BuiltInWidgetStyleOptions(typeId, std::move(instance), registry, std::move(services));
    column->addWidget(m_styleOptions);
    if (choosesCalendarApp(typeId)) {
        m_calendarApp = new CalendarWidgetOptions;
        column->addWidget(m_calendarApp);
    }
}

bool WidgetStackInstanceOptions::choosesCalendarApp(const QString& typeId) {
    return typeId == QLatin1String("calendar") || typeId == QLatin1String("dailyAgenda");
}

void WidgetStackInstanceOptions::refresh() {
    if (m_moduleOptions) m_moduleOptions->refresh();
    if (m_styleOptions) m_styleOptions->refresh();
}

} // namespace quayline
