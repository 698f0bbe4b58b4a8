#include "platform/Platform.h"
#include "platform/PropertyListCoding.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/Scheduler.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <thread>

using platform::PlistDate;
using platform::PlistValue;
using platform::PropertyListCoding;
using platform::PropertyListPreferencesDomain;
using quayline::test::waitUntil;
using namespace std::chrono_literals;

namespace {

const QString domainName = QStringLiteral("com.vovudidazov.quayline");

// Delayed work runs only when the test moves time forward.
class ManualScheduler : public platform::Scheduler {
public:
    Token scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) override {
        std::lock_guard lock(m_mutex);
        m_work.emplace(++m_nextToken, Item{m_now + delay, std::move(work)});
        return m_nextToken;
    }
    Token scheduleRepeating(std::chrono::nanoseconds, std::function<void()>) override { return ++m_nextToken; }
    void cancel(Token token) override {
        std::lock_guard lock(m_mutex);
        m_work.erase(token);
    }
    void advance(std::chrono::nanoseconds duration) {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(m_mutex);
            m_now += duration;
            for (auto it = m_work.begin(); it != m_work.end();) {
                if (it->second.due > m_now) {
                    ++it;
                    continue;
                }
                due.push_back(std::move(it->second.work));
                it = m_work.erase(it);
            }
        }
        for (auto& work : due)
            work();
    }
    Token scheduledCount() const {
        std::lock_guard lock(m_mutex);
        return m_nextToken;
    }

private:
    struct Item {
        std::chrono::nanoseconds due;
        std::function<void()> work;
    };
    mutable std::mutex m_mutex;
    std::chrono::nanoseconds m_now{0};
    Token m_nextToken = 0;
    std::map<Token, Item> m_work;
};

std::optional<PlistValue::Dictionary> readPreferencesFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    auto value = PropertyListCoding::decode(file.readAll());
    if (!value || !value->dictionary()) return std::nullopt;
    return *value->dictionary();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Values as tagged JSON, shared with the Python side: dates as whole microseconds since 2001, integers
// and reals as text so that no digit is lost on the way.
QJsonValue tagged(const PlistValue& value) {
    switch (value.type()) {
    case PlistValue::Type::Boolean:
        return QJsonObject{{"bool", *value.toBool()}};
    case PlistValue::Type::Integer:
        return QJsonObject{{"int", QString::number(*value.toInt())}};
    case PlistValue::Type::Real:
        return QJsonObject{{"real", QString::number(*value.toDouble(), 'g', 17)}};
    case PlistValue::Type::String:
        return QJsonObject{{"string", *value.toString()}};
    case PlistValue::Type::Date:
        return QJsonObject{{"date", double(std::llround(value.toDate()->secondsSinceReferenceDate * 1e6))}};
    case PlistValue::Type::Data:
        return QJsonObject{{"data", QString::fromLatin1(value.toData()->toHex())}};
    case PlistValue::Type::Array: {
        QJsonArray array;
        for (const auto& element : *value.array())
            array.append(tagged(element));
        return QJsonObject{{"array", array}};
    }
    case PlistValue::Type::Dictionary: {
        QJsonObject object;
        for (const auto& [key, element] : *value.dictionary())
            object.insert(key, tagged(element));
        return QJsonObject{{"dict", object}};
    }
    }
    return {};
}

const char* const pythonCoding = R"(
import datetime, json, os, plistlib, sys
reference = datetime.datetime(2001, 1, 1)
def enc(v):
    if isinstance(v, bool): return {"bool": v}
    if isinstance(v, int): return {"int": str(v)}
    if isinstance(v, float): return {"real": "%.17g" % v}
    if isinstance(v, str): return {"string": v}
    if isinstance(v, datetime.datetime): return {"date": (v - reference) // datetime.timedelta(microseconds=1)}
    if isinstance(v, bytes): return {"data": v.hex()}
    if isinstance(v, list): return {"array": [enc(x) for x in v]}
    if isinstance(v, dict): return {"dict": {k: enc(x) for k, x in v.items()}}
    raise TypeError(type(v))
def dec(t):
    (kind, v), = t.items()
    if kind in ("bool", "string"): return v
    if kind == "int": return int(v)
    if kind == "real": return float(v)
    if kind == "date": return reference + datetime.timedelta(microseconds=int(v))
    if kind == "data": return bytes.fromhex(v)
    if kind == "array": return [dec(x) for x in v]
    if kind == "dict": return {k: dec(x) for k, x in v.items()}
if sys.argv[1] == "read":
    with open(sys.argv[2], "rb") as f:
        print(json.dumps(enc(plistlib.load(f, fmt=plistlib.FMT_BINARY))))
else:
    # Replaces the file the way a careful writer does: a temporary file renamed over it.
    temporary = sys.argv[2] + ".python"
    with open(temporary, "wb") as f:
        plistlib.dump(dec(json.loads(sys.argv[3])), f, fmt=plistlib.FMT_BINARY)
    os.replace(temporary, sys.argv[2])
)";

QByteArray runPython(const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(pythonCoding)} + arguments);
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return python.readAllStandardOutput();
}

QJsonValue readWithPython(const QString& path) {
    return QJsonDocument::fromJson(runPython({QStringLiteral("read"), path})).object();
}

// Tagged JSON as indented text, so that a failure shows where the values differ.
std::string jsonText(const QJsonValue& value) {
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented).toStdString();
}

void writeWithPython(const QString& path, const PlistValue::Dictionary& contents) {
    const QJsonObject json = tagged(PlistValue(contents)).toObject();
    runPython({QStringLiteral("write"), path, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))});
}

// Bytes of the binary property list that plistlib writes of the value of `program`, which may call
// build(n), an array that expands to exactly n values, and nested(levels), ten shared arrays in each
// level: 10^levels values. plistlib writes an object that is referred to many times only once.
QByteArray plistlibFile(const QString& program) {
    static const char* const prelude = R"(
import plistlib, sys
def build(n):
    if n <= 16: return ["leaf"] * (n - 1)
    child = build((n - 1) // 10)
    return [child] * 10 + ["leaf"] * ((n - 1) % 10)
def nested(levels):
    x = "leaf"
    for _ in range(levels): x = [x] * 10
    return x
)";
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"), QString::fromUtf8(prelude) + QStringLiteral("sys.stdout.buffer.write(plistlib.dumps(%1, "
                                                                           "fmt=plistlib.FMT_BINARY))\n")
                                                                .arg(program)});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return python.readAllStandardOutput();
}

// A few hundred bytes that expand to 10^levels values.
QByteArray expandingFile(int levels) {
    return plistlibFile(QStringLiteral("{'pinned': nested(%1)}").arg(levels));
}

// A binary property list of `levels` arrays, each holding the next, written by hand (plistlib recurses
// too deeply to write it): libplist 2.2 checks each level against all above it, minutes for this one.
QByteArray deeplyNestedFile(std::uint32_t levels) {
    QByteArray file("bplist00");
    auto append = [&file](std::uint64_t number, int size) {
        for (int byte = size - 1; byte >= 0; --byte)
            file.append(char((number >> (8 * byte)) & 0xff));
    };
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t level = 0; level < levels; ++level) {
        offsets.push_back(std::uint32_t(file.size()));
        file.append(char(0xa1)); // an array of one
        append(level + 1, 4);
    }
    offsets.push_back(std::uint32_t(file.size()));
    file.append("\x51x", 2); // the string "x" at the bottom
    const auto table = std::uint64_t(file.size());
    for (const std::uint32_t offset : offsets)
        append(offset, 4);
    file.append(QByteArray(6, '\0'));
    append(4, 1); // offset size
    append(4, 1); // reference size
    append(offsets.size(), 8);
    append(0, 8); // the top object
    append(table, 8);
    return file;
}

