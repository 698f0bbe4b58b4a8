#include "core/SymbolCatalog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

int opaquePixels(const QImage& image, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(SymbolCatalogTest, knows_only_names_with_an_entry_and_a_picture) {
    EXPECT_TRUE(SymbolCatalog::has(QStringLiteral("plus")));           // from the theme
    EXPECT_TRUE(SymbolCatalog::has(QStringLiteral("arrow.up.right"))); // our own
    EXPECT_FALSE(SymbolCatalog::has(QString()));
    EXPECT_FALSE(SymbolCatalog::has(QStringLiteral("no.such.symbol")));
    // A theme icon name is not a symbol name.
    EXPECT_FALSE(SymbolCatalog::has(QStringLiteral("list-add")));
    EXPECT_TRUE(SymbolCatalog::render(QStringLiteral("no.such.symbol"), QSize(16, 16), Qt::black).isNull());
    EXPECT_TRUE(SymbolCatalog::icon(QStringLiteral("no.such.symbol"), Qt::black).isNull());
}

TEST(SymbolCatalogTest, lists_every_symbol_once_and_each_can_be_drawn) {
    const QStringList& names = SymbolCatalog::names();
    ASSERT_GT(names.size(), 100);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const char* used : {"plus", "globe", "arrow.right", "arrow.up.right", "chevron.right", "magnifyingglass",
                             "xmark.circle.fill", "pin.fill", "pin.slash.fill", "lock.fill", "checkmark"})
        EXPECT_TRUE(names.contains(QLatin1String(used))) << used;
    // Every symbol, row by row, on one sheet to look at.
    constexpr int columns = 16, cell = 32;
    QImage sheet(columns * cell, int((names.size() + columns - 1) / columns) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = SymbolCatalog::render(names[i], QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << names[i].toStdString();
        // A picture is no symbol whose tint fills its whole box (a photo in the file does).
        EXPECT_LT(opaquePixels(image, image.rect()), image.width() * image.height()) << names[i].toStdString();
        painter.drawImage(QPoint((i % columns) * cell + 4, (i / columns) * cell + 4), image);
    }
    painter.end();
    sheet.save(QStringLiteral("symbol-catalogue.png"));
}

// The wellness and productivity widgets' faces and panels.
constexpr const char* wellnessNamesInUse[] = {
    "stopwatch", "note.text", "square.and.pencil", "doc.on.doc", "trash", "checkmark", "pause.fill", "play.fill",
    "plus.circle", "plus.circle.fill", "circle", "checkmark.circle", "checkmark.circle.fill", "xmark.circle.fill",
    "drop.fill", "drop", "plus", "minus", "bell", "bell.slash", "checklist", "checklist.checked", "flame.fill",
    "figure.stand", "figure.flexibility", "eye",
};

// The system monitor widgets' faces.
constexpr const char* systemMonitorNamesInUse[] = {"cpu", "memorychip", "thermometer.medium",
                                                   "thermometer.medium.slash", "arrow.up", "arrow.down",
                                                   "arrow.up.arrow.down", "arrow.up.circle.fill",
                                                   "arrow.down.circle.fill", "gauge.with.dots.needle.33percent",
                                                   "chevron.right", "internaldrive", "externaldrive", "folder",
                                                   "chart.bar.doc.horizontal"};

TEST(SymbolCatalogTest, every_symbol_of_the_system_monitors_can_be_drawn) {
    for (const char* name : systemMonitorNamesInUse) {
        const QImage image = SymbolCatalog::render(QLatin1String(name), QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << name;
        // Their holes stay open: the middle of the picture's frame is empty somewhere.
        EXPECT_LT(opaquePixels(image, image.rect()), 24 * 24 * 3 / 4) << name;
    }
}

TEST(SymbolCatalogTest, every_symbol_of_the_wellness_widgets_can_be_drawn) {
    for (const char* name : wellnessNamesInUse) {
        const QImage image = SymbolCatalog::render(QLatin1String(name), QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << name;
    }
}

// The Mail and quick contacts widgets' symbols: their faces, notices and panel buttons.
constexpr const char* mailAndContactsNamesInUse[] = {
    "envelope", "envelope.fill", "lock", "message.fill", "video.fill", "phone.fill", "minus.circle",
    "plus.circle.fill", "person.crop.circle", "person.crop.circle.badge.plus",
    "person.crop.circle.badge.exclamationmark"};

TEST(SymbolCatalogTest, every_symbol_of_the_mail_and_quick_contacts_widgets_can_be_drawn) {
    for (const char* name : mailAndContactsNamesInUse) {
        const QImage image = SymbolCatalog::render(QLatin1String(name), QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << name;
    }
}

// The symbol names written in the program's sources, found where they are written: the views' calls, the tables and
// the stored defaults. A name the catalogue lacks is drawn as nothing, or shown as its raw text where a control falls
// back to the name.
struct SymbolNameUse {
    QString name;
    QString where; // "src/…/File.cpp:12"
};

// The text with its comments and raw strings blanked out and its line breaks kept, so that offsets still give lines.
QString symbolScanCode(const QString& text) {
    QString code = text;
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < code.size(); ++i)
            if (code[i] != u'\n') code[i] = u' ';
    };
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype end = code.indexOf(u'\n', i);
            blank(i, end < 0 ? code.size() : end);
            i = end < 0 ? code.size() : end;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? code.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == u'R' && next == u'"' && (i == 0 || !(code[i - 1].isLetterOrNumber() || code[i - 1] == u'_'))) {
            const qsizetype open = code.indexOf(u'(', i + 2);
            if (open < 0) break;
            const QString close = u')' + code.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = code.indexOf(close, open);
            const qsizetype stop = end < 0 ? code.size() : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < code.size() && code[j] != c && code[j] != u'\n')
                j += code[j] == u'\\' ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// Dotted names that are no symbols: app ids, bus names and queue labels (reverse domains), our logging categories,
// the settings window's "<page>.<row>" ids, host names and file names.
bool symbolScanPassesOver(const QString& dotted) {
    static const QSet<QString> firstLabels{"com",    "org",        "net",     "me",           "quayline",
                                           "about",  "appearance", "general", "interactions", "previews",
                                           "reride", "setup",      "shelf",   "widgets",      "folders"};
    static const QSet<QString> lastLabels{"com", "us", "json", "out"};
    // A settings id under the Dock page, and the window identifiers the overview probe knows.
    static const QSet<QString> names{"dock.profile", "mc.display", "appexpose.display"};
    const QStringList labels = dotted.split(u'.');
    return firstLabels.contains(labels.first()) || lastLabels.contains(labels.last()) ||
           dotted.contains(QLatin1String(".so.")) || dotted.endsWith(QLatin1String(".so")) || names.contains(dotted);
}

// The names written in one source file's code (`path` is only for the report):
// - every literal shaped as a dotted symbol name ("chevron.right", "wave.3.right"), wherever it stands;
// - a one-word literal ("folder") where the code says it is a symbol: passed to or initialising something named for a
//   symbol or glyph (`SymbolCatalog::render(`, `PanelSymbol::paint(painter, `, `.symbol = `, `WidgetRestingGlyph{`),
//   or an item's `.icon`, alone or as a branch of a choice; returned by a function named for one (`symbolName()`); the
//   other branch of a choice whose one branch is a dotted symbol name; a member of a list of bare names that holds
//   one.
// One-word names elsewhere ("clock" is also a widget type, "trash" a search keyword) are left to the tables' own tests.
std::vector<SymbolNameUse> symbolNamesUsedIn(const QString& path, const QString& text) {
    const QString code = symbolScanCode(text);
    std::vector<qsizetype> lineStarts{0};
    for (qsizetype i = code.indexOf(u'\n'); i >= 0; i = code.indexOf(u'\n', i + 1))
        lineStarts.push_back(i + 1);
    std::vector<SymbolNameUse> uses;
    QSet<qsizetype> taken; // a literal that two rules match is one use
    const auto add = [&](const QString& name, qsizetype offset) {
        if (taken.contains(offset)) return;
        taken.insert(offset);
        const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin();
        uses.push_back({name, path + u':' + QString::number(line)});
    };
    static const QRegularExpression dotted(QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)+)")re"));
    for (auto it = dotted.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        if (!symbolScanPassesOver(found.captured(1))) add(found.captured(1), found.capturedStart(1));
    }
    // A literal as code writes one: "name", u"name", QStringLiteral("name"), QLatin1String("name")…
    const QString written =
        QStringLiteral(R"re((?:QStringLiteral\(|QLatin1String\(|QLatin1StringView\(|QString::fromLatin1\(|u)?)re");
    const QString word = written + QStringLiteral(R"re("([a-z][a-z0-9]*)")re");
    const QString anyName = written + QStringLiteral(R"re("([a-z][a-z0-9.]*)"\)?)re");
    const QString symbolWord = QStringLiteral(R"re([\w:]*(?:[sS]ymbol|Glyph|systemImage|systemName|iconName)[\w:]*)re");
    static const std::vector<QRegularExpression> sites{
        QRegularExpression(QStringLiteral("\\b") + symbolWord + QStringLiteral("\\s*(?:=|\\{)\\s*") + word),
        QRegularExpression(QStringLiteral("\\b") + symbolWord + QStringLiteral("\\s*[({]\\s*(?:[\\w.>-]+\\s*,\\s*)?") +
                           word),
        // An item's or a profile's icon, which is a symbol name.
        QRegularExpression(QStringLiteral("(?:\\.|\\bQString\\s+)icon\\s*=\\s*") + word),
        QRegularExpression(QStringLiteral("\\?\\s*") + anyName + QStringLiteral("\\s*:\\s*") + anyName),
        QRegularExpression(QStringLiteral("\\b") + symbolWord + QStringLiteral("\\s*[=({]\\s*[^;?]*\\?\\s*") + anyName +
                           QStringLiteral("\\s*:\\s*") + anyName),
    };
    for (const QRegularExpression& site : sites)
        for (auto it = site.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch found = it.next();
            for (int group = 1; group <= found.lastCapturedIndex(); ++group) {
                const QString name = found.captured(group);
                if (name.contains(u'.')) continue; // the dotted pass has it
                // A choice counts when its other branch is a symbol, or when it is handed to a symbol.
                if (found.lastCapturedIndex() == 2 && found.captured(0).startsWith(u'?') &&
                    !found.captured(3 - group).contains(u'.'))
                    continue;
                add(name, found.capturedStart(group));
            }
        }
    // A list of bare names one of which is a dotted symbol name is a list of symbols.
    static const QRegularExpression nameList(
        QStringLiteral(R"re(\{\s*"[a-z][a-z0-9.]*"(?:\s*,\s*"[a-z][a-z0-9.]*")+\s*,?\s*\})re"));
    static const QRegularExpression listed(QStringLiteral(R"re("([a-z][a-z0-9.]*)")re"));
    for (auto it = nameList.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch list = it.next();
        std::vector<QRegularExpressionMatch> names;
        bool holdsASymbol = false;
        for (auto inList = listed.globalMatch(list.captured(0)); inList.hasNext();) {
            names.push_back(inList.next());
            const QString name = names.back().captured(1);
            holdsASymbol = holdsASymbol || (name.contains(u'.') && !symbolScanPassesOver(name));
        }
        for (const QRegularExpressionMatch& name : names)
            if (holdsASymbol && !name.captured(1).contains(u'.'))
                add(name.captured(1), list.capturedStart() + name.capturedStart(1));
    }
    // The literals a function named for a symbol returns.
    static const QRegularExpression symbolFunction(
        QStringLiteral("\\b") + symbolWord +
        QStringLiteral("\\s*\\([^(){};]*\\)\\s*(?:const\\s*)?(?:override\\s*)?\\{"));
    static const QRegularExpression returned(QStringLiteral("\\breturn\\s+") + word);
    for (auto it = symbolFunction.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        qsizetype end = found.capturedEnd();
        for (int depth = 1; end < code.size() && depth > 0; ++end)
            depth += code[end] == u'{' ? 1 : code[end] == u'}' ? -1 : 0;
        const QString body = code.mid(found.capturedEnd(), end - found.capturedEnd());
        for (auto inBody = returned.globalMatch(body); inBody.hasNext();) {
            const QRegularExpressionMatch literal = inBody.next();
            add(literal.captured(1), found.capturedEnd() + literal.capturedStart(1));
        }
    }
    return uses;
}

