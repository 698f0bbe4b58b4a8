#include "platform/x11/tracker/FileIndexModuleInterface.h"
#include "platform/x11/tracker/TrackerFileStore.h"

#include <type_traits>

#define QUAYLINE_FILE_INDEX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

QUAYLINE_FILE_INDEX_MODULE_EXPORT platform::x11::ModuleFileIndex* quaylineMakeFileIndex() {
    return new platform::x11::TrackerFileStore();
}

// The type the program declares for this entry point must stay the one defined here.
static_assert(std::is_same_v<decltype(&quaylineMakeFileIndex), QuaylineMakeFileIndex>);
