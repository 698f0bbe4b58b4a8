#pragma once

namespace quayline {

// Whether the last scan of a pinned folder could list it. Shared with the folder's actions panel.
enum class FolderAccessState {
    accessible,       // the last scan listed the folder
    permissionDenied, // the folder exists but reading it was refused
    missing,          // the folder does not exist, or listing it failed for another reason
};

} // namespace quayline
