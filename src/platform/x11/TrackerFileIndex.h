#pragma once

#include "platform/FileIndex.h"

#include <memory>
#include <mutex>

namespace platform::x11 {

class ModuleFileIndex;

// The file miner's index, through the file index module (platform/x11/tracker), which the first search opens: until
// then the index's client library is not mapped. Without the module, a session bus or the miner, searches answer
// nothing and the caller walks the folders.
class TrackerFileIndex final : public FileIndex {
public:
    TrackerFileIndex();
    ~TrackerFileIndex() override;

    std::optional<QStringList> filesNamed(const QString& text) const override;
    // Whether a search has opened the module, for the start-up memory check.
    static bool moduleOpened();

private:
    mutable std::once_flag m_made;
    mutable std::unique_ptr<ModuleFileIndex> m_store;
};

} // namespace platform::x11
