/*
 * Holds one clipboard content at a time, replaced either by the program's own writes or by a
 * scripted copy from another program. Own writes pass through wrote(), which counts them and emits
 * nothing; copyFromOtherProgram() is not counted but is announced while watching. Both readers,
 * the signal and readContents(), get the content through seenAs(), which hides it when a
 * concealing type is present.
 */
#include "platform/sim/SimPasteboard.h"

namespace platform::sim {

void SimPasteboard::wrote(PasteboardContents contents) {
    m_contents = std::move(contents);
    m_text = m_contents.text;
    m_urls = m_contents.fileURLs;
    ++m_writeCount;
}

void SimPasteboard::writeText(const QString& text) {
    PasteboardContents contents;
    contents.types = {textType()};
    contents.text = text;
    wrote(std::move(contents));
}

void SimPasteboard::writeURLs(const QList<QUrl>& urls) {
    PasteboardContents contents;
    contents.types = {fileListType()};
    contents.fileURLs = urls;
    wrote(std::move(contents));
    // Makes text() report no value after a file copy, whatever wrote() took from the contents.
    m_text.reset();
}

void SimPasteboard::writeData(const QString& type, const QByteArray& data) {
    PasteboardContents contents;
    contents.types = {type};
    // Bytes are kept for image types alone; for another type only its name is recorded.
    if (imageTypes().contains(type)) {
        contents.imageType = type;
        contents.imageData = data;
    }
    wrote(std::move(contents));
}

void SimPasteboard::writeDataWithFiles(const QString& type, const QByteArray& data, const QList<QUrl>& files) {
    PasteboardContents contents;
    contents.types = {fileListType(), type};
    contents.fileURLs = files;
    if (imageTypes().contains(type)) {
        contents.imageType = type;
        contents.imageData = data;
    }
    wrote(std::move(contents));
}

void SimPasteboard::startWatching(const QSet<QString>& concealingTypes) {
    m_concealingTypes = concealingTypes;
    // Starting again while watching swaps the concealing types but does not count as a new watch.
    if (!m_watching) ++m_watchCount;
    m_watching = true;
}

void SimPasteboard::stopWatching() {
    m_watching = false;
}

// One concealing type is enough to blank everything except the type list and the owner's pid, so a
// receiver can still tell that something was copied and by whom.
PasteboardContents SimPasteboard::seenAs(const QSet<QString>& concealingTypes) const {
    for (const QString& type : m_contents.types)
        if (concealingTypes.contains(type))
            return PasteboardContents{m_contents.types, {}, {}, {}, {}, m_contents.ownerPid};
    return m_contents;
}

void SimPasteboard::readContents(const QSet<QString>& concealingTypes,
                                 std::function<void(const PasteboardContents&)> done) {
    // Captured at the time of the call, so a copy made before the queued callback runs does not
    // change what it receives. The callback never runs inside this call.
    const PasteboardContents seen = seenAs(concealingTypes);
    QMetaObject::invokeMethod(
        this, [done = std::move(done), seen] { done(seen); }, Qt::QueuedConnection);
}

void SimPasteboard::copyFromOtherProgram(const PasteboardContents& contents) {
    m_contents = contents;
    m_text = contents.text;
    m_urls = contents.fileURLs;
    // A copy made while not watching is still stored, but startWatching() does not announce it
    // afterwards.
    if (!m_watching) return;
    Q_EMIT otherProgramCopied();
    Q_EMIT contentsChanged(seenAs(m_concealingTypes));
}

} // namespace platform::sim
