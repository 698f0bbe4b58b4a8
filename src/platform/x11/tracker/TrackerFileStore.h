#pragma once

#include "platform/x11/tracker/FileIndexModuleInterface.h"

#include <mutex>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _TrackerSparqlConnection TrackerSparqlConnection;
typedef struct _TrackerSparqlStatement TrackerSparqlStatement;

namespace platform::x11 {

// The file miner's store on the session bus ("org.freedesktop.Tracker3.Miner.Files"), asked through one prepared
// statement whose only input is the bound text. Connected on the first search; a search that fails drops the
// connection, so the next one asks the bus again (the miner may have started since).
class TrackerFileStore final : public ModuleFileIndex {
public:
    TrackerFileStore() = default;
    ~TrackerFileStore() override;

    std::optional<QStringList> filesNamed(const QString& text, int rowLimit) override;

private:
    bool connect(int rowLimit);
    void disconnect();

    // One search at a time: a statement holds its bindings. A search that waits long for another (a miner that
    // stopped answering) gives up, and its caller walks the folders.
    std::timed_mutex m_mutex;
    GDBusConnection* m_bus = nullptr;
    TrackerSparqlConnection* m_connection = nullptr;
    TrackerSparqlStatement* m_statement = nullptr;
};

} // namespace platform::x11
