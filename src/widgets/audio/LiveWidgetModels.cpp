#include "widgets/audio/LiveWidgetModels.h"

namespace quayline {

std::map<QString, std::unique_ptr<QObject>>& LiveWidgetModels::table() {
    static std::map<QString, std::unique_ptr<QObject>> models;
    return models;
}

QObject* LiveWidgetModels::find(const QString& id) {
    const auto found = table().find(id);
    return found == table().end() ? nullptr : found->second.get();
}

void LiveWidgetModels::store(const QString& id, std::unique_ptr<QObject> model) {
    // The old model goes after the new one is in place, so that its destruction never finds the table
    // half changed.
    std::unique_ptr<QObject> old = std::exchange(table()[id], std::move(model));
}

void LiveWidgetModels::remove(const QString& id) {
    const auto found = table().find(id);
    if (found == table().end()) return;
    std::unique_ptr<QObject> model = std::move(found->second);
    table().erase(found);
}

} // namespace quayline