std::vector<SymbolNameUse> symbolNamesUsedInTheProgram() {
    const QDir sources(QStringLiteral(QUAYLINE_SOURCE_FOLDER));
    std::vector<SymbolNameUse> uses;
    QDirIterator files(sources.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString path = QStringLiteral("src/") + sources.relativeFilePath(file);
        if (path == QLatin1String("src/core/SymbolCatalog.cpp")) continue; // the catalogue's own theme names
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        for (SymbolNameUse& use : symbolNamesUsedIn(path, QString::fromUtf8(source.readAll())))
            uses.push_back(std::move(use));
    }
    return uses;
}

TEST(SymbolCatalogTest, every_symbol_the_program_uses_can_be_drawn) {
    const std::vector<SymbolNameUse> uses = symbolNamesUsedInTheProgram();
    // The scan read the sources: the program names several hundred symbols.
    ASSERT_GT(uses.size(), 500u);
    std::string missing;
    for (const SymbolNameUse& use : uses)
        if (!SymbolCatalog::has(use.name))
            missing += use.where.toStdString() + ": \"" + use.name.toStdString() + "\"\n";
    EXPECT_TRUE(missing.empty()) << "symbols the catalogue cannot draw:\n" << missing;
}

// The scan takes what the code hands the catalogue and nothing else that looks like a name.
TEST(SymbolCatalogTest, the_source_scan_finds_symbol_names_where_the_code_names_them) {
    const QString source = QStringLiteral(R"cpp(
        // A comment that mentions "commented.out" and "folder" is no use.
        label->setPixmap(SymbolCatalog::icon(QStringLiteral("plus"), tint).pixmap(12, 12));
        PanelSymbol::paint(painter, QStringLiteral("checkmark"), box, colour);
        const auto rows = {Row{tr("Open"), "arrow.up.forward", open}};
        made.symbol = QStringLiteral("timer");
        WidgetRestingGlyph{QStringLiteral("eyedropper"), 12};
        const QString pin = pinned ? QStringLiteral("pin.slash.fill") : QStringLiteral("pin");
        QString Reading::symbolName() const {
            if (kind == QLatin1String("bltn")) return QStringLiteral("laptopcomputer");
            return QStringLiteral("headphones");
        }
        const char* svg = R"svg(<path d="raw.string"/>)svg";
        QDBusInterface bus(QStringLiteral("org.freedesktop.login1"), path);
        Q_LOGGING_CATEGORY(log, "quayline.platform.media")
        row("about.backup", "Backup", {"folder", "trash"});
        fetch(QStringLiteral("manifest.json"), "zoom.us", "libcrypto.so.3");
        if (typeId == QLatin1String("clock")) open(QStringLiteral("calendar"));
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QString symbol = searching ? QStringLiteral("hourglass") : QStringLiteral("magnifyingglass");
        made.icon = QStringLiteral("house");
        static const char* names[] = {"ruler", "thermometer.medium", "drop"};
        static const char* kinds[] = {"clock", "battery"};
    )cpp");
    QStringList found;
    for (const SymbolNameUse& use : symbolNamesUsedIn(QStringLiteral("src/Sample.cpp"), source))
        found << use.name + u'@' + use.where.section(u':', 1);
    found.sort();
    EXPECT_EQ(found.join(u' ').toStdString(),
              "arrow.up.forward@5 checkmark@4 drop@22 eyedropper@7 headphones@11 hourglass@20 house@21 "
              "laptopcomputer@10 magnifyingglass@20 pin.slash.fill@8 pin@8 plus@3 ruler@22 thermometer.medium@22 "
              "timer@6");
}

