#include "platform/RegularFile.h"

#include "platform/ScaledPngReader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <deque>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<QFile> openRegularFile(const QString& path) {
    if (path.isEmpty()) return nullptr;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // A regular file never blocks a read; the flag goes so that nothing below mistakes it for a stream.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit) {
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file || file->size() > limit) return std::nullopt;
    // A read holds as many bytes as it asks for, so it asks for the size the file has (a limit is often far
    // larger), and one byte more: a file that grew after the look at its size is read on, one byte past the limit
    // to tell.
    const qint64 expected = file->size();
    QByteArray bytes = file->read(expected + 1);
    if (bytes.size() > expected && bytes.size() <= limit) bytes += file->read(limit + 1 - bytes.size());
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
}

namespace {

// Pictures whose decoding holds more than this whole are decoded at most two at a time, so that several large
// icons read at a start do not all sit in memory at once.
constexpr qint64 largeDecodeBytes = 16LL * 1024 * 1024;
constexpr int largeDecodeTurns = 2;

// The turns: a decode that finds both taken waits in line as work to start, not as a thread that waits.
class LargeDecodes {
public:
    // `start` runs at once when a turn is free, else when one frees; whoever runs it calls finish().
    void take(std::function<void()> start) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_running >= largeDecodeTurns) {
                m_waiting.push_back(std::move(start));
                return;
            }
            ++m_running;
        }
        start();
    }
    void finish() {
        std::function<void()> next;
        {
            QMutexLocker lock(&m_mutex);
            if (m_waiting.empty()) {
                --m_running;
                return;
            }
            // The turn passes straight to the next in line.
            next = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        next();
    }
    int running() {
        QMutexLocker lock(&m_mutex);
        return m_running;
    }
    int waiting() {
        QMutexLocker lock(&m_mutex);
        return int(m_waiting.size());
    }

private:
    QMutex m_mutex;
    int m_running = 0;
    std::deque<std::function<void()>> m_waiting;
};

LargeDecodes& largeDecodes() {
    static LargeDecodes turns;
    return turns;
}

// The threads a turn decodes on, one for each turn: never the shared pool, whose threads may all be waiting for
// a turn themselves. Never destroyed, so no thread is joined at exit.
QThreadPool& decodeThreads() {
    static QThreadPool* const threads = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(largeDecodeTurns);
        return pool;
    }();
    return *threads;
}

// A picture looked at and ready to decode, or already read (small pictures, scaled PNGs, failures).
struct PreparedPicture {
    std::optional<QImage> read;
    std::shared_ptr<QFile> file;
    QByteArray suffix;
    QSize scaled;
    bool shrinks = false;
    bool large = false;
    int longestSide = 0;
};

PreparedPicture prepare(const QString& path, int longestSide) {
    PreparedPicture prepared;
    prepared.read = QImage();
    std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) return prepared;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    QSize natural;
    qint64 bytes = 0;
    {
        // The type its name gives is tried first, so most files are not probed by every reader; the content
        // decides.
        QImageReader header(file.get(), suffix);
        natural = header.size();
        if (natural.isValid()) {
            // What the decoder will allocate, at the depth the header says (a 16-bit PNG takes 8 bytes a pixel).
            const int bits = std::max(32, int(QImage::toPixelFormat(header.imageFormat()).bitsPerPixel()));
            bytes = qint64(natural.width()) * natural.height() * (bits / 8);
        }
    }
    if (natural.isValid() && !isDecodablePictureSize(natural)) return prepared;
    const bool shrinks =
        natural.isValid() && longestSide > 0 && std::max(natural.width(), natural.height()) > longestSide;
    const QSize scaled =
        shrinks ? natural.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo({1, 1}) : natural;
    // A PNG to be drawn smaller is gathered row by row at its drawn size, whatever its own size.
    if (shrinks && file->seek(0))
        if (std::optional<QImage> png = readScaledPng(*file, scaled)) {
            prepared.read = std::move(*png);
            return prepared;
        }
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && bytes > limit) return prepared;
    if (!file->seek(0)) return prepared;
    prepared.read.reset();
    prepared.file = std::move(file);
    prepared.suffix = suffix;
    prepared.scaled = scaled;
    prepared.shrinks = shrinks;
    prepared.large = bytes > largeDecodeBytes;
    prepared.longestSide = longestSide;
    return prepared;
}

QImage decode(const PreparedPicture& prepared) {
    QImageReader reader(prepared.file.get(), prepared.suffix);
    if (prepared.shrinks) reader.setScaledSize(prepared.scaled);
    QImage picture = reader.read();
    const int longestSide = prepared.longestSide;
    // A reader that cannot scale (or gave no size up front) hands the picture at its own size.
    if (!picture.isNull() && longestSide > 0 && std::max(picture.width(), picture.height()) > longestSide)
        picture = picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace

QImage readPictureFile(const QString& path, int longestSide) {
    PreparedPicture prepared = prepare(path, longestSide);
    if (prepared.read) return *prepared.read;
    if (!prepared.large) return decode(prepared);
    // A caller that wants the picture now waits for its turn on its own thread.
    QSemaphore granted;
    largeDecodes().take([&granted] { granted.release(); });
    granted.acquire();
    QImage picture = decode(prepared);
    largeDecodes().finish();
    return picture;
}

void readPictureFile(const QString& path, int longestSide, std::function<void(QImage)> done) {
    PreparedPicture prepared = prepare(path, longestSide);
    if (prepared.read) {
        done(std::move(*prepared.read));
        return;
    }
    if (!prepared.large) {
        done(decode(prepared));
        return;
    }
    largeDecodes().take([prepared = std::move(prepared), done = std::move(done)]() mutable {
        decodeThreads().start([prepared = std::move(prepared), done = std::move(done)] {
            QImage picture = decode(prepared);
            // The turn goes before the picture is handed on, so the next decode is not held up by what `done` does.
            largeDecodes().finish();
            done(std::move(picture));
        });
    });
}

int largePictureDecodesRunning() {
    return largeDecodes().running();
}

int largePictureDecodesWaiting() {
    return largeDecodes().waiting();
}

} // namespace platform
