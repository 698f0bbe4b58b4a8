#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace paneforge {

// The failure of every space operation.
class WindowSpaceError : public std::runtime_error {
public:
    enum class Kind { operationUnavailable, invalidSpace, currentSpaceUnavailable };

    static WindowSpaceError operationUnavailable(const QString& name);
    static WindowSpaceError invalidSpace(uint64_t space);
    static WindowSpaceError currentSpaceUnavailable();

    Kind kind() const { return m_kind; }
    // The missing operation's name (operationUnavailable).
    const QString& name() const { return m_name; }
    // The space asked for (invalidSpace).
    uint64_t space() const { return m_space; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    WindowSpaceError(Kind kind, const QString& description, QString name, uint64_t space);

    Kind m_kind;
    QString m_name;
    uint64_t m_space = 0;
};

} // namespace paneforge