std::uint64_t valueCount(const PlistValue& value) {
    std::uint64_t count = 1;
    if (const auto* array = value.array())
        for (const auto& element : *array)
            count += valueCount(element);
    if (const auto* dictionary = value.dictionary())
        for (const auto& [key, element] : *dictionary)
            count += 1 + valueCount(element); // libplist holds each key as a value of its own
    return count;
}

PlistValue::Dictionary everyKindOfValue() {
    return {
        {"text", QStringLiteral("Grüße aus Köln — 日本語 🚢")},
        {"ascii", "plain"},
        {"emptyText", ""},
        {"negative", std::int64_t(-42)},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
        {"largest", std::numeric_limits<std::int64_t>::max()},
        {"large", std::int64_t(5'000'000'000'123)},
        {"real", 3.141592653589793},
        {"negativeReal", -0.1},
        {"wholeReal", 2.0},
        {"yes", true},
        {"no", false},
        {"date", PlistDate{724'000'000.123456}},
        {"dateBefore2001", PlistDate{-946'684'800.654321}},
        {"lastSecondOf2000", PlistDate{-0.25}},
        {"data", QByteArray("\x00\x01\xfe\xff", 4)},
        {"emptyData", QByteArray()},
        {"list", PlistValue::Array{1, "two", PlistValue::Array{3.5, false}, PlistValue::Dictionary{{"k", "v"}}}},
        {"nested",
         PlistValue::Dictionary{{"inner", PlistValue::Dictionary{{"deep", PlistValue::Array{}}}}, {"ключ", 7}}},
    };
}

struct TemporaryFolder : ::testing::Test {
    QTemporaryDir folder;
    ManualScheduler scheduler;
    QString path() const {
        return folder.filePath(QStringLiteral("VovudidaZov/") + domainName + QStringLiteral(".plist"));
    }
    std::unique_ptr<PropertyListPreferencesDomain> open() {
        return std::make_unique<PropertyListPreferencesDomain>(domainName, path(), scheduler);
    }
};

// What a domain told its observers, in order; for a prior notice also what the domain read at that moment.
struct Notice {
    bool prior;
    QString key;
    std::optional<PlistValue> oldValue;
    std::optional<PlistValue> newValue;
    bool operator==(const Notice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const std::optional<PlistValue>& value) {
    return out << (value ? value->debugDescription().toStdString() : std::string("none"));
}

std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    return out << (notice.prior ? "prior " : "change ") << notice.key.toStdString() << " old " << notice.oldValue
               << " new " << notice.newValue;
}

class NoticeRecorder {
public:
    explicit NoticeRecorder(platform::PreferencesDomain& domain) {
        QObject::connect(
            &domain, &platform::PreferencesDomain::valueAboutToChange, &m_context,
            [this, &domain](const QString& key, const std::optional<PlistValue>& oldValue) {
                std::lock_guard lock(m_mutex);
                // A prior notice comes before the change: the domain still reads the old value.
                m_notices.push_back({true, key, oldValue, domain.value(key)});
            },
            Qt::DirectConnection);
        QObject::connect(
            &domain, &platform::PreferencesDomain::valueChanged, &m_context,
            [this](const QString& key, const std::optional<PlistValue>& newValue,
                   const std::optional<PlistValue>& oldValue) {
                std::lock_guard lock(m_mutex);
                m_notices.push_back({false, key, oldValue, newValue});
            },
            Qt::DirectConnection);
    }
    std::vector<Notice> notices() const {
        std::lock_guard lock(m_mutex);
        return m_notices;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_notices.clear();
    }

private:
    QObject m_context;
    mutable std::mutex m_mutex;
    std::vector<Notice> m_notices;
};

// A prior notice records (old value, value read during the notice); both are the old value.
std::vector<Notice> noticesOfChange(const QString& key, const std::optional<PlistValue>& oldValue,
                                    const std::optional<PlistValue>& newValue) {
    return {{true, key, oldValue, oldValue}, {false, key, oldValue, newValue}};
}

// Redirects standard error into a temporary file while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture()
        : m_file(std::tmpfile()) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(::fileno(m_file), 2);
    }
    ~StandardErrorCapture() { finish(); }
    QString finish() {
        if (m_saved < 0) return m_text;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
        std::rewind(m_file);
        char buffer[4096];
        std::size_t count;
        QByteArray bytes;
        while ((count = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            bytes.append(buffer, qsizetype(count));
        std::fclose(m_file);
        m_text = QString::fromLocal8Bit(bytes);
        return m_text;
    }

private:
    std::FILE* m_file;
    int m_saved = -1;
    QString m_text;
};

PlistValue::Dictionary storedForm(PlistValue::Dictionary values) {
    for (auto& [key, value] : values)
        if (auto date = value.toDate()) value = PropertyListCoding::storedDate(*date);
    return values;
}

} // namespace

using PropertyListFile = TemporaryFolder;

TEST_F(PropertyListFile, python_reads_every_kind_of_value_the_domain_writes) {
    auto values = everyKindOfValue();
    values.emplace("farFuture", PlistDate{3.5e9}); // beyond 2069: written as the latest date a file holds
    {
        auto domain = open();
        for (const auto& [key, value] : values)
            domain->setValue(key, value);
        domain->flush();
    }
    auto expected = storedForm(values);
    EXPECT_EQ(expected.at("farFuture"), PlistValue(PropertyListCoding::storedDate({PropertyListCoding::latestDate})));
    EXPECT_EQ(jsonText(readWithPython(path())), jsonText(tagged(PlistValue(expected))));
    // And back through our own reader, to the microsecond.
    EXPECT_EQ(open()->persistentSnapshot(), expected);

    struct stat fileInfo {
    }, folderInfo{};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &fileInfo), 0);
    ASSERT_EQ(::stat(QFile::encodeName(folder.filePath("VovudidaZov")).constData(), &folderInfo), 0);
    EXPECT_EQ(fileInfo.st_mode & 0777, 0600u);
    EXPECT_EQ(folderInfo.st_mode & 0777, 0700u);
}

TEST_F(PropertyListFile, domain_reads_every_kind_of_value_python_writes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const auto values = everyKindOfValue();
    writeWithPython(path(), values);
    const auto read = open()->persistentSnapshot();
    // Dates to the microsecond (Python keeps no more), the rest exactly.
    EXPECT_EQ(jsonText(tagged(PlistValue(read))), jsonText(tagged(PlistValue(values))));
    for (const auto& [key, value] : values) {
        if (value.toDate()) continue;
        EXPECT_EQ(read.at(key), value) << key.toStdString();
    }
}

// An XML property list whose one key holds `levels` arrays, each holding the next (4.5 MB for 300,000).
QByteArray xmlNestedFile(int levels) {
    QByteArray file("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>pinned</key>");
    file += QByteArray("<array>").repeated(levels) + "<string>leaf</string>" + QByteArray("</array>").repeated(levels);
    return file + "</dict>\n</plist>\n";
}

