#pragma once

#include <cstddef>

namespace quayline {

// The loader reads the relocation tables of the program and of each library linked with it once, as it binds them
// before main, and not again (a call bound lazily reads its entry again, from the file). Their pages stay resident
// all the same, a few MiB of them: this gives back the whole pages inside the tables that lie in read-only parts
// of the files. Read again, a page comes back from its file as it was. Returns the bytes given back.
std::size_t releaseLoaderTables();

} // namespace quayline
