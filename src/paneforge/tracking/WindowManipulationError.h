#pragma once

#include "paneforge/AccessibilityError.h"

#include <QString>

#include <optional>
#include <variant>

namespace paneforge {

// The failure of a window operation that is not the other application's silence.
class WindowManipulationError {
public:
    enum class Code { applicationNotFound, closeButtonNotFound, invalidValue, screenNotFound, withdrawn };

    explicit WindowManipulationError(Code code)
        : m_code(code) {}
    Code code() const { return m_code; }
    QString message() const {
        switch (m_code) {
        case Code::applicationNotFound:
            return QStringLiteral("The owning application could not be found");
        case Code::closeButtonNotFound:
            return QStringLiteral("The window's close button could not be found");
        case Code::invalidValue:
            return QStringLiteral("Could not create AXValue for the given value");
        case Code::screenNotFound:
            return QStringLiteral("Could not resolve a target screen for the window");
        case Code::withdrawn:
            return QStringLiteral("The application was hidden or minimized again before the window came back");
        }
        return {};
    }
    bool operator==(const WindowManipulationError&) const = default;

private:
    Code m_code;
};

// What a window operation hands back when it fails.
using WindowOperationError = std::variant<WindowManipulationError, AccessibilityError>;

// The failure of an operation stopped because its application was hidden or minimized meanwhile.
inline WindowOperationError withdrawal() {
    return WindowManipulationError(WindowManipulationError::Code::withdrawn);
}

inline bool isWithdrawal(const std::optional<WindowOperationError>& error) {
    const auto* own = error ? std::get_if<WindowManipulationError>(&*error) : nullptr;
    return own && own->code() == WindowManipulationError::Code::withdrawn;
}

inline QString describe(const WindowOperationError& error) {
    return std::visit([](const auto& e) { return e.message(); }, error);
}

} // namespace paneforge