TEST(PropertyListCoding, xml_nesting_is_bounded_before_libplist_builds_it_and_only_real_containers_count) {
    QString error;
    EXPECT_FALSE(PropertyListCoding::decode(xmlNestedFile(300'000), &error));
    EXPECT_EQ(error, QStringLiteral("nested too deeply"));
    EXPECT_FALSE(PropertyListCoding::decode(xmlNestedFile(257), &error));

    // Comments, self-closing containers and text mentioning tags do not nest.
    const QByteArray open = QByteArray("<array>").repeated(1000);
    const QByteArray shallow = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [ <!-- " + open +
                               " --> ]>\n<plist version=\"1.0\"><!-- " + open + " --><dict><key>a</key><array>" +
                               QByteArray("<array/><dict/>").repeated(1000) +
                               "<string>&lt;array&gt;</string></array>"
                               "<key>b</key><array><array><string>x</string></array></array></dict></plist>";
    const auto value = PropertyListCoding::decode(shallow, &error);
    ASSERT_TRUE(value) << error.toStdString();
    ASSERT_TRUE(value->dictionary());
    EXPECT_EQ(value->dictionary()->at(QStringLiteral("a")).array()->size(), 2001u);
    const auto deepest = PropertyListCoding::decode(xmlNestedFile(255), &error);
    EXPECT_TRUE(deepest) << error.toStdString();
}

struct DamagedFileCase {
    const char* name;
    std::function<QByteArray(const QByteArray& goodFile)> damage;
};

void PrintTo(const DamagedFileCase& row, std::ostream* out) {
    *out << row.name;
}

class DamagedPreferencesFile : public TemporaryFolder, public ::testing::WithParamInterface<DamagedFileCase> {};

TEST_P(DamagedPreferencesFile, is_moved_aside_and_never_overwritten) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const QByteArray good = *PropertyListCoding::encodeBinary(PlistValue(everyKindOfValue()));
    const QByteArray damaged = GetParam().damage(good);
    writeFileBytes(path(), damaged);

    StandardErrorCapture standardError;
    auto domain = open();
    const QString said = standardError.finish();
    EXPECT_TRUE(domain->persistentSnapshot().empty());
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("damaged"))) << said.toStdString();

    const QDir preferences(QFileInfo(path()).absolutePath());
    const QStringList aside = preferences.entryList({domainName + QStringLiteral(".plist.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\.damaged-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch());
    const QString asidePath = preferences.filePath(aside.first());
    EXPECT_EQ(fileBytes(asidePath), damaged);
    EXPECT_TRUE(said.contains(asidePath)) << said.toStdString();

    domain->setValue("afterwards", 1);
    domain->flush();
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"afterwards", 1}}));
    EXPECT_EQ(fileBytes(asidePath), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferencesFile,
    ::testing::Values(
        DamagedFileCase{"Garbage", [](const QByteArray&) { return QByteArray("not a property list at all\n"); }},
        DamagedFileCase{"Truncated", [](const QByteArray& good) { return good.left(good.size() / 2); }},
        DamagedFileCase{"TruncatedTrailer", [](const QByteArray& good) { return good.left(good.size() - 5); }},
        DamagedFileCase{"Empty", [](const QByteArray&) { return QByteArray(); }},
        DamagedFileCase{"NotADictionary",
                        [](const QByteArray&) { return *PropertyListCoding::encodeBinary(PlistValue("text")); }},
        DamagedFileCase{"SharedReferencesExpandingToTenMillionValues",
                        [](const QByteArray&) { return expandingFile(7); }},
        DamagedFileCase{"SharedReferencesExpandingPastAnyMemory", [](const QByteArray&) { return expandingFile(20); }},
        DamagedFileCase{"KeyWithANulCharacter",
                        [](const QByteArray&) { return plistlibFile(QStringLiteral("{'dock\\x00': 1}")); }},
        DamagedFileCase{"ArraysNestedTwoHundredThousandDeep",
                        [](const QByteArray&) { return deeplyNestedFile(200'000); }},
        DamagedFileCase{"XmlArraysNestedThreeHundredThousandDeep",
                        [](const QByteArray&) { return xmlNestedFile(300'000); }},
        DamagedFileCase{"ReferencesWiderThanEightBytes",
                        [](const QByteArray& good) {
                            QByteArray damaged = good;
                            damaged[damaged.size() - 32 + 7] = 9; // the trailer's reference size
                            return damaged;
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SharedReferencesCase {
    const char* name;
    std::uint64_t values; // what the file expands to
    bool read;
};

void PrintTo(const SharedReferencesCase& row, std::ostream* out) {
    *out << row.name;
}

class SharedReferences : public ::testing::TestWithParam<SharedReferencesCase> {};

TEST_P(SharedReferences, are_read_as_copies_up_to_the_cap_and_a_file_past_it_is_refused) {
    const QByteArray file = plistlibFile(QStringLiteral("build(%1)").arg(GetParam().values));
    ASSERT_LT(file.size(), 1000);
    QString error;
    const auto value = PropertyListCoding::decode(file, &error);
    if (GetParam().read) {
        ASSERT_TRUE(value) << error.toStdString();
        EXPECT_EQ(valueCount(*value), GetParam().values);
    } else {
        EXPECT_FALSE(value);
        EXPECT_EQ(error,
                  QStringLiteral("it would expand to more than %1 values").arg(PropertyListCoding::maximumValues));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedReferences,
                         ::testing::Values(SharedReferencesCase{"AFew", 1234, true},
                                           SharedReferencesCase{"AtTheCap", PropertyListCoding::maximumValues, true},
                                           SharedReferencesCase{"OnePastTheCap", PropertyListCoding::maximumValues + 1,
                                                                false}),
                         [](const auto& info) { return std::string(info.param.name); });

// How another program changes the file: a whole new file holding `contents`, renamed over it.
bool replaceFile(const QString& path, PlistValue::Dictionary contents) {
    const auto bytes = PropertyListCoding::encodeBinary(PlistValue(std::move(contents)));
    const QString temporary = path + QStringLiteral(".outside");
    QFile file(temporary);
    if (!bytes || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size())
        return false;
    file.close();
    return ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
}

// Another program that rewrites one key of the file in a loop, some milliseconds apart, each time a whole new file
// renamed over it, until it is stopped; it reads the file it changes, so it keeps whatever else the file holds.
class OutsideWriter {
public:
    OutsideWriter(QString path, unsigned seed)
        : m_path(std::move(path))
        , m_random(seed)
        , m_thread([this] { run(); }) {}
    ~OutsideWriter() { stop(); }
    // The last value it put in the file; 0 when it never found a file to change.
    std::int64_t stop() {
        m_stopping = true;
        if (m_thread.joinable()) m_thread.join();
        return m_written;
    }

private:
    void run() {
        while (!m_stopping) {
            auto contents = readPreferencesFile(m_path);
            if (!contents) {
                std::this_thread::yield();
                continue;
            }
            const std::int64_t next = m_written + 1;
            contents->insert_or_assign(QStringLiteral("outside"), next);
            if (!replaceFile(m_path, std::move(*contents))) return;
            m_written = next;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 50)(m_random)));
        }
    }

    const QString m_path;
    std::atomic<bool> m_stopping = false;
    std::mt19937 m_random;
    std::int64_t m_written = 0; // read after the join
    std::thread m_thread;
};

struct KilledWriterCase {
    const char* name;
    bool outsideWriter;
};

class KilledWriter : public TemporaryFolder, public ::testing::WithParamInterface<KilledWriterCase> {};

// With another program rewriting a key meanwhile, every value it wrote before the writer's last save also survives.
TEST_P(KilledWriter, killed_at_random_moments_always_leaves_old_or_new_values) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::int64_t lastReported = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess child;
        child.start(QStringLiteral(PREFERENCES_WRITER_CHILD), {path()});
        ASSERT_TRUE(child.waitForStarted(10000));
        std::optional<OutsideWriter> outside;
        if (GetParam().outsideWriter) outside.emplace(path(), unsigned(random()));
        // Kill it after a random number of saves, or while it is still opening the file.
        int saves = std::uniform_int_distribution<int>(0, 12)(random);
        QByteArray output;
        auto reported = [&] { return output.count('\n'); };
        auto readUntilReported = [&](int count) {
            while (reported() < count) {
                ASSERT_TRUE(child.waitForReadyRead(10000)) << child.readAllStandardError().constData();
                output += child.readAllStandardOutput();
            }
        };
        ASSERT_NO_FATAL_FAILURE(readUntilReported(saves));
        // The other program stops; a save of the writer that is under way then, or the next, has to keep its
        // last value.
        std::int64_t outsideValue = 0;
        if (outside) {
            outsideValue = outside->stop();
            ASSERT_NO_FATAL_FAILURE(readUntilReported(int(reported()) + 1));
        }
        // Then at a random moment of the save that follows.
        child.waitForFinished(std::uniform_int_distribution<int>(0, 10)(random));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        output += child.readAllStandardOutput();
        const QList<QByteArray> lines = output.trimmed().split('\n');
        if (!output.trimmed().isEmpty()) lastReported = lines.last().toLongLong();

        const auto contents = readPreferencesFile(path());
        if (lastReported == 0 && !contents) continue; // killed before its first save
        ASSERT_TRUE(contents.has_value());
        const std::int64_t counter = contents->at("counter").toInt().value();
        // What was reported saved is there; the save in flight may or may not have landed.
        EXPECT_TRUE(counter == lastReported || counter == lastReported + 1) << counter << " vs " << lastReported;
        EXPECT_EQ(contents->at("pair"), PlistValue(PlistValue::Array{counter, counter}));
        EXPECT_EQ(contents->at("payload"), PlistValue(QString(65536, QChar(char16_t(u'a' + counter % 26)))));
        if (outsideValue > 0) {
            const auto kept = contents->find(QStringLiteral("outside"));
            ASSERT_NE(kept, contents->end()) << "the other program's key is gone";
            EXPECT_EQ(kept->second, PlistValue(outsideValue)) << "an older value of the other program's key came back";
        }
        const QJsonObject python = readWithPython(path()).toObject();
        EXPECT_EQ(python["dict"]["counter"], tagged(counter));
        lastReported = counter;
    }
    EXPECT_TRUE(
        QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledWriter,
                         ::testing::Values(KilledWriterCase{"Alone", false},
                                           KilledWriterCase{"WithAnotherProgramRewritingAKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

using PreferencesSaving = TemporaryFolder;

// Puts a file in the preferences folder's place, the folder moved aside beside it, so that no save can write there
// (as on a full disk); `unblockFolder` puts the folder back.
namespace {
void blockFolder(const QString& folderPath) {
    ASSERT_TRUE(QDir().rename(folderPath, folderPath + QStringLiteral(".away")));
    QFile blocker(folderPath);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

void unblockFolder(const QString& folderPath) {
    ASSERT_TRUE(QFile::remove(folderPath));
    ASSERT_TRUE(QDir().rename(folderPath + QStringLiteral(".away"), folderPath));
}
} // namespace

TEST_F(PreferencesSaving, a_burst_of_writes_is_saved_once_after_it) {
    auto domain = open();
    for (int i = 0; i < 10; ++i)
        domain->setValue(QStringLiteral("key%1").arg(i), i);
    EXPECT_EQ(scheduler.scheduledCount(), 1u);
    EXPECT_FALSE(QFile::exists(path()));

    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path()); }));
    EXPECT_EQ(readPreferencesFile(path())->size(), 10u);
    // Nothing is left to save: flushing does not write the file again.
    const ino_t saved = inodeOf(path());
    domain->flush();
    EXPECT_EQ(inodeOf(path()), saved);

    domain->setValue(QStringLiteral("key0"), 100);
    EXPECT_EQ(scheduler.scheduledCount(), 2u);
}

TEST_F(PreferencesSaving, flush_saves_at_once_and_never_saves_registered_defaults) {
    auto domain = open();
    int built = 0;
    domain->registerDefaults({{"registered", 1}});
    for (int i = 0; i < 3; ++i)
        domain->registerDefaultOnce("once", [&] {
            ++built;
            return std::optional<PlistValue>(PlistValue("default"));
        });
    domain->setValue("written", 2);
    domain->setValue("equalToDefault", 3);
    domain->registerDefaults({{"equalToDefault", 3}});
    domain->flush();

    EXPECT_EQ(built, 1);
    EXPECT_EQ(domain->value("once"), PlistValue("default"));
    EXPECT_EQ(domain->value("registered"), PlistValue(1));
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"written", 2}, {"equalToDefault", 3}}));
    EXPECT_EQ(domain->persistentSnapshot(), (PlistValue::Dictionary{{"written", 2}, {"equalToDefault", 3}}));

    domain->removeValue("written");
    domain->flush();
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"equalToDefault", 3}}));
}

