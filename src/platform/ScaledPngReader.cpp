#include "platform/ScaledPngReader.h"

#include "platform/RegularFile.h"

#include <QIODevice>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Wider or taller pictures are refused before a row is read.
constexpr png_uint_32 largestSide = 1u << 16;
// So are pictures of more pixels than any picture is decoded at (largestPicturePixels).
constexpr std::uint64_t largestPixelCount = std::uint64_t(largestPicturePixels);

// Everything the decoding touches lives here, outside the frame that libpng's errors jump back to.
struct Decoding {
    QIODevice* device = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    QSize size;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool declined = false; // interlaced, or smaller than asked: read another way
    std::vector<png_byte> row;
    std::vector<std::uint64_t> sums;    // per target pixel of the row being gathered: premultiplied r, g, b and a
    std::vector<std::uint32_t> columns; // how many source columns fall on each target column
    std::vector<int> targetColumn;      // the target column of each source column
    QImage result;
};

void readData(png_structp png, png_bytep data, png_size_t length) {
    auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
    if (decoding->device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "truncated");
}

void quiet(png_structp, png_const_charp) {}

void failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void writeRow(Decoding& d, int targetRow, std::uint32_t rows) {
    auto* out = reinterpret_cast<std::uint32_t*>(d.result.scanLine(targetRow));
    for (int x = 0; x < d.size.width(); ++x) {
        const std::uint64_t count = std::max<std::uint64_t>(1, std::uint64_t(d.columns[x]) * rows);
        const std::uint64_t* sum = &d.sums[std::size_t(x) * 4];
        const auto channel = [&](int c) { return std::uint32_t((sum[c] + count / 2) / count); };
        out[x] = (channel(3) << 24) | (channel(0) << 16) | (channel(1) << 8) | channel(2);
    }
    std::fill(d.sums.begin(), d.sums.end(), 0);
}

// Returns false once libpng gave up (through the jump) or the picture is not one this reader takes.
bool decode(Decoding& d) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &d, &readData);
    png_set_user_limits(d.png, largestSide, largestSide);
    png_read_info(d.png, d.info);
    int depth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(d.png, d.info, &d.width, &d.height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (std::uint64_t(d.width) * d.height > largestPixelCount) return false;
    if (interlace != PNG_INTERLACE_NONE || png_uint_32(d.size.width()) > d.width ||
        png_uint_32(d.size.height()) > d.height) {
        d.declined = true;
        return false;
    }
    // Every kind of PNG becomes 8-bit RGBA rows.
    png_set_scale_16(d.png);
    png_set_expand(d.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != png_size_t(d.width) * 4) return false;

    const int targetWidth = d.size.width();
    const int targetHeight = d.size.height();
    d.result = QImage(d.size, QImage::Format_ARGB32_Premultiplied);
    if (d.result.isNull()) return false;
    d.row.resize(std::size_t(d.width) * 4);
    d.sums.assign(std::size_t(targetWidth) * 4, 0);
    d.columns.assign(std::size_t(targetWidth), 0);
    d.targetColumn.resize(d.width);
    for (png_uint_32 x = 0; x < d.width; ++x) {
        d.targetColumn[x] = int(std::uint64_t(x) * std::uint64_t(targetWidth) / d.width);
        ++d.columns[std::size_t(d.targetColumn[x])];
    }
    int gathering = 0;
    std::uint32_t gathered = 0;
    for (png_uint_32 y = 0; y < d.height; ++y) {
        const int target = int(std::uint64_t(y) * std::uint64_t(targetHeight) / d.height);
        if (target != gathering) {
            writeRow(d, gathering, gathered);
            gathering = target;
            gathered = 0;
        }
        png_read_row(d.png, d.row.data(), nullptr);
        const png_byte* pixel = d.row.data();
        for (png_uint_32 x = 0; x < d.width; ++x, pixel += 4) {
            std::uint64_t* sum = &d.sums[std::size_t(d.targetColumn[x]) * 4];
            const std::uint32_t alpha = pixel[3];
            sum[0] += (pixel[0] * alpha + 127) / 255;
            sum[1] += (pixel[1] * alpha + 127) / 255;
            sum[2] += (pixel[2] * alpha + 127) / 255;
            sum[3] += alpha;
        }
        ++gathered;
    }
    writeRow(d, gathering, gathered);
    return true;
}

} // namespace

std::optional<QImage> readScaledPng(QIODevice& device, QSize size) {
    png_byte signature[8] = {};
    if (device.peek(reinterpret_cast<char*>(signature), 8) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return std::nullopt;
    if (size.isEmpty() || size.width() > int(largestSide) || size.height() > int(largestSide)) return QImage();
    Decoding d;
    d.device = &device;
    d.size = size;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &failed, &quiet);
    if (!d.png) return QImage();
    d.info = png_create_info_struct(d.png);
    const bool decoded = d.info && decode(d);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    if (d.declined) return std::nullopt;
    return decoded ? d.result : QImage();
}

} // namespace platform