TEST(SymbolCatalogTest, tints_the_theme_grey_to_the_colour_asked_for) {
    const QColor tint(200, 30, 120, 255);
    const QImage image = SymbolCatalog::render(QStringLiteral("plus"), QSize(32, 32), tint, 2);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    const QRgb centre = image.pixel(32, 32); // where the bars cross
    EXPECT_EQ(qAlpha(centre), 255);
    EXPECT_EQ(QColor(centre).rgb(), tint.rgb());
    const QImage faint = SymbolCatalog::render(QStringLiteral("plus"), QSize(32, 32), QColor(0, 0, 0, 64));
    EXPECT_NEAR(qAlpha(faint.pixel(16, 16)), 64, 1);
}

// Views draw their symbols at every paint: the same one again is the picture drawn before, and a caller that paints
// over its copy leaves the next one whole.
TEST(SymbolCatalogTest, a_symbol_drawn_again_is_the_picture_drawn_before) {
    const QColor tint(20, 140, 60);
    QImage first = SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 2);
    const QImage again = SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 2);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    const int opaque = opaquePixels(first, first.rect());
    ASSERT_GT(opaque, 10);
    first.fill(Qt::transparent);
    const QImage after = SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 2);
    EXPECT_EQ(opaquePixels(after, after.rect()), opaque);
    for (const QImage& other : {SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), Qt::red, 2),
                                SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 1),
                                SymbolCatalog::render(QStringLiteral("globe"), QSize(24, 20), tint, 2),
                                SymbolCatalog::render(QStringLiteral("plus"), QSize(20, 20), tint, 2)})
        EXPECT_NE(other.cacheKey(), again.cacheKey());
    const QImage red = SymbolCatalog::render(QStringLiteral("plus"), QSize(32, 32), Qt::red);
    EXPECT_EQ(QColor(red.pixel(16, 16)).rgb(), QColor(Qt::red).rgb());
}

