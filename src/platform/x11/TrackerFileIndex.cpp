/*
 * Answers file name searches from an index behind a module that the first search loads. The module
 * handle is shared by the whole process, while each TrackerFileIndex makes its own store from it.
 */
#include "platform/x11/TrackerFileIndex.h"

#include "platform/x11/ProgramModule.h"
#include "platform/x11/tracker/FileIndexModuleInterface.h"

#include <atomic>

namespace platform::x11 {
namespace {

std::atomic_bool fileIndexModuleOpened = false;

QuaylineMakeFileIndex fileIndexMaker() {
    static const std::optional<ProgramModule> module = [] {
        // Set before the attempt, so it reads true even when the module could not be opened.
        fileIndexModuleOpened = true;
        return ProgramModule::open(QStringLiteral("quayline-file-index.so"), {quaylineMakeFileIndexName},
                                   "File search: the file index module cannot be opened, searches walk the home "
                                   "folder.");
    }();
    return module ? reinterpret_cast<QuaylineMakeFileIndex>(module->entryPoint(quaylineMakeFileIndexName)) : nullptr;
}

} // namespace

TrackerFileIndex::TrackerFileIndex() = default;
TrackerFileIndex::~TrackerFileIndex() = default;

bool TrackerFileIndex::moduleOpened() {
    return fileIndexModuleOpened;
}

std::optional<QStringList> TrackerFileIndex::filesNamed(const QString& text) const {
    // Searches may overlap on several threads: one makes the store and the others wait. A null
    // result is final, and later searches return no value at once.
    std::call_once(m_made, [this] {
        if (const QuaylineMakeFileIndex make = fileIndexMaker()) m_store.reset(make());
    });
    if (!m_store) return std::nullopt;
    return m_store->filesNamed(text, rowLimit);
}

} // namespace platform::x11
