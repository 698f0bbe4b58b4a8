#pragma once

#include "model/WidgetStackConfig.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace quayline {

class DockProfileManager;

// The page each widget stack shows in one place (a dock window, a shelf page), kept in memory: paging a stack
// changes one entry here and never writes the stack library; an edit of more than the page is saved to the
// library. Main thread.
class WidgetPagingStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QHash<QString, int> activeIndices READ activeIndices WRITE setActiveIndices NOTIFY activeIndicesChanged)

public:
    // The profile manager the stacks are read from and saved to; the shared one when null.
    explicit WidgetPagingStore(DockProfileManager* profiles = nullptr, QObject* parent = nullptr);

    const QHash<QString, int>& activeIndices() const { return m_activeIndices; }
    void setActiveIndices(const QHash<QString, int>& indices);
    std::optional<int> activeIndex(const QString& stackId) const;
    void setActiveIndex(int index, const QString& stackId);

    // The stack to show: the library's (or the built-in default of that id), else the fallback, with the page
    // this store holds for it. Writes nothing.
    WidgetStackConfig resolvedStack(const QString& stackId, const WidgetStackConfig& fallback) const;
    // Records an edit: only its page when nothing but the page changed, else saves the stack first.
    void commit(const WidgetStackConfig& edited, const QString& stackId, const WidgetStackConfig& fallback);

    // The two halves of a stack binding over `stack` (its id and the stack as a fallback).
    WidgetStackConfig boundStack(const WidgetStackConfig& stack) const { return resolvedStack(stack.id, stack); }
    void storeBoundStack(const WidgetStackConfig& edited, const WidgetStackConfig& stack) {
        commit(edited, stack.id, stack);
    }

Q_SIGNALS:
    void activeIndicesChanged();

private:
    DockProfileManager* profiles() const;
    WidgetStackConfig currentStack(const QString& stackId, const WidgetStackConfig& fallback) const;

    DockProfileManager* m_profiles;
    QHash<QString, int> m_activeIndices;
};

} // namespace quayline
