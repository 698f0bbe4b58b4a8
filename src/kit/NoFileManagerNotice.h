#pragma once

#include <functional>

namespace quayline {

// What the user is told when something is to be shown in the file manager and nothing here can show it: that no
// file manager is set, and how to choose one. The application installs its alert; folders below it that open
// folders or the Trash themselves say it through here. Main thread.
namespace NoFileManagerNotice {

void install(std::function<void()> tell);
// Says it, when an alert is installed.
void tell();

} // namespace NoFileManagerNotice

} // namespace quayline