TEST(SymbolCatalogTest, keeps_its_aspect_centred_and_its_holes_open) {
    // A square picture in a wide box: the side bands stay empty.
    const QImage wide = SymbolCatalog::render(QStringLiteral("circle.fill"), QSize(64, 32), Qt::black);
    EXPECT_EQ(opaquePixels(wide, QRect(0, 0, 16, 32)), 0);
    EXPECT_EQ(opaquePixels(wide, QRect(48, 0, 16, 32)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(32, 16)), 255);
    // The cross of the filled disc is cut out, not painted over.
    const QImage cut = SymbolCatalog::render(QStringLiteral("xmark.circle.fill"), QSize(32, 32), Qt::black);
    EXPECT_EQ(qAlpha(cut.pixel(16, 16)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(16, 5)), 255);
}

TEST(SymbolCatalogTest, its_icon_draws_at_any_size) {
    const QIcon icon = SymbolCatalog::icon(QStringLiteral("globe"), Qt::blue);
    ASSERT_FALSE(icon.isNull());
    for (int side : {12, 48}) {
        const QImage drawn = icon.pixmap(side, side).toImage();
        EXPECT_EQ(drawn.size(), QSize(side, side));
        EXPECT_GT(opaquePixels(drawn, drawn.rect()), side);
    }
}

