/*
 * Supplies the emoji panel's sections and the lists of recent emoji. The sections come from a
 * fixed table whose titles are translated on each call. The recents have two sources: the widget's
 * own list, which record() rewrites in one store shared by all instances, and the desktop
 * chooser's list, which systemRecents() reads from the settings and decodes entry by entry with
 * chooserText(). merged() joins two such lists into one for display.
 */
#include "widgets/tools/EmojiLibrary.h"

#include "platform/DesktopSettings.h"
#include "widgets/tools/ToolWidgetsPlatform.h"

#include <QCoreApplication>
#include <QVariantList>

namespace quayline {

namespace {

// A table row of plain literals, which live as long as the program, so the pointers need no owner.
// The title is the source text; sections() looks up its translation.
struct SectionDefinition {
    const char* id;
    const char* symbol;
    const char* title;
    std::vector<const char16_t*> emoji;
};

// Where an emoji has a text form as well, it carries U+FE0F so it is drawn as the emoji.
const std::vector<SectionDefinition>& emojiSectionDefinitions() {
    // Built once, on the first call. The context "EmojiWidget" in the title macros must equal the
    // one sections() passes to translate(), or the titles stay untranslated. An emoji may stand in
    // more than one section, as U+2B50 does in nature and symbols.
    static const std::vector<SectionDefinition> table = {
        {"smileys",
         "face.smiling",
         QT_TRANSLATE_NOOP("EmojiWidget", "Smileys"),
         {u"\U0001F600", u"\U0001F603", u"\U0001F604", u"\U0001F601", u"\U0001F606", u"\U0001F605",
          u"\U0001F602", u"\U0001F923", u"\U0001F60A", u"\U0001F642", u"\U0001F609", u"\U0001F60D",
          u"\U0001F970", u"\U0001F618", u"\U0001F60B", u"\U0001F61C", u"\U0001F92A", u"\U0001F60E",
          u"\U0001F929", u"\U0001F973", u"\U0001F60F", u"\U0001F914", u"\U0001F928", u"\U0001F610",
          u"\U0001F644", u"\U0001F62C", u"\U0001F634", u"\U0001F92F", u"\U0001F62D", u"\U0001F624",
          u"\U0001F621", u"\U0001F97A", u"\U0001F631", u"\U0001F917", u"\U0001FAE1", u"\U0001FAE0"}},
        {"people",
         "hand.wave",
         QT_TRANSLATE_NOOP("EmojiWidget", "People"),
         {u"\U0001F44D", u"\U0001F44E",   u"\U0001F44C", u"\u270C\uFE0F", u"\U0001F91E", u"\U0001F91F",
          u"\U0001F919", u"\U0001F44F",   u"\U0001F64C", u"\U0001F64F",   u"\U0001F4AA", u"\U0001F44B",
          u"\U0001F91D", u"\u270D\uFE0F", u"\U0001F440", u"\U0001F9E0",   u"\U0001FAF6", u"\U0001F449",
          u"\U0001F448", u"\u261D\uFE0F", u"\U0001F64B", u"\U0001F937",   u"\U0001F926", u"\U0001F481"}},
        {"hearts",
         "heart",
         QT_TRANSLATE_NOOP("EmojiWidget", "Hearts"),
         {u"\u2764\uFE0F", u"\U0001F9E1", u"\U0001F49B", u"\U0001F49A", u"\U0001F499", u"\U0001F49C", u"\U0001F5A4",
          u"\U0001F90D", u"\U0001F90E", u"\U0001F494", u"\u2763\uFE0F", u"\U0001F495", u"\U0001F49E", u"\U0001F493",
          u"\U0001F497", u"\U0001F496", u"\U0001F498", u"\U0001F49D"}},
        {"nature",
         "leaf",
         QT_TRANSLATE_NOOP("EmojiWidget", "Nature"),
         {u"\U0001F436", u"\U0001F431",   u"\U0001F42D",   u"\U0001F98A", u"\U0001F43B", u"\U0001F43C",
          u"\U0001F428", u"\U0001F42F",   u"\U0001F981",   u"\U0001F438", u"\U0001F435", u"\U0001F427",
          u"\U0001F426", u"\U0001F98B",   u"\U0001F41D",   u"\U0001F422", u"\U0001F419", u"\U0001F42C",
          u"\U0001F338", u"\U0001F33B",   u"\U0001F332",   u"\U0001F340", u"\U0001F308", u"\u2600\uFE0F",
          u"\U0001F319", u"\u2B50\uFE0F", u"\u2744\uFE0F", u"\U0001F30A"}},
        {"food",
         "fork.knife",
         QT_TRANSLATE_NOOP("EmojiWidget", "Food"),
         {u"\U0001F34E",       u"\U0001F34C", u"\U0001F353",   u"\U0001F349", u"\U0001F351", u"\U0001F951",
          u"\U0001F336\uFE0F", u"\U0001F35E", u"\U0001F9C0",   u"\U0001F355", u"\U0001F354", u"\U0001F35F",
          u"\U0001F32E",       u"\U0001F363", u"\U0001F35C",   u"\U0001F369", u"\U0001F36A", u"\U0001F382",
          u"\U0001F36B",       u"\U0001F37F", u"\u2615\uFE0F", u"\U0001F375", u"\U0001F37A", u"\U0001F377"}},
        {"activities",
         "soccerball",
         QT_TRANSLATE_NOOP("EmojiWidget", "Activities"),
         {u"\u26BD\uFE0F", u"\U0001F3C0", u"\U0001F3C8",   u"\u26BE\uFE0F", u"\U0001F3BE", u"\U0001F3D0",
          u"\U0001F3D3",   u"\U0001F3F8", u"\u26F3\uFE0F", u"\U0001F3AF",   u"\U0001F3AE", u"\U0001F3B2",
          u"\U0001F9E9",   u"\U0001F3A8", u"\U0001F3B8",   u"\U0001F3B9",   u"\U0001F3A7", u"\U0001F3AC",
          u"\U0001F3C6",   u"\U0001F947", u"\U0001F389",   u"\U0001F381",   u"\U0001F388", u"\u2728"}},
        {"travel",
         "car",
         QT_TRANSLATE_NOOP("EmojiWidget", "Travel"),
         {u"\U0001F697", u"\U0001F695",   u"\U0001F68C",       u"\U0001F6B2",       u"\U0001F6F4",
          u"\U0001F682", u"\u2708\uFE0F", u"\U0001F680",       u"\U0001F6F8",       u"\u26F5\uFE0F",
          u"\U0001F3E0", u"\U0001F3E2",   u"\U0001F3D6\uFE0F", u"\U0001F3D4\uFE0F", u"\U0001F5FD",
          u"\U0001F5FC", u"\U0001F30D",   u"\U0001F5FA\uFE0F", u"\u26FA\uFE0F",     u"\U0001F30B"}},
        {"objects",
         "lightbulb",
         QT_TRANSLATE_NOOP("EmojiWidget", "Objects"),
         {u"\U0001F4BB", u"\u2328\uFE0F", u"\U0001F5A5\uFE0F", u"\U0001F4F1", u"\u231A\uFE0F",     u"\U0001F4F7",
          u"\U0001F4A1", u"\U0001F50B",   u"\U0001F50C",       u"\U0001F4DA", u"\U0001F4DD",       u"\u270F\uFE0F",
          u"\U0001F4CE", u"\U0001F4CC",   u"\U0001F511",       u"\U0001F512", u"\U0001F6E0\uFE0F", u"\u2699\uFE0F",
          u"\U0001F4B0", u"\U0001F4B3",   u"\U0001F4E6",       u"\U0001F4C5", u"\u23F0",           u"\U0001F9EA"}},
        {"symbols",
         "checkmark.circle",
         QT_TRANSLATE_NOOP("EmojiWidget", "Symbols"),
         {u"\u2705",       u"\u274C",       u"\u26A0\uFE0F", u"\u2753",       u"\u2757\uFE0F", u"\U0001F4AF",
          u"\U0001F525",   u"\u2B50\uFE0F", u"\U0001F4A5",   u"\U0001F4A4",   u"\u2795",       u"\u2796",
          u"\u27A1\uFE0F", u"\u2B05\uFE0F", u"\u2B06\uFE0F", u"\u2B07\uFE0F", u"\U0001F504",   u"\U0001F197",
          u"\U0001F195",   u"\U0001F534",   u"\U0001F7E2",   u"\U0001F535",   u"\u26AB\uFE0F", u"\u26AA\uFE0F"}},
    };
    return table;
}

// A chooser entry spells out at most a handful of code points; anything longer is no emoji.
constexpr int codePointLimit = 16;

} // namespace

// Makes new sections on each call, so the titles follow the translation installed at that time,
// while the table itself stays untranslated.
std::vector<EmojiLibrary::Section> EmojiLibrary::sections() {
    std::vector<Section> made;
    for (const SectionDefinition& definition : emojiSectionDefinitions()) {
        Section section{QString::fromLatin1(definition.id),
                        QString::fromLatin1(definition.symbol),
                        //: Emoji category
                        QCoreApplication::translate("EmojiWidget", definition.title),
                        {}};
        // No length is passed, so the literal is read up to its terminating zero. That takes in
        // emoji of several units: U+1F600 is the surrogate pair D83D DE00, and U+2764 is followed
        // by U+FE0F.
        for (const char16_t* emoji : definition.emoji)
            section.emoji << QString::fromUtf16(emoji);
        made.push_back(std::move(section));
    }
    return made;
}

// The instance name is the constant "emoji" and not an instance id, which is what makes all emoji
// widgets share one list.
std::shared_ptr<EmojiRecentsStore> EmojiRecents::store() {
    return EmojiRecentsStore::store(QStringLiteral("emoji"), QStringLiteral("recents"), {});
}

void EmojiRecents::record(const QString& emoji) {
    ToolWidgetsPlatform::copyText(emoji);
    // The list is rebuilt with the pick in front and its older place skipped, so there are no
    // repeats: picking c from a, b, c gives c, a, b. A new pick on a full list of 30 keeps the
    // first 29 old ones and drops the last.
    QStringList next{emoji};
    for (const QString& old : store()->value())
        if (old != emoji && next.size() < ownLimit) next << old;
    store()->setValue(next);
}

// Turns one chooser entry into text, or into an empty string as soon as a part does not fit: a
// wrong shape, no points or too many, a point that is no number, or a value outside Unicode. For
// example, the points 1F44D, 0 with modifier 1F3FD give a thumbs up in that skin tone, and with
// modifier 0 they give the plain 1F44D.
QString EmojiRecents::chooserText(const QVariant& entry) {
    // ((code points, name, keywords[, group]), modifier): GTK 3 and GTK 4 keep the code points first.
    const QVariantList outer = entry.toList();
    if (outer.size() != 2) return {};
    const QVariantList described = outer.at(0).toList();
    if (described.isEmpty() || described.at(0).typeId() != QMetaType::QVariantList) return {};
    const QVariantList points = described.at(0).toList();
    // A modifier that does not read as a number becomes 0 here and so counts as no modifier.
    const qlonglong modifier = outer.at(1).toLongLong();
    if (points.isEmpty() || points.size() > codePointLimit) return {};
    QString text;
    for (const QVariant& point : points) {
        bool ok = false;
        qlonglong value = point.toLongLong(&ok);
        if (!ok) return {};
        // A zero point is only a placeholder: it is left out without a modifier and replaced by
        // the modifier otherwise. This comes before the range check, so the modifier is checked
        // like any other point.
        if (value == 0) {
            if (modifier == 0) continue;
            value = modifier;
        }
        // D800 to DFFF are the UTF-16 surrogates, which are no characters by themselves, and
        // 10FFFF is the last Unicode code point. The check also makes the cast to char32_t
        // lossless.
        if (value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
        const char32_t codePoint = char32_t(value);
        text += QString::fromUcs4(&codePoint, 1);
    }
    return text;
}

// Takes the first schema that yields at least one usable emoji; the two lists are not mixed.
// Without a settings reader the result is empty.
QStringList EmojiRecents::systemRecents() {
    platform::DesktopSettings* settings = ToolWidgetsPlatform::desktopSettings();
    if (!settings) return {};
    for (const char* schema : {"org.gtk.gtk4.Settings.EmojiChooser", "org.gtk.Settings.EmojiChooser"}) {
        const auto value = settings->read(QString::fromLatin1(schema), QStringLiteral("recent-emoji"));
        // A missing key or a value of another type passes on to the next schema.
        if (!value || value->typeId() != QMetaType::QVariantList) continue;
        QStringList recents;
        for (const QVariant& entry : value->toList())
            if (const QString text = chooserText(entry); !text.isEmpty()) recents << text;
        // A list that is empty, or whose entries were all rejected, does not end the search, so
        // the GTK 3 list still gets its turn.
        if (!recents.isEmpty()) return recents;
    }
    return {};
}

// The own list goes first and so wins the room: a, b with b, c gives a, b, c, and an own list of
// 24 or more distinct emoji leaves no place for the desktop's.
QStringList EmojiRecents::merged(const QStringList& own, const QStringList& system) {
    QStringList made;
    for (const QStringList* list : {&own, &system})
        for (const QString& emoji : *list) {
            // Checked before each append, so the result stops at exactly the limit, whichever list
            // it is in.
            if (made.size() >= mergedLimit) return made;
            if (!made.contains(emoji)) made << emoji;
        }
    return made;
}

} // namespace quayline
