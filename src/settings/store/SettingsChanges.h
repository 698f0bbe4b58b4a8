#pragma once

#include "settings/store/SettingsObservation.h"

#include <QObject>

#include <memory>
#include <vector>

namespace quayline {

class SettingsStore;

// From SettingsStore::changes: one queued `changed` signal, on this object's thread, for every change
// of any of its keys (and one at the start, when asked). Nothing is dropped; the stream ends when the
// object is destroyed.
class SettingsChanges final : public QObject {
    Q_OBJECT
public:
    ~SettingsChanges() override;

Q_SIGNALS:
    void changed();

private:
    friend class SettingsStore;
    SettingsChanges() = default;
    // Safe from any thread.
    void post();

    std::vector<std::unique_ptr<SettingsObservation>> m_observations;
};

} // namespace quayline
