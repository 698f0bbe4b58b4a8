#include "paneforge/windowserver/WindowSpaceError.h"

namespace paneforge {

WindowSpaceError::WindowSpaceError(Kind kind, const QString& description, QString name, uint64_t space)
    : std::runtime_error(description.toStdString())
    , m_kind(kind)
    , m_name(std::move(name))
    , m_space(space) {}

WindowSpaceError WindowSpaceError::operationUnavailable(const QString& name) {
    return WindowSpaceError(Kind::operationUnavailable,
                            QStringLiteral("The SkyLight operation ") + name + QStringLiteral(" is unavailable"), name,
                            0);
}

WindowSpaceError WindowSpaceError::invalidSpace(uint64_t space) {
    return WindowSpaceError(Kind::invalidSpace,
                            QStringLiteral("Managed Desktop space ") + QString::number(space) +
                                QStringLiteral(" does not exist"),
                            {}, space);
}

WindowSpaceError WindowSpaceError::currentSpaceUnavailable() {
    return WindowSpaceError(Kind::currentSpaceUnavailable,
                            QStringLiteral("The current managed Desktop space could not be resolved"), {}, 0);
}

} // namespace paneforge
