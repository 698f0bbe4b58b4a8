#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QString>

namespace quayline::test {

// Preview pictures made by the tests themselves, written to `path`.
enum class PreviewPicture {
    good,        // 1080 by 608, one colour: a few kilobytes
    noisy,       // 1080 by 608 of random pixels, stored without compression: far past 1,500,000 bytes
    wrongSize,   // 1920 by 1080
    jpeg,        // a JPEG, whatever the file is named
    twoFrames,   // a good picture announcing two frames of animation
    notAPicture, // text
};

inline QImage previewImage(QSize size, bool noisy) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    if (noisy) {
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random.generate() | 0xff000000u;
        }
    }
    return image;
}

// An animation control chunk ("acTL", two frames) put after the header chunk; the checksum is left zero,
// which a reader that skips the chunk never sees.
inline QByteArray withTwoFrames(QByteArray png) {
    const int afterHeader = 8 + 4 + 4 + 13 + 4;
    const QByteArray chunk = QByteArray::fromHex("00000008") + "acTL" + QByteArray::fromHex("0000000200000000") +
                             QByteArray::fromHex("00000000");
    return png.insert(afterHeader, chunk);
}

inline bool writePreviewPicture(PreviewPicture kind, const QString& path) {
    QFile::remove(path);
    if (kind == PreviewPicture::notAPicture || kind == PreviewPicture::twoFrames) {
        QByteArray bytes = "not a picture";
        if (kind == PreviewPicture::twoFrames) {
            if (!writePreviewPicture(PreviewPicture::good, path)) return false;
            QFile good(path);
            if (!good.open(QIODevice::ReadOnly)) return false;
            bytes = withTwoFrames(good.readAll());
        }
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    const bool isJpeg = kind == PreviewPicture::jpeg;
    QImageWriter writer(path, isJpeg ? "jpeg" : "png");
    if (kind == PreviewPicture::noisy) writer.setQuality(100);
    const QSize size = kind == PreviewPicture::wrongSize ? QSize(1920, 1080) : QSize(1080, 608);
    return writer.write(previewImage(size, kind == PreviewPicture::noisy));
}

} // namespace quayline::test
