#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

namespace platform::x11 {

// A module of the program (`quayline-<name>.so`) that holds what links a large library the default dock does not
// need, opened on first use and kept open. It is looked for beside the executable, in the library folder it is
// installed to, and in a test build's own tree.
class ProgramModule {
public:
    // The first module file of that name that opens and offers every entry point; none otherwise, with the places
    // tried logged once under `withoutIt` (what does not work without the module).
    static std::optional<ProgramModule> open(const QString& fileName, std::initializer_list<const char*> entryPoints,
                                             const char* withoutIt);

    // One of the entry points named on opening.
    void* entryPoint(const char* name) const;

private:
    explicit ProgramModule(void* library)
        : m_library(library) {}

    void* m_library;
};

} // namespace platform::x11
