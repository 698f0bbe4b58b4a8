#pragma once

#include "panels/shelf/FileTrayPinnedFolderSection.h"
#include "panels/shelf/FooterFileIconCore.h"

namespace quayline {

// One listed file of a pinned folder's section: the shelf's file icon, never selected (listed files take no part
// in the tray's selection), opening or revealing the file on a click as `fileTrayTapAction` says, dragged out like
// a file from anywhere else, with the file's action panel without removal from the tray.
class FileTrayTopFileIcon : public FooterFileIconCore {
    Q_OBJECT

public:
    FileTrayTopFileIcon(platform::Platform& platform, const FileItem& file,
                        const FileTrayPinnedFolderSection::Inputs& section, QWidget* parent = nullptr);

    // "top-file-" and the file's cleaned path.
    static QString iconIdFor(const FileItem& file);
    static FooterFileIconCore::Inputs iconInputs(platform::Platform& platform, const FileItem& file,
                                                 const FileTrayPinnedFolderSection::Inputs& section);
    // What a click does: reveal or open, read at each click.
    static void tap(platform::Platform& platform, const QUrl& url);

    // The strip's slot holding the file's icon, and an empty slot, of the section's slot extent.
    static QWidget* makeSlot(platform::Platform& platform, const FileItem& file,
                             const FileTrayPinnedFolderSection::Inputs& section);
    static QWidget* makeEmptySlot(const FileTrayPinnedFolderSection::Inputs& section);
};

} // namespace quayline
