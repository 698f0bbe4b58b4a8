/*
 * Maps the background sounds to their titles, option words and symbols, and maps group numbers and
 * option words back to sounds. Every lookup by sound goes through one table indexed by the enum
 * value, so the table's order and the enum's order must change together.
 */
#include "widgets/audio/BackgroundSound.h"

#include <QCoreApplication>

namespace quayline::backgroundSound {

namespace {

struct Row {
    // Kept as the source text and translated on each request, so a change of language takes
    // effect.
    const char* title;
    const char* optionValue;
    const char* symbol;
};

// In the order of the sounds' groups.
constexpr std::array<Row, 9> rows{{
    {QT_TRANSLATE_NOOP("BackgroundSound", "Balanced Noise"), "balanced", "waveform.mid"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Bright Noise"), "bright", "waveform.path"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Dark Noise"), "dark", "waveform.low"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Ocean"), "ocean", "water.waves"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Rain"), "rain", "cloud.rain"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Stream"), "stream", "drop"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Night"), "night", "moon.stars"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Fire"), "fire", "flame"},
    {QT_TRANSLATE_NOOP("BackgroundSound", "Babble"), "babble", "person.3"},
}};

const Row& row(BackgroundSound sound) {
    // The enum starts at 1 and the table at 0: rain is 5 and sits at index 4. The index is not
    // checked, so the value must be a named sound.
    return rows[std::size_t(sound) - 1];
}

} // namespace

std::optional<BackgroundSound> fromGroup(std::int64_t group) {
    // Checked at full width before the cast, because the enum holds 8 bits and a group of 257
    // would otherwise turn into 1.
    if (group < 1 || group > std::int64_t(rows.size())) return std::nullopt;
    return BackgroundSound(group);
}

std::optional<BackgroundSound> fromOptionValue(const QString& value) {
    for (BackgroundSound sound : all)
        if (value == QLatin1String(row(sound).optionValue)) return sound;
    return std::nullopt;
}

QString title(BackgroundSound sound) {
    return QCoreApplication::translate("BackgroundSound", row(sound).title);
}

QString optionValue(BackgroundSound sound) {
    return QString::fromLatin1(row(sound).optionValue);
}

QString symbolName(BackgroundSound sound) {
    return QString::fromLatin1(row(sound).symbol);
}

QString symbolName(std::optional<BackgroundSound> sound) {
    // Dereferencing selects the overload for a plain sound, so this does not call itself.
    return sound ? symbolName(*sound) : QStringLiteral("ear");
}

} // namespace quayline::backgroundSound
