/*
 * Keeps the shown page per stack id in memory and lays it over the stack that currentStack()
 * finds. commit() goes the other way: it compares the edit with the current stack, saves it if
 * more than the page changed, and then records the page. The setters signal only a real change,
 * which keeps a two-way binding from echoing.
 */
#include "widgets/framework/WidgetPagingStore.h"

#include "model/DockProfileManager.h"

namespace quayline {

WidgetPagingStore::WidgetPagingStore(DockProfileManager* profiles, QObject* parent)
    : QObject(parent)
    , m_profiles(profiles) {}

DockProfileManager* WidgetPagingStore::profiles() const {
    // Looked up at each call, not once in the constructor. Callers check the result for null.
    return m_profiles ? m_profiles : DockProfileManager::shared();
}

void WidgetPagingStore::setActiveIndices(const QHash<QString, int>& indices) {
    if (indices == m_activeIndices) return;
    m_activeIndices = indices;
    Q_EMIT activeIndicesChanged();
}

std::optional<int> WidgetPagingStore::activeIndex(const QString& stackId) const {
    const auto found = m_activeIndices.constFind(stackId);
    if (found == m_activeIndices.constEnd()) return std::nullopt;
    return *found;
}

void WidgetPagingStore::setActiveIndex(int index, const QString& stackId) {
    // A stack without an entry gives nullopt, which differs from every index, so a first write of
    // page 0 is still recorded and signalled.
    if (activeIndex(stackId) == index) return;
    m_activeIndices.insert(stackId, index);
    Q_EMIT activeIndicesChanged();
}

// Leaves out the page held in this store: activeIndex in the result is the one its source carries.
WidgetStackConfig WidgetPagingStore::currentStack(const QString& stackId, const WidgetStackConfig& fallback) const {
    if (const DockProfileManager* manager = profiles())
        if (std::optional<WidgetStackConfig> stack = manager->widgetStack(stackId)) return *stack;
    if (std::optional<WidgetStackConfig> stack = WidgetStackConfig::defaultStack(stackId)) return *stack;
    return fallback;
}

WidgetStackConfig WidgetPagingStore::resolvedStack(const QString& stackId, const WidgetStackConfig& fallback) const {
    WidgetStackConfig stack = currentStack(stackId, fallback);
    if (const std::optional<int> index = activeIndex(stackId)) stack.activeIndex = *index;
    return stack;
}

void WidgetPagingStore::commit(const WidgetStackConfig& edited, const QString& stackId,
                               const WidgetStackConfig& fallback) {
    const WidgetStackConfig current = currentStack(stackId, fallback);
    // The page is not compared, so going from page 0 to page 2 skips the save. A change in a field
    // that is missing from this comparison does not cause a save by itself.
    const bool onlyPaged = current.slotSize == edited.slotSize && current.widgetInstances == edited.widgetInstances &&
                           current.primaryIndex == edited.primaryIndex && current.name == edited.name;
    if (!onlyPaged)
        if (DockProfileManager* manager = profiles()) manager->saveWidgetStack(edited);
    // Runs after the save, so a listener that resolves the stack on the signal reads the library
    // once it has been written.
    setActiveIndex(edited.activeIndex, stackId);
}

} // namespace quayline
