/*
 * Carries a script command's failure from wherever it is thrown up to runScriptCommand, which
 * turns the kind into the answer's error and the message into its text. The named factories are
 * the short way to build one, as in `throw AutomationCommandError::notFound(...)`.
 */
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quayline {

// The failure of a script command: the kind decides the error number the caller gets, the message is its text.
class AutomationCommandError : public std::exception {
public:
    // runScriptCommand switches over these, so a new kind needs a case there or it is answered as
    // "Unknown failure".
    enum class Kind { invalidParameter, notFound, ambiguous, commandFailed };

    AutomationCommandError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
        , m_what(m_message.toStdString()) {}

    static AutomationCommandError invalidParameter(QString message) {
        return {Kind::invalidParameter, std::move(message)};
    }
    static AutomationCommandError notFound(QString message) { return {Kind::notFound, std::move(message)}; }
    static AutomationCommandError ambiguous(QString message) { return {Kind::ambiguous, std::move(message)}; }
    static AutomationCommandError commandFailed(QString message) { return {Kind::commandFailed, std::move(message)}; }
    static AutomationCommandError notInitialized() {
        return commandFailed(QStringLiteral("Quayline Pro is not initialized yet."));
    }
    static AutomationCommandError notEncodable() {
        return commandFailed(QStringLiteral("Failed to encode automation response."));
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_message;
    // Initialized from m_message, so it must stay declared after it; it also owns the bytes that
    // what() points to.
    std::string m_what;
};

} // namespace quayline