// A backup import writes every key once: what tells those writes from another writer's is gone once they are saved,
// and another writer's later change is still taken in around a write not saved yet.
TEST_F(PreferencesSaving, keeps_no_bookkeeping_for_saved_writes_and_still_tells_them_from_another_writers) {
    auto domain = open();
    for (int i = 0; i < 10000; ++i)
        domain->setValue(QStringLiteral("key%1").arg(i), i);
    domain->removeValue(QStringLiteral("key0"));
    EXPECT_EQ(domain->trackedWriteCountForTesting(), 10000u);
    ASSERT_TRUE(domain->flush());
    EXPECT_EQ(domain->trackedWriteCountForTesting(), 0u);

    domain->setValue(QStringLiteral("key1"), "mine"); // not saved yet
    EXPECT_EQ(domain->trackedWriteCountForTesting(), 1u);
    writeWithPython(path(), {{"key1", "theirs"}, {"key2", "theirs"}});
    ASSERT_TRUE(waitUntil([&] { return domain->value(QStringLiteral("key2")) == PlistValue("theirs"); }));
    EXPECT_EQ(domain->value(QStringLiteral("key1")), PlistValue("mine"));
    EXPECT_FALSE(domain->value(QStringLiteral("key3"))) << "a saved write the other writer removed";
    ASSERT_TRUE(domain->flush());
    EXPECT_EQ(domain->trackedWriteCountForTesting(), 0u);
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"key1", "mine"}, {"key2", "theirs"}}));
}

TEST_F(PreferencesSaving, a_value_no_file_can_hold_is_refused_and_the_rest_still_saves) {
    auto domain = open();
    StandardErrorCapture standardError;
    domain->setValue("withNul", QString(QStringLiteral("a%1b")).arg(QChar(0)));
    EXPECT_EQ(standardError.finish().count(QLatin1Char('\n')), 1);
    domain->setValue("fine", 1);
    domain->flush();
    EXPECT_EQ(domain->value("withNul"), std::nullopt);
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"fine", 1}}));
}

TEST_F(PreferencesSaving, a_file_changed_on_disk_that_cannot_be_read_is_never_replaced) {
    auto domain = open();
    domain->setValue("a", 1);
    ASSERT_TRUE(domain->flush());
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    domain->setValue("b", 2);

    StandardErrorCapture standardError;
    EXPECT_FALSE(domain->flush());
    EXPECT_FALSE(domain->flush());
    const QString said = standardError.finish();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 2) << "every failed flush says so: " << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("could not be saved"))) << said.toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // Nothing was lost: once the path is free again the next flush writes it all.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(domain->flush());
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"a", 1}, {"b", 2}}));
}

