// Exported dock-profile files, imported from wherever the user found them.
#include "model/DockProfileManager.h"
#include "model/DockProfileTransferError.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>
#include <memory>

using namespace quayline;

namespace {

// Holds what the imports need for the life of the process. Members are destroyed in reverse order,
// so the manager goes first and the application last.
struct Session {
    Session() {
        // QCoreApplication keeps references to argc and argv, so they are static and outlive the
        // constructor.
        static int argc = 1;
        static char name[] = "ProfileExport-fuzz";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
        desktop = std::make_unique<platform::sim::SimDesktop>();
        // The domain is a plain member, built before this body runs, so its address can be handed
        // over here. The manager is made once the store is in place.
        SettingsStore::install(&domain);
        manager = std::make_unique<DockProfileManager>(desktop->platform());
    }
    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<platform::sim::SimDesktop> desktop;
    platform::PropertyListPreferencesDomain domain{QStringLiteral("com.vovudidazov.quayline.fuzz")};
    std::unique_ptr<DockProfileManager> manager;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    DockProfileManager& manager = *session.manager;
    // Each file is imported into a manager that holds only the default profile.
    manager.setProfiles({manager.defaultProfile()});
    // A refusal by this error type is an expected result; an exception of another type escapes and
    // ends the run.
    try {
        manager.importProfiles(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const DockProfileTransferError&) {
    }
    return 0;
}
