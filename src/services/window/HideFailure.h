#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quayline {

// Why the frontmost app's window could not be hidden; message() is the text the user reads.
class HideFailure : public std::exception {
public:
    enum class Kind { stashFailed, noFrontmostApp, noVisibleWindow, notOnDesktop, stashUnavailable };

    explicit HideFailure(Kind kind, QString underlyingError = {});

    static HideFailure stashFailed(const QString& underlyingError) {
        return HideFailure(Kind::stashFailed, underlyingError);
    }

    Kind kind() const { return m_kind; }
    // The error the stash reported (stashFailed only).
    const QString& underlyingError() const { return m_underlyingError; }
    QString message() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const HideFailure& other) const {
        return m_kind == other.m_kind && m_underlyingError == other.m_underlyingError;
    }

private:
    Kind m_kind;
    QString m_underlyingError;
    std::string m_what;
};

} // namespace quayline