// A save that cannot write (a full disk, a folder that cannot be written: here the folder's place taken by a file) is
// tried again on a short schedule of bounded delays until it writes, without waiting for another change; the old file
// stays whole meanwhile, and the run of failures is announced and logged once, not at every try.
TEST_F(PreferencesSaving, a_save_that_cannot_write_is_tried_again_until_it_writes_and_announced_once) {
    auto domain = open();
    domain->setValue("a", 1);
    ASSERT_TRUE(domain->flush());
    const QString folderPath = QFileInfo(path()).absolutePath();
    const QString away = folderPath + QStringLiteral(".away");
    ASSERT_NO_FATAL_FAILURE(blockFolder(folderPath));
    std::atomic<int> announced = 0;
    QObject::connect(domain.get(), &platform::PreferencesDomain::saveFailed, [&](const QString& reason) {
        EXPECT_FALSE(reason.isEmpty());
        ++announced;
    });

    StandardErrorCapture standardError;
    domain->setValue("b", 2);
    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    // (The save the first write scheduled is due then too: the flush did not take it back.)
    ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() >= 1; }));
    const std::size_t first = domain->failedSaveCountForTesting();
    std::chrono::milliseconds delay = PropertyListPreferencesDomain::firstRetryDelay;
    for (std::size_t failed = first + 1; failed <= first + 5; ++failed) {
        scheduler.advance(delay);
        ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() == failed; })) << "no try " << failed;
        delay = std::min(delay * 2, PropertyListPreferencesDomain::longestRetryDelay);
    }
    EXPECT_EQ(delay, PropertyListPreferencesDomain::longestRetryDelay) << "the delays grow to their bound";
    const QString said = standardError.finish();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(readPreferencesFile(away + u'/' + QFileInfo(path()).fileName()), (PlistValue::Dictionary{{"a", 1}}));

    // Room again: the next try, at most the longest delay later, writes the change made before.
    ASSERT_NO_FATAL_FAILURE(unblockFolder(folderPath));
    scheduler.advance(PropertyListPreferencesDomain::longestRetryDelay);
    EXPECT_TRUE(waitUntil([&] { return readPreferencesFile(path()) == PlistValue::Dictionary{{"a", 1}, {"b", 2}}; }));
    EXPECT_EQ(domain->failedSaveCountForTesting(), first + 5);

    // A later run of failures is announced again, and its first retry comes after the first delay again.
    ASSERT_NO_FATAL_FAILURE(blockFolder(folderPath));
    domain->setValue("c", 3);
    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() == first + 6; }));
    scheduler.advance(PropertyListPreferencesDomain::firstRetryDelay);
    ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() == first + 7; }));
    EXPECT_EQ(announced, 2);
    ASSERT_NO_FATAL_FAILURE(unblockFolder(folderPath));
}

// A change made while a failed save waits for its longest retry is tried as soon as any change is, and written as
// soon as there is room, not at the retry; the failures it meets belong to the run already announced.
TEST_F(PreferencesSaving, a_change_made_while_a_failed_save_waits_to_retry_is_tried_after_the_save_delay) {
    auto domain = open();
    domain->setValue("a", 1);
    ASSERT_TRUE(domain->flush());
    const QString folderPath = QFileInfo(path()).absolutePath();
    ASSERT_NO_FATAL_FAILURE(blockFolder(folderPath));
    std::atomic<int> announced = 0;
    QObject::connect(domain.get(), &platform::PreferencesDomain::saveFailed, [&](const QString&) { ++announced; });

    StandardErrorCapture standardError;
    domain->setValue("b", 2);
    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() >= 1; }));
    std::size_t failed = domain->failedSaveCountForTesting();
    for (auto delay : {500ms, 1000ms, 2000ms}) {
        scheduler.advance(delay);
        ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() == failed + 1; }));
        ++failed;
    }
    // The next retry is the longest delay away; a change is tried after the save delay.
    domain->setValue("c", 3);
    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return domain->failedSaveCountForTesting() == failed + 1; })) << "the change waited";
    ++failed;

    ASSERT_NO_FATAL_FAILURE(unblockFolder(folderPath));
    domain->setValue("d", 4);
    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    EXPECT_TRUE(waitUntil([&] {
        return readPreferencesFile(path()) == PlistValue::Dictionary{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    })) << "the change waited for the retry";
    // The retries left in the queue find nothing to do.
    scheduler.advance(PropertyListPreferencesDomain::longestRetryDelay);
    EXPECT_TRUE(domain->flush());
    EXPECT_EQ(domain->failedSaveCountForTesting(), failed);
    EXPECT_EQ(announced, 1);
    const QString said = standardError.finish();
    EXPECT_EQ(said.count(QStringLiteral("could not be saved")), 1) << said.toStdString();
}

TEST_F(PreferencesSaving, a_file_damaged_on_disk_is_moved_aside_before_a_save_replaces_it) {
    auto domain = open();
    domain->setValue("a", 1);
    ASSERT_TRUE(domain->flush());
    const QByteArray damaged("damaged in place by another program\n");
    writeFileBytes(path(), damaged);
    domain->setValue("b", 2);

    StandardErrorCapture standardError;
    EXPECT_TRUE(domain->flush());
    const QString said = standardError.finish();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("damaged"))) << said.toStdString();
    const QDir preferences(QFileInfo(path()).absolutePath());
    const QStringList aside = preferences.entryList({domainName + QStringLiteral(".plist.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(preferences.filePath(aside.first())), damaged);
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"a", 1}, {"b", 2}}));
}

// Another program rewriting the file in place, as `Path.write_bytes` does: it empties the file and writes half of
// the new contents, then holds it half-written until another reader has read the file once and closed it, and
// writes the rest. Signalled, never timed.
class InPlaceWriter {
public:
    InPlaceWriter(const QString& path, QByteArray bytes)
        : m_watch(::inotify_init1(IN_CLOEXEC))
        , m_thread([this, path = QFile::encodeName(path), bytes = std::move(bytes)] {
            const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) {
                m_halfWritten.store(true);
                return;
            }
            // Watched before the half goes out, so no read of it is missed.
            ::inotify_add_watch(m_watch, path.constData(), IN_ACCESS | IN_CLOSE_NOWRITE);
            const qsizetype half = bytes.size() / 2;
            bool written = ::write(fd, bytes.constData(), std::size_t(half)) == half;
            m_halfWritten.store(true);
            waitForOneRead();
            written = written &&
                      ::write(fd, bytes.constData() + half, std::size_t(bytes.size() - half)) == bytes.size() - half;
            ::close(fd);
            m_done.store(written);
        }) {
        while (!m_halfWritten.load())
            std::this_thread::yield();
    }
    ~InPlaceWriter() {
        finish();
        if (m_watch >= 0) ::close(m_watch);
    }
    bool finish() {
        if (m_thread.joinable()) m_thread.join();
        return m_done.load();
    }

private:
    // A read of the file followed by a close without writing; bounded, should no reader ever come.
    void waitForOneRead() {
        bool accessed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd ready{m_watch, POLLIN, 0};
            if (::poll(&ready, 1, 20000) <= 0) return;
            const ssize_t count = ::read(m_watch, buffer, sizeof buffer);
            if (count <= 0) return;
            for (ssize_t offset = 0; offset < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                accessed = accessed || (event->mask & IN_ACCESS);
                if (accessed && (event->mask & IN_CLOSE_NOWRITE)) return;
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    const int m_watch;
    std::atomic<bool> m_halfWritten{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Another program rewriting the file in place slowly, a piece at a time: it empties the file and writes the first
// piece, then appends each further piece after `gap`, opening and closing the file for each (so that every piece
// is a change the dock is told of).
class PieceByPieceWriter {
public:
    PieceByPieceWriter(const QString& path, QByteArray bytes, int pieces, std::chrono::milliseconds gap)
        : m_thread([this, path = QFile::encodeName(path), bytes = std::move(bytes), pieces, gap] {
            const qsizetype size = (bytes.size() + pieces - 1) / pieces;
            bool written = true;
            for (qsizetype at = 0; written && at < bytes.size(); at += size) {
                if (at > 0) std::this_thread::sleep_for(gap);
                const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | (at == 0 ? O_TRUNC : O_APPEND));
                const qsizetype count = std::min(size, bytes.size() - at);
                written = fd >= 0 && ::write(fd, bytes.constData() + at, std::size_t(count)) == count;
                if (fd >= 0) ::close(fd);
                m_started.store(true);
            }
            m_written.store(written);
            m_done.store(true);
        }) {
        while (!m_started.load())
            std::this_thread::yield();
    }
    ~PieceByPieceWriter() { finish(); }
    bool done() const { return m_done.load(); }
    bool finish() {
        if (m_thread.joinable()) m_thread.join();
        return m_written.load();
    }

private:
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_written{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

QStringList filesMovedAside(const QString& path) {
    return QDir(QFileInfo(path).absolutePath())
        .entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

using PreferencesRewrittenInPlace = TemporaryFolder;

TEST_F(PreferencesRewrittenInPlace, a_file_half_written_at_open_is_read_once_the_writer_is_done) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const PlistValue::Dictionary values{{"hasCompletedOnboarding", true}, {"profile", "work"}};
    writeFileBytes(path(), *PropertyListCoding::encodeBinary(PlistValue(PlistValue::Dictionary{{"old", 1}})));
    InPlaceWriter writer(path(), *PropertyListCoding::encodeBinary(PlistValue(values)));
    auto domain = open();
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(domain->persistentSnapshot(), values);
    EXPECT_TRUE(filesMovedAside(path()).isEmpty());
}

TEST_F(PreferencesRewrittenInPlace, a_save_during_a_rewrite_in_place_keeps_the_writers_values) {
    auto domain = open();
    domain->setValue("mine", 1);
    ASSERT_TRUE(domain->flush());
    InPlaceWriter writer(
        path(), *PropertyListCoding::encodeBinary(PlistValue(PlistValue::Dictionary{{"mine", 1}, {"theirs", 2}})));
    domain->setValue("later", 3);
    EXPECT_TRUE(domain->flush());
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"later", 3}, {"mine", 1}, {"theirs", 2}}));
    EXPECT_TRUE(filesMovedAside(path()).isEmpty());
}

