#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the file index module (the file miner's store, through libtracker-sparql) offers the program that opens it.
// A plain class and a C entry point: the module links none of the program's libraries, so the index's client
// library and what it brings are mapped only once a file search runs.
namespace platform::x11 {

// See platform::FileIndex. Blocks; one search at a time, any thread.
class ModuleFileIndex {
public:
    virtual ~ModuleFileIndex() = default;
    virtual std::optional<QStringList> filesNamed(const QString& text, int rowLimit) = 0;
};

} // namespace platform::x11

// The module's entry point, looked up by this name. The caller owns what it returns.
extern "C" {
using QuaylineMakeFileIndex = platform::x11::ModuleFileIndex* (*)();
}
inline constexpr const char* quaylineMakeFileIndexName = "quaylineMakeFileIndex";
