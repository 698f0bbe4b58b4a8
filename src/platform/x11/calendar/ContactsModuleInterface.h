#pragma once

#include "platform/Contacts.h"

#include <functional>

// What the calendar server module offers for the address books (libebook), beside its calendar store: the same
// plain classes and C entry points, so libebook is mapped only once contacts are asked for.
namespace platform::x11 {

// The desktop's address books as `Contacts` reads them (see EdsContacts). Callbacks run on the thread of the GLib
// main loop (the program's main thread); the lookups block and are for worker threads.
class ModuleContactStore {
public:
    virtual ~ModuleContactStore() = default;

    // Asks the server for its sources once; `answered` gets an empty text once they are known, else why not.
    virtual void open(std::function<void(const QString& failure)> answered) = 0;
    virtual QList<Contacts::Contact> matching(const QString& text, int limit) const = 0;
    virtual QList<Contacts::Contact> withIds(const QStringList& ids) const = 0;
};

} // namespace platform::x11

// The module's entry point, looked up by this name; `changed` runs for every change of the books or their cards.
// The caller owns what it returns.
extern "C" {
using QuaylineMakeContactStore = platform::x11::ModuleContactStore* (*)(std::function<void()> changed);
}
inline constexpr const char* quaylineMakeContactStoreName = "quaylineMakeContactStore";