// The save waits for the writer to finish, holding the file: the main thread's re-reads at each of the writer's
// pieces must not wait for it, and nothing either side wrote is lost.
TEST_F(PreferencesRewrittenInPlace, the_main_thread_never_waits_for_a_save_that_waits_for_the_writer) {
    auto domain = open();
    domain->setValue("mine", 1);
    ASSERT_TRUE(domain->flush());
    QCoreApplication::processEvents(); // our own save's notice
    const PlistValue::Dictionary theirs{{"mine", 1}, {"theirs", QString(4096, QLatin1Char('x'))}};
    constexpr int pieces = 40;
    constexpr auto gap = 40ms; // well under the save's look period, so that the file changes at every look
    const auto writing = pieces * gap;
    PieceByPieceWriter writer(path(), *PropertyListCoding::encodeBinary(PlistValue(theirs)), pieces, gap);
    domain->setValue("later", 3);
    scheduler.advance(PropertyListPreferencesDomain::saveDelay); // the save starts on its queue

    std::chrono::steady_clock::duration longest{};
    while (!writer.done()) {
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(2ms); // the pace of the polling, not a wait for an effect
    }
    ASSERT_TRUE(writer.finish());
    EXPECT_LT(longest, writing / 4) << "the main thread waited "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
                                    << " ms in one turn of its loop";

    ASSERT_TRUE(domain->flush());
    PlistValue::Dictionary expected = theirs;
    expected.insert_or_assign("later", 3);
    EXPECT_EQ(readPreferencesFile(path()), expected);
    EXPECT_TRUE(waitUntil([&] { return domain->persistentSnapshot() == expected; }));
    EXPECT_TRUE(filesMovedAside(path()).isEmpty());
}

// At the program's start the open waits on the event loop: the main thread answers while the writer keeps writing,
// and the domain says it is opening until it has the writer's whole file, which it then holds.
// 20 pieces write for 0.8 s; 100 for 4 s, longer than the open waits before it says the file keeps changing.
class PreferencesRewrittenInPlaceAtOpen : public PreferencesRewrittenInPlace,
                                          public ::testing::WithParamInterface<int> {};

TEST_P(PreferencesRewrittenInPlaceAtOpen,
       an_open_on_the_event_loop_answers_while_the_writer_writes_and_holds_its_file) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    writeFileBytes(path(), *PropertyListCoding::encodeBinary(PlistValue(PlistValue::Dictionary{{"old", 1}})));
    const PlistValue::Dictionary values{{"hasCompletedOnboarding", true}, {"theirs", QString(4096, QLatin1Char('x'))}};
    const int pieces = GetParam();
    constexpr auto gap = 40ms; // well under the still period, so that the file changes at every look
    const auto writing = pieces * gap;
    PieceByPieceWriter writer(path(), *PropertyListCoding::encodeBinary(PlistValue(values)), pieces, gap);

    auto start = std::chrono::steady_clock::now();
    auto domain = std::make_unique<PropertyListPreferencesDomain>(domainName, path(), scheduler,
                                                                  PropertyListPreferencesDomain::OpenWait::onEventLoop);
    std::chrono::steady_clock::duration longest = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(domain->isOpening());
    EXPECT_TRUE(domain->persistentSnapshot().empty());
    std::optional<PlistValue::Dictionary> whenOpened;
    QObject::connect(domain.get(), &PropertyListPreferencesDomain::opened,
                     [&] { whenOpened = domain->persistentSnapshot(); });

    const auto limit = std::chrono::steady_clock::now() + 20s;
    while ((!writer.done() || domain->isOpening()) && std::chrono::steady_clock::now() < limit) {
        start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(2ms); // the pace of the polling, not a wait for an effect
    }
    ASSERT_TRUE(writer.finish());
    EXPECT_LT(longest, writing / 4) << "the main thread waited "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
                                    << " ms in one turn of its loop";
    ASSERT_FALSE(domain->isOpening());
    ASSERT_TRUE(whenOpened);
    EXPECT_EQ(*whenOpened, values) << "decided before the writer was done";
    EXPECT_TRUE(filesMovedAside(path()).isEmpty());
    domain->setValue("mine", 2);
    ASSERT_TRUE(domain->flush());
    PlistValue::Dictionary expected = values;
    expected.insert_or_assign("mine", 2);
    EXPECT_EQ(readPreferencesFile(path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, PreferencesRewrittenInPlaceAtOpen, ::testing::Values(20, 100),
                         [](const auto& info) { return info.param == 20 ? "brief" : "longer_than_the_settle_limit"; });

TEST_F(PreferencesRewrittenInPlace, an_open_on_the_event_loop_moves_a_damaged_file_aside_once_it_has_been_still) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const QByteArray damaged("damaged for good\n");
    writeFileBytes(path(), damaged);
    StandardErrorCapture standardError;
    auto domain = std::make_unique<PropertyListPreferencesDomain>(domainName, path(), scheduler,
                                                                  PropertyListPreferencesDomain::OpenWait::onEventLoop);
    EXPECT_TRUE(domain->isOpening());
    EXPECT_TRUE(filesMovedAside(path()).isEmpty()) << "moved before it was seen still";
    bool opened = false;
    QObject::connect(domain.get(), &PropertyListPreferencesDomain::opened, [&] { opened = true; });
    ASSERT_TRUE(waitUntil([&] { return !domain->isOpening(); }));
    const QString said = standardError.finish();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(said.contains(QStringLiteral("damaged"))) << said.toStdString();
    const QStringList aside = filesMovedAside(path());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(QFileInfo(path()).absoluteDir().filePath(aside.first())), damaged);
    EXPECT_TRUE(domain->persistentSnapshot().empty());
    domain->setValue("fresh", 1);
    ASSERT_TRUE(domain->flush());
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"fresh", 1}}));
}

// Peak resident memory of the process, in bytes.
qint64 peakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A 2 GB file that takes no disk: nothing may read it whole.
void makeHugeSparseFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
    ::close(fd);
}

