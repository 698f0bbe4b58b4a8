#pragma once

#include <QString>

#include <exception>

namespace paneforge {

// The package's Accessibility failure. Only `operationFailed` is raised: the other application did
// not answer in time. Every other failure of a read is no value.
class AccessibilityError : public std::exception {
public:
    enum class Code { operationFailed, timeout, invalidElement };

    explicit AccessibilityError(Code code)
        : m_code(code) {}
    static AccessibilityError operationFailed() { return AccessibilityError(Code::operationFailed); }

    Code code() const { return m_code; }
    QString message() const {
        switch (m_code) {
        case Code::operationFailed:
            return QStringLiteral("The application did not answer");
        case Code::timeout:
            return QStringLiteral("The Accessibility call timed out");
        case Code::invalidElement:
            return QStringLiteral("The Accessibility element is not valid");
        }
        return {};
    }
    const char* what() const noexcept override {
        switch (m_code) {
        case Code::operationFailed:
            return "operationFailed";
        case Code::timeout:
            return "timeout";
        case Code::invalidElement:
            return "invalidElement";
        }
        return "";
    }
    bool operator==(const AccessibilityError& other) const { return m_code == other.m_code; }

private:
    Code m_code;
};

} // namespace paneforge
