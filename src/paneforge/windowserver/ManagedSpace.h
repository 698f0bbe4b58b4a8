#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {

// One managed space of a display: an ordinary Desktop (type 0) or a full-screen application's (4).
struct ManagedSpace {
    uint64_t id = 0;
    QString displayIdentifier;
    std::optional<QString> uuid;
    int64_t type = 0;
    bool isCurrent = false;

    bool isUserSpace() const { return type == 0; }
    bool isFullScreenSpace() const { return type == 4; }

    bool operator==(const ManagedSpace&) const = default;
};

inline size_t qHash(const ManagedSpace& space, size_t seed = 0) {
    return qHashMulti(seed, space.id, space.displayIdentifier, space.uuid.value_or(QString()), space.uuid.has_value(),
                      space.type, space.isCurrent);
}

} // namespace paneforge