TEST_F(PreferencesSaving, a_huge_file_in_its_place_is_never_read_and_moved_aside_before_a_save) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    makeHugeSparseFile(path());
    const qint64 peakBefore = peakResidentBytes();
    {
        StandardErrorCapture standardError;
        auto domain = open();
        const QString said = standardError.finish();
        EXPECT_TRUE(domain->persistentSnapshot().empty());
        EXPECT_TRUE(said.contains(QStringLiteral("larger than 64 MiB"))) << said.toStdString();
        EXPECT_EQ(filesMovedAside(path()).size(), 1);
    }

    // Renamed over the file of a running domain: a re-read leaves it alone, the next save moves it aside.
    auto domain = open();
    domain->setValue("kept", 1);
    ASSERT_TRUE(domain->flush());
    const QString huge = folder.filePath(QStringLiteral("huge"));
    makeHugeSparseFile(huge);
    ASSERT_EQ(::rename(QFile::encodeName(huge).constData(), QFile::encodeName(path()).constData()), 0);
    QCoreApplication::processEvents(); // a re-read, should the folder's notice be in already
    EXPECT_EQ(domain->persistentSnapshot(), (PlistValue::Dictionary{{"kept", 1}}));
    domain->setValue("more", 2);
    StandardErrorCapture standardError;
    EXPECT_TRUE(domain->flush());
    standardError.finish();
    EXPECT_EQ(readPreferencesFile(path()), (PlistValue::Dictionary{{"kept", 1}, {"more", 2}}));
    EXPECT_EQ(filesMovedAside(path()).size(), 2);
    EXPECT_LT(peakResidentBytes() - peakBefore, qint64(256) << 20) << "the huge file was read";
}

struct LinkedFileCase {
    const char* name;
    const char* target; // of the link in the preferences folder; empty for the file kept elsewhere, by its full path
    PlistValue::Dictionary linked; // what the file holds through the link
};

void PrintTo(const LinkedFileCase& row, std::ostream* out) {
    *out << row.name;
}

class LinkedPreferencesFile : public TemporaryFolder, public ::testing::WithParamInterface<LinkedFileCase> {};

// A preferences file that is a link to a file kept elsewhere is saved in one round, not taken for another
// program's file at each try; a link to nothing is replaced and leaves nothing behind.
TEST_P(LinkedPreferencesFile, is_saved_at_the_first_try) {
    const QString elsewhere = folder.filePath(QStringLiteral("settings/preferences.plist"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    ASSERT_TRUE(replaceFile(elsewhere, {{"theirs", 1}}));
    const QByteArray target = *GetParam().target ? QByteArray(GetParam().target) : QFile::encodeName(elsewhere);
    ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(path()).constData()), 0);
    auto domain = open();
    ASSERT_EQ(domain->persistentSnapshot(), GetParam().linked);
    int rounds = 0;
    domain->setSaveStepHookForTesting([&](PropertyListPreferencesDomain::SaveStep step) {
        if (step == PropertyListPreferencesDomain::SaveStep::temporaryWritten) ++rounds;
    });

    domain->setValue("mine", 2);
    StandardErrorCapture standardError;
    ASSERT_TRUE(domain->flush());
    EXPECT_EQ(standardError.finish(), QString());
    EXPECT_EQ(rounds, 1);
    PlistValue::Dictionary saved = GetParam().linked;
    saved.insert_or_assign("mine", 2);
    EXPECT_EQ(readPreferencesFile(path()), saved);
    EXPECT_EQ(
        QFileInfo(path()).dir().entryList({QStringLiteral(".*.plist.*")}, QDir::Files | QDir::Hidden | QDir::System),
        QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedPreferencesFile,
                         ::testing::Values(LinkedFileCase{"Absolute", "", {{"theirs", 1}}},
                                           LinkedFileCase{"Relative", "../settings/preferences.plist", {{"theirs", 1}}},
                                           LinkedFileCase{"ToNothing", "../settings/missing.plist", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoticeCase {
    const char* name;
    std::function<void(platform::PreferencesDomain&)> setUp;
    std::function<void(platform::PreferencesDomain&)> act;
    std::vector<Notice> expected;
};

void PrintTo(const NoticeCase& row, std::ostream* out) {
    *out << row.name;
}

class PreferencesNotices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(PreferencesNotices, carry_the_old_and_new_effective_values) {
    PropertyListPreferencesDomain domain(domainName);
    GetParam().setUp(domain);
    NoticeRecorder recorder(domain);
    GetParam().act(domain);
    EXPECT_EQ(recorder.notices(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesNotices,
    ::testing::Values(
        NoticeCase{"FirstWrite", [](auto&) {}, [](auto& d) { d.setValue("k", 1); }, noticesOfChange("k", {}, 1)},
        NoticeCase{"Overwrite", [](auto& d) { d.setValue("k", 1); }, [](auto& d) { d.setValue("k", "two"); },
                   noticesOfChange("k", 1, "two")},
        NoticeCase{"SameValue", [](auto& d) { d.setValue("k", 1); }, [](auto& d) { d.setValue("k", 1); }, {}},
        NoticeCase{"IntegerToEqualReal", [](auto& d) { d.setValue("k", 1); }, [](auto& d) { d.setValue("k", 1.0); },
                   noticesOfChange("k", 1, 1.0)},
        NoticeCase{"WriteEqualToDefault",
                   [](auto& d) {
                       d.registerDefaults({{"k", 5}});
                   },
                   [](auto& d) { d.setValue("k", 5); },
                   {}},
        NoticeCase{"RemoveFallsBackToDefault",
                   [](auto& d) {
                       d.registerDefaults({{"k", 5}});
                       d.setValue("k", 6);
                   },
                   [](auto& d) { d.removeValue("k"); }, noticesOfChange("k", 6, 5)},
        NoticeCase{"RemoveWithoutDefault", [](auto& d) { d.setValue("k", 6); }, [](auto& d) { d.removeValue("k"); },
                   noticesOfChange("k", 6, {})},
        NoticeCase{"RemoveMissing", [](auto&) {}, [](auto& d) { d.removeValue("k"); }, {}},
        NoticeCase{"RegisterDefault", [](auto&) {},
                   [](auto& d) {
                       d.registerDefaults({{"k", 5}});
                   },
                   noticesOfChange("k", {}, 5)},
        NoticeCase{"RegisterUnderWrittenValue",
                   [](auto& d) { d.setValue("k", 1); },
                   [](auto& d) {
                       d.registerDefaults({{"k", 5}});
                   },
                   {}},
        NoticeCase{"RegisterOnceWithoutDefault",
                   [](auto&) {},
                   [](auto& d) { d.registerDefaultOnce("k", [] { return std::optional<PlistValue>(); }); },
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesDomainThreads, writes_and_first_registrations_from_many_threads_are_all_kept) {
    PropertyListPreferencesDomain domain(domainName);
    NoticeRecorder recorder(domain);
    std::atomic<int> built = 0;
    std::atomic<int> sawNoDefault = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                domain.registerDefaultOnce("shared", [&] {
                    ++built;
                    std::this_thread::sleep_for(1ms); // a slow default: the other threads must wait for it
                    return std::optional<PlistValue>(PlistValue("default"));
                });
                if (domain.value("shared") != PlistValue("default")) ++sawNoDefault;
                domain.setValue(QStringLiteral("t%1.%2").arg(t).arg(i), i);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(sawNoDefault, 0);
    EXPECT_EQ(domain.persistentSnapshot().size(), 800u);
    EXPECT_EQ(recorder.notices().size(), 2u * (800 + 1));
}

// Each change's prior and change notices agree, nothing comes between them, and no change leaves the value as it was.
TEST(PreferencesDomainThreads, writes_of_one_key_from_two_threads_give_paired_notices) {
    PropertyListPreferencesDomain domain(domainName);
    NoticeRecorder recorder(domain);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                domain.setValue("shared", (i + t) % 3);
        });
    for (auto& thread : threads)
        thread.join();

    const auto notices = recorder.notices();
    ASSERT_EQ(notices.size() % 2, 0u);
    std::optional<PlistValue> current;
    for (std::size_t i = 0; i < notices.size(); i += 2) {
        const Notice& prior = notices[i];
        const Notice& change = notices[i + 1];
        SCOPED_TRACE("notice " + std::to_string(i));
        ASSERT_TRUE(prior.prior);
        ASSERT_FALSE(change.prior);
        EXPECT_EQ(prior.oldValue, current);
        EXPECT_EQ(prior.newValue, current) << "the domain still reads the old value during the prior notice";
        EXPECT_EQ(change.oldValue, current);
        EXPECT_NE(change.newValue, change.oldValue);
        current = change.newValue;
    }
    EXPECT_EQ(current, domain.value("shared"));
}

using PreferencesReread = TemporaryFolder;

TEST_F(PreferencesReread, another_writers_change_is_reread_while_unsaved_local_writes_stay) {
    auto domain = open();
    domain->setValue("changed", 1);
    domain->setValue("removed", 1);
    domain->setValue("kept", 1);
    domain->flush();
    domain->setValue("local", 5); // not saved yet
    NoticeRecorder recorder(*domain);

    writeWithPython(path(), {{"changed", 2}, {"kept", 1}, {"local", 9}, {"added", "new"}});
    ASSERT_TRUE(waitUntil([&] { return recorder.notices().size() >= 6; }));

    std::vector<Notice> expected;
    for (const auto& [key, oldValue, newValue] :
         std::vector<std::tuple<QString, std::optional<PlistValue>, std::optional<PlistValue>>>{
             {"added", {}, "new"}, {"changed", 1, 2}, {"removed", 1, {}}})
        expected.push_back({true, key, oldValue, oldValue});
    for (const auto& [key, oldValue, newValue] :
         std::vector<std::tuple<QString, std::optional<PlistValue>, std::optional<PlistValue>>>{
             {"added", {}, "new"}, {"changed", 1, 2}, {"removed", 1, {}}})
        expected.push_back({false, key, oldValue, newValue});
    EXPECT_EQ(recorder.notices(), expected);
    const PlistValue::Dictionary merged{{"added", "new"}, {"changed", 2}, {"kept", 1}, {"local", 5}};
    EXPECT_EQ(domain->persistentSnapshot(), merged);

    scheduler.advance(PropertyListPreferencesDomain::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return readPreferencesFile(path()) == merged; }));
}

TEST_F(PreferencesReread, a_save_keeps_another_writers_change_that_is_not_reread_yet) {
    auto domain = open();
    domain->setValue("theirs", 1);
    domain->flush();
    NoticeRecorder recorder(*domain);

    // The event loop does not run: the change is saved over before the domain has seen it.
    writeWithPython(path(), {{"theirs", 2}, {"other", 3}});
    domain->setValue("mine", 4);
    domain->flush();
    const PlistValue::Dictionary merged{{"theirs", 2}, {"other", 3}, {"mine", 4}};
    EXPECT_EQ(readPreferencesFile(path()), merged);

    ASSERT_TRUE(waitUntil([&] { return domain->persistentSnapshot() == merged; }));
    const auto notices = recorder.notices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), Notice{false, "theirs", 1, 2}), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), Notice{false, "other", {}, 3}), notices.end());
}