enum class BadThemeFile { fifo, hugeSparseFile };

class SymbolCatalogDeathTest : public ::testing::TestWithParam<BadThemeFile> {};

// The catalogue reads the theme once per process: a child process starts with only a folder holding the bad file
// as the theme, so whatever the parent read does not hide the fault.
TEST_P(SymbolCatalogDeathTest, a_bad_file_in_the_theme_is_passed_over_at_once) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString actions = data.filePath(QStringLiteral("icons/Adwaita/scalable/actions"));
    ASSERT_TRUE(QDir().mkpath(actions));
    const QString plus = actions + QStringLiteral("/list-add-symbolic.svg");
    if (GetParam() == BadThemeFile::fifo) {
        // No writer ever opens it: a plain open waits for good.
        ASSERT_EQ(::mkfifo(QFile::encodeName(plus).constData(), 0600), 0);
    } else {
        // 64 GiB of nothing that takes no disk: read whole, it takes that much memory.
        QFile huge(plus);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(64) << 30));
    }
    EXPECT_EXIT(
        {
            qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
            qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
            // A read that blocks ends the child with the alarm, which fails the expectation.
            ::alarm(20);
            const bool drawn = SymbolCatalog::has(QStringLiteral("plus")) ||
                               !SymbolCatalog::render(QStringLiteral("plus"), QSize(16, 16), Qt::black).isNull();
            // Our own pictures need no theme.
            std::exit(!drawn && SymbolCatalog::has(QStringLiteral("arrow.up.right")) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Files, SymbolCatalogDeathTest,
                         ::testing::Values(BadThemeFile::fifo, BadThemeFile::hugeSparseFile),
                         [](const ::testing::TestParamInfo<BadThemeFile>& info) {
                             return info.param == BadThemeFile::fifo ? "Fifo" : "HugeSparseFile";
                         });

} // namespace
} // namespace quayline
