#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// The preview pictures of catalogue entries on disk: their names, the folder they are kept in, the one
// form a preview may have (a single 1080 by 608 PNG below 1,500,001 bytes), and decoding to a width.
// Safe from any thread; the folder is shared without a lock.
class MarketplacePreviewFile {
public:
    MarketplacePreviewFile() = delete;

    static constexpr qint64 maxFileSize = 1'500'000;
    static constexpr int pixelWidth = 1080;
    static constexpr int pixelHeight = 608;
    static constexpr const char* namePrefix = "previews/";

    static bool isAllowedNameCharacter(char32_t character);
    // "previews/clock.png" gives "clock.png"; a preview whose name between "previews/" and ".png" is empty
    // or holds anything but ASCII letters, digits and "-" gives nothing.
    static std::optional<QString> fileName(const MarketplaceWidgetEntry& entry);
    // "clock.png@600": the file name and the whole part of the width.
    static QString cacheKey(const QString& fileName, double maxPixelWidth);
    // $XDG_CACHE_HOME/com.vovudidazov.quayline/MarketplacePreviews, worked out anew at every use; nothing
    // when there is no folder for caches at all.
    static std::optional<QString> directory();

    // Checks the size, the type found in the content, the image count and the pixel size, decoding no pixel.
    static bool isValid(const QString& path);
    // The picture decoded straight to `maxPixelWidth` (kept within 1 to 1080); a null image, and the file
    // deleted, when it is no longer a valid preview or cannot be decoded.
    static QImage downsampled(const QString& path, double maxPixelWidth);
    // Deletes every file of the folder that is no entry's preview; the memory cache is left alone.
    static void prune(const std::vector<MarketplaceWidgetEntry>& entries);
};

} // namespace quayline