struct OutsideWriteCase {
    const char* name;
    PropertyListPreferencesDomain::SaveStep step;
};

void PrintTo(const OutsideWriteCase& row, std::ostream* out) {
    *out << row.name;
}

class OutsideWriteDuringSave : public TemporaryFolder, public ::testing::WithParamInterface<OutsideWriteCase> {};

// Another program's new file lands after the save's first look at the file: before its look just before the rename,
// or after it. The other program's key survives the save, and the keys written here keep their values.
TEST_P(OutsideWriteDuringSave, is_merged_and_the_keys_written_here_win) {
    auto domain = open();
    domain->setValue("shared", "old");
    domain->setValue("kept", 1);
    ASSERT_TRUE(domain->flush());
    bool wrote = false;
    domain->setSaveStepHookForTesting([&](PropertyListPreferencesDomain::SaveStep step) {
        if (step != GetParam().step || wrote) return;
        wrote = true;
        auto contents = readPreferencesFile(path());
        ASSERT_TRUE(contents);
        contents->insert_or_assign("outside", 7);
        contents->insert_or_assign("shared", "theirs");
        ASSERT_TRUE(replaceFile(path(), std::move(*contents)));
    });
    domain->setValue("shared", "mine");
    domain->setValue("local", 2);
    ASSERT_TRUE(domain->flush());
    domain->setSaveStepHookForTesting({});
    ASSERT_TRUE(wrote);

    const PlistValue::Dictionary merged{{"shared", "mine"}, {"kept", 1}, {"local", 2}, {"outside", 7}};
    EXPECT_EQ(readPreferencesFile(path()), merged);
    EXPECT_EQ(QFileInfo(path()).dir().entryList({QStringLiteral(".*.plist.*")}, QDir::Files | QDir::Hidden),
              QStringList())
        << "the file the save displaced is left behind";
    EXPECT_TRUE(waitUntil([&] { return domain->persistentSnapshot() == merged; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideWriteDuringSave,
    ::testing::Values(OutsideWriteCase{"BeforeTheLastLook", PropertyListPreferencesDomain::SaveStep::temporaryWritten},
                      OutsideWriteCase{"AfterTheLastLook", PropertyListPreferencesDomain::SaveStep::aboutToPlace}),
    [](const auto& info) { return std::string(info.param.name); });

// A platform with only a scheduler, whose files live under `root`.
std::unique_ptr<platform::Platform> platformUnder(const QTemporaryDir& root) {
    platform::FileLocations locations(
        {root.filePath("config"), root.filePath("data"), root.filePath("run"), root.path()});
    platform::Platform::Facilities facilities;
    facilities.scheduler = std::make_unique<ManualScheduler>();
    return std::make_unique<platform::Platform>(platform::Backend::sim, locations, std::move(facilities));
}

TEST(PlatformPreferences, application_preferences_live_in_the_product_preferences_file) {
    QTemporaryDir root;
    const auto owned = platformUnder(root);
    platform::Platform& platform = *owned;

    auto& preferences = platform.applicationPreferences();
    EXPECT_EQ(&preferences, &platform.applicationPreferences());
    EXPECT_EQ(preferences.name(), domainName);
    preferences.setValue("hasCompletedOnboarding", true);
    preferences.flush();
    EXPECT_EQ(readPreferencesFile(root.filePath("config/VovudidaZov/com.vovudidazov.quayline.plist")),
              (PlistValue::Dictionary{{"hasCompletedOnboarding", true}}));
}

TEST(PlatformPreferences, application_preferences_asked_for_first_on_other_threads_are_one_domain_on_the_main_thread) {
    QTemporaryDir root;
    const auto owned = platformUnder(root);
    platform::Platform& platform = *owned;

    std::array<platform::PreferencesDomain*, 4> seen{};
    std::vector<std::thread> threads;
    for (auto& domain : seen)
        threads.emplace_back([&] { domain = &platform.applicationPreferences(); });
    for (auto& thread : threads)
        thread.join();
    for (auto* domain : seen)
        EXPECT_EQ(domain, seen[0]);
    platform::PreferencesDomain& preferences = *seen[0];
    EXPECT_EQ(preferences.thread(), QCoreApplication::instance()->thread());

    // Its file watch serves the main thread: another writer's change is re-read there.
    QCoreApplication::sendPostedEvents();
    preferences.setValue("mine", 1);
    ASSERT_TRUE(preferences.flush());
    writeWithPython(root.filePath("config/VovudidaZov/com.vovudidazov.quayline.plist"), {{"mine", 1}, {"theirs", 2}});
    EXPECT_TRUE(waitUntil([&] { return preferences.value("theirs") == PlistValue(2); }));
}
