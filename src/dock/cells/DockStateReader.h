#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// What the cells' state readers share: a reader follows a piece of the window package's state by its change
// signals and writes the value it condenses from it into the cell once when it starts and then only when the
// value changes. Main thread.
template <class Value, class Inputs> class DockStateReader {
public:
    using Binding = std::function<void(const Value&)>;

    virtual ~DockStateReader() = default;

    const std::optional<Value>& value() const { return m_value; }
    const Inputs& inputs() const { return m_inputs; }
    // Follows other state when the inputs or the facade changed, and writes the value when it differs.
    void setInputs(paneforge::Paneforge* facade, Inputs inputs) {
        if (facade == m_facade && inputs == m_inputs) return;
        m_facade = facade;
        m_inputs = std::move(inputs);
        restart();
    }

protected:
    DockStateReader(paneforge::Paneforge* facade, Inputs inputs, Binding binding)
        : m_facade(facade)
        , m_inputs(std::move(inputs))
        , m_binding(std::move(binding)) {}

    // Connects to what the value is made of, every connection received by `context`.
    virtual void follow(paneforge::Paneforge& facade, QObject* context) = 0;
    virtual Value compute() const = 0;

    // The derived reader's constructor calls it once it is whole.
    void restart() {
        m_context = std::make_unique<QObject>(); // drops the old connections
        if (m_facade) follow(*m_facade, m_context.get());
        refresh();
    }
    void refresh() {
        const Value value = compute();
        if (m_value && *m_value == value) return;
        m_value = value;
        if (m_binding) m_binding(value);
    }

    paneforge::Paneforge* m_facade;
    Inputs m_inputs;

private:
    Binding m_binding;
    std::optional<Value> m_value;
    std::unique_ptr<QObject> m_context;
};

} // namespace quayline
