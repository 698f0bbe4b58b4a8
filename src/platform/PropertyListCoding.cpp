#include "platform/PropertyListCoding.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace platform {

namespace {

constexpr int maximumDepth = 256;
constexpr std::int64_t microsecondsPerSecond = 1000000;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// A date as libplist 2.2 holds it: whole seconds (floored) and a fraction in [0, 1e6) microseconds.
struct SplitDate {
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
};

SplitDate splitDate(double secondsSinceReferenceDate) {
    double value = secondsSinceReferenceDate;
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, PropertyListCoding::earliestDate, PropertyListCoding::latestDate);
    const auto total = std::llround(value * double(microsecondsPerSecond));
    auto seconds = total / microsecondsPerSecond;
    auto microseconds = total % microsecondsPerSecond;
    if (microseconds < 0) {
        microseconds += microsecondsPerSecond;
        seconds -= 1;
    }
    if (seconds > std::numeric_limits<std::int32_t>::max()) return {std::numeric_limits<std::int32_t>::max(), 999999};
    if (seconds < std::numeric_limits<std::int32_t>::min()) return {std::numeric_limits<std::int32_t>::min(), 0};
    return {std::int32_t(seconds), std::int32_t(microseconds)};
}

// libplist writes sec + usec / 1e6; reading gives the same double.
double joinDate(SplitDate date) {
    return double(date.seconds) + double(date.microseconds) / 1000000.0;
}

std::uint64_t readBigEndian(const unsigned char* bytes, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Where the parts of a binary property list lie, from its trailer; nothing for a file that is not one
// (libplist then reads it as XML, or refuses it).
struct BinaryLayout {
    const unsigned char* data = nullptr;
    std::uint64_t end = 0; // where the trailer starts
    int offsetSize = 0;
    int referenceSize = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t topObject = 0;
    std::uint64_t tableOffset = 0;

    static std::optional<BinaryLayout> of(const QByteArray& bytes) {
        constexpr qsizetype trailerSize = 32;
        if (bytes.size() < 8 + trailerSize || !bytes.startsWith("bplist00")) return std::nullopt;
        BinaryLayout layout;
        layout.data = reinterpret_cast<const unsigned char*>(bytes.constData());
        layout.end = std::uint64_t(bytes.size() - trailerSize);
        const unsigned char* trailer = layout.data + layout.end;
        layout.offsetSize = trailer[6];
        layout.referenceSize = trailer[7];
        layout.objectCount = readBigEndian(trailer + 8, 8);
        layout.topObject = readBigEndian(trailer + 16, 8);
        layout.tableOffset = readBigEndian(trailer + 24, 8);
        if (layout.offsetSize < 1 || layout.offsetSize > 8 || layout.referenceSize < 1 || layout.referenceSize > 8 ||
            layout.tableOffset >= layout.end ||
            layout.objectCount > (layout.end - layout.tableOffset) / std::uint64_t(layout.offsetSize))
            return std::nullopt;
        return layout;
    }

    // Where object `index` starts; nothing when that lies outside the objects.
    std::optional<std::uint64_t> offsetOf(std::uint64_t index) const {
        const std::uint64_t offset = readBigEndian(data + tableOffset + index * offsetSize, offsetSize);
        if (offset < 8 || offset >= tableOffset) return std::nullopt;
        return offset;
    }
};

// libplist 2.2 reads a binary date as trunc(seconds) and |fraction| rounded down to microseconds, which
// loses the sign between -1 and 0 and often a microsecond. Before it reads them, each date object is
// rewritten to a double that its reading turns into our floored split form exactly.
void prepareDatesForReading(QByteArray& bytes) {
    const auto layout = BinaryLayout::of(bytes);
    if (!layout) return; // libplist will refuse it
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    std::set<std::uint64_t> patched; // an offset listed twice must not be patched twice
    for (std::uint64_t i = 0; i < layout->objectCount; ++i) {
        const auto offset = layout->offsetOf(i);
        if (!offset || *offset + 9 > layout->tableOffset || data[*offset] != 0x33 || !patched.insert(*offset).second)
            continue;
        double stored;
        const std::uint64_t bits = readBigEndian(data + *offset + 1, 8);
        std::memcpy(&stored, &bits, sizeof stored);
        const SplitDate split = splitDate(stored);
        // trunc() of this is `seconds` and its fraction is microseconds + 0.5 (below 2^31 a double
        // resolves half a microsecond), so libplist's rounding down gives `microseconds`.
        const double half = (double(split.microseconds) + 0.5) / 1000000.0;
        const double readable = split.seconds >= 0 ? double(split.seconds) + half : double(split.seconds) - half;
        std::uint64_t patchedBits;
        std::memcpy(&patchedBits, &readable, sizeof readable);
        for (int byte = 0; byte < 8; ++byte)
            data[*offset + 1 + byte] = (patchedBits >> (56 - 8 * byte)) & 0xff;
    }
}

// A binary property list may refer to one object from many places, and libplist 2.2 builds a copy of
// it for each: a few hundred bytes of nested shared arrays expand to more values than memory holds.
// This walks the references as libplist will, before it builds anything, counting each object's
// expanded values once, and refuses a file that would expand past the cap or nest deeper than we read.
// It also refuses dictionary keys with a NUL character, on which libplist's key reading aborts.
class ReferenceWalk {
public:
    explicit ReferenceWalk(const BinaryLayout& layout)
        : m_layout(layout)
        , m_objects(layout.objectCount) {}

    // The reason to refuse the file, or nothing.
    std::optional<QString> refusal() {
        if (m_layout.topObject >= m_layout.objectCount) return QStringLiteral("it is not a valid property list");
        if (!visit(m_layout.topObject, 0)) return m_refusal;
        return std::nullopt;
    }

private:
    struct Object {
        enum class State : std::uint8_t { unseen, open, done };
        State state = State::unseen;
        bool checkedAsKey = false;
        std::uint32_t height = 0; // levels of containers below it
        std::uint64_t values = 0; // itself and everything it expands to
    };
    // An object's marker: its kind and length (elements, characters or bytes), and where its contents start.
    struct Header {
        int kind = 0;
        std::uint64_t length = 0;
        std::uint64_t contents = 0;
    };

    bool refuse(const QString& reason) {
        m_refusal = reason;
        return false;
    }
    bool invalid() { return refuse(QStringLiteral("it is not a valid property list")); }

    std::optional<Header> headerOf(std::uint64_t index) const {
        const auto offset = m_layout.offsetOf(index);
        if (!offset) return std::nullopt;
        const unsigned char* data = m_layout.data;
        Header header{data[*offset] >> 4, std::uint64_t(data[*offset] & 0x0f), *offset + 1};
        if (header.length == 0x0f) { // the length follows as an integer object of 1, 2, 4 or 8 bytes
            const std::uint64_t position = header.contents;
            if (position >= m_layout.end || data[position] >> 4 != 0x1 || (data[position] & 0x0f) > 3)
                return std::nullopt;
            const int size = 1 << (data[position] & 0x0f);
            if (position + 1 + size > m_layout.end) return std::nullopt;
            header.length = readBigEndian(data + position + 1, size);
            header.contents = position + 1 + size;
        }
        return header;
    }

    // Counts object `index` met `depth` levels below the top.
    bool visit(std::uint64_t index, std::uint32_t depth) {
        const auto tooDeep = [&] { return refuse(QStringLiteral("nested too deeply")); };
        if (depth > std::uint32_t(maximumDepth)) return tooDeep(); // before descending: no deep recursion here
        const Object& object = m_objects[index];
        if (object.state == Object::State::open) return refuse(QStringLiteral("it refers to itself"));
        if (object.state == Object::State::unseen && !count(index, depth)) return false;
        if (depth + object.height > std::uint32_t(maximumDepth)) return tooDeep();
        return true;
    }

    bool count(std::uint64_t index, std::uint32_t depth) {
        const auto header = headerOf(index);
        if (!header) return invalid();
        // Arrays, sets and dictionaries hold references; everything else is one value.
        const int referencesPerChild = header->kind == 0xa || header->kind == 0xc ? 1 : header->kind == 0xd ? 2 : 0;
        if (referencesPerChild == 0) {
            m_objects[index].state = Object::State::done;
            m_objects[index].values = 1;
            return true;
        }
        const auto size = std::uint64_t(m_layout.referenceSize);
        const std::uint64_t children = header->length;
        if (header->contents > m_layout.end || children > (m_layout.end - header->contents) / size / referencesPerChild)
            return invalid();

        m_objects[index].state = Object::State::open;
        std::uint64_t values = 1;
        std::uint32_t height = 0;
        for (std::uint64_t i = 0; i < children * referencesPerChild; ++i) {
            const std::uint64_t child = readBigEndian(m_layout.data + header->contents + i * size, int(size));
            if (child >= m_layout.objectCount) return invalid();
            if (referencesPerChild == 2 && i < children && !checkKey(child)) return false;
            if (!visit(child, depth + 1)) return false;
            const Object& counted = m_objects[child];
            values += counted.values;
            if (values > PropertyListCoding::maximumValues)
                return refuse(
                    QStringLiteral("it would expand to more than %1 values").arg(PropertyListCoding::maximumValues));
            height = std::max(height, counted.height + 1);
        }
        m_objects[index].state = Object::State::done;
        m_objects[index].height = height;
        m_objects[index].values = values;
        return true;
    }

    // A key is a string (libplist refuses others itself); ASCII or UTF-16, and without a NUL.
    bool checkKey(std::uint64_t index) {
        Object& object = m_objects[index];
        if (object.checkedAsKey) return true;
        object.checkedAsKey = true;
        const auto header = headerOf(index);
        if (!header) return invalid();
        const int unit = header->kind == 0x5 ? 1 : header->kind == 0x6 ? 2 : 0;
        if (unit == 0) return true;
        if (header->contents > m_layout.end || header->length > (m_layout.end - header->contents) / unit)
            return invalid();
        const unsigned char* text = m_layout.data + header->contents;
        for (std::uint64_t i = 0; i < header->length; ++i)
            if (readBigEndian(text + i * unit, unit) == 0) return refuse(QStringLiteral("a key holds a NUL character"));
        return true;
    }

    const BinaryLayout& m_layout;
    std::vector<Object> m_objects;
    QString m_refusal;
};

// libplist builds an XML file's tree without a depth limit and frees it recursively, once per level: a few
// megabytes of nested arrays overflow the stack. This scans the markup without building anything and refuses
// containers nested deeper than we read, and a file that is not markup at all. Comments, processing
// instructions, CDATA sections and the document type are skipped; text between tags holds no '<'.
std::optional<QString> xmlRefusal(const QByteArray& bytes) {
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const auto find = [&](const char* from, const char* what) -> const char* {
        const std::size_t length = std::strlen(what);
        for (const char* at = from; at + length <= end; ++at) {
            at = static_cast<const char*>(std::memchr(at, what[0], std::size_t(end - at)));
            if (!at || at + length > end) return nullptr;
            if (std::memcmp(at, what, length) == 0) return at;
        }
        return nullptr;
    };
    const auto startsWith = [&](const char* at, const char* what) {
        const std::size_t length = std::strlen(what);
        return std::size_t(end - at) >= length && std::memcmp(at, what, length) == 0;
    };
    const auto isNameEnd = [&](const char* at) {
        return at >= end || *at == '>' || *at == '/' || *at == ' ' || *at == '\t' || *at == '\r' || *at == '\n';
    };
    int depth = 0;
    for (const char* at = begin; at < end;) {
        at = static_cast<const char*>(std::memchr(at, '<', std::size_t(end - at)));
        if (!at) break;
        const char* closing = nullptr;
        if (startsWith(at, "<!--")) {
            closing = find(at + 4, "-->");
        } else if (startsWith(at, "<![CDATA[")) {
            closing = find(at + 9, "]]>");
        } else if (startsWith(at, "<?")) {
            closing = find(at + 2, "?>");
        } else if (startsWith(at, "<!")) {
            // A document type, perhaps with an internal subset in brackets.
            const char* bracket = static_cast<const char*>(std::memchr(at, '[', std::size_t(end - at)));
            const char* tagEnd = static_cast<const char*>(std::memchr(at, '>', std::size_t(end - at)));
            closing = bracket && tagEnd && bracket < tagEnd ? find(bracket, "]>") : tagEnd;
        } else {
            const bool isEnd = at + 1 < end && at[1] == '/';
            const char* name = at + (isEnd ? 2 : 1);
            const bool container = (startsWith(name, "array") && isNameEnd(name + 5)) ||
                                   (startsWith(name, "dict") && isNameEnd(name + 4));
            closing = static_cast<const char*>(std::memchr(at, '>', std::size_t(end - at)));
            if (!closing) break;
            if (container) {
                if (isEnd)
                    --depth;
                else if (closing[-1] != '/' && ++depth > maximumDepth)
                    return QStringLiteral("nested too deeply");
            }
            at = closing + 1;
            continue;
        }
        if (!closing) break;
        at = closing + 1;
    }
    return std::nullopt;
}

bool checkEncodable(const PlistValue& value, QString* error, int depth) {
    auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (depth > maximumDepth) return fail(QStringLiteral("nested too deeply"));
    switch (value.type()) {
    case PlistValue::Type::String:
        if (value.toString()->contains(QChar(0))) return fail(QStringLiteral("a string holds a NUL character"));
        return true;
    case PlistValue::Type::Array:
        for (const auto& element : *value.array())
            if (!checkEncodable(element, error, depth + 1)) return false;
        return true;
    case PlistValue::Type::Dictionary:
        for (const auto& [key, element] : *value.dictionary()) {
            if (key.contains(QChar(0))) return fail(QStringLiteral("a key holds a NUL character"));
            if (!checkEncodable(element, error, depth + 1)) return false;
        }
        return true;
    default:
        return true;
    }
}

plist_t toNode(const PlistValue& value) {
    switch (value.type()) {
    case PlistValue::Type::Boolean:
        return plist_new_bool(*value.toBool() ? 1 : 0);
    // No signed call in libplist 2.2; a binary property list keeps the bits, so readers see the signed value.
    case PlistValue::Type::Integer:
        return plist_new_uint(std::uint64_t(*value.toInt()));
    case PlistValue::Type::Real:
        return plist_new_real(*value.toDouble());
    case PlistValue::Type::String:
        return plist_new_string(value.toString()->toUtf8().constData());
    case PlistValue::Type::Date: {
        const SplitDate split = splitDate(value.toDate()->secondsSinceReferenceDate);
        return plist_new_date(split.seconds, split.microseconds);
    }
    case PlistValue::Type::Data: {
        const QByteArray data = *value.toData();
        return plist_new_data(data.isEmpty() ? "" : data.constData(), std::uint64_t(data.size()));
    }
    case PlistValue::Type::Array: {
        plist_t array = plist_new_array();
        for (const auto& element : *value.array())
            plist_array_append_item(array, toNode(element));
        return array;
    }
    case PlistValue::Type::Dictionary: {
        plist_t dictionary = plist_new_dict();
        for (const auto& [key, element] : *value.dictionary())
            plist_dict_set_item(dictionary, key.toUtf8().constData(), toNode(element));
        return dictionary;
    }
    }
    return plist_new_bool(0);
}

std::optional<PlistValue> fromNode(plist_t node, QString* error, int depth) {
    auto fail = [&](const QString& reason) -> std::optional<PlistValue> {
        if (error && error->isEmpty()) *error = reason;
        return std::nullopt;
    };
    if (depth > maximumDepth) return fail(QStringLiteral("nested too deeply"));
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PlistValue(flag != 0);
    }
    case PLIST_UINT: {
        std::uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        return PlistValue(std::int64_t(bits));
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return PlistValue(real);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return PlistValue(QString::fromUtf8(text, qsizetype(length)));
    }
    case PLIST_DATE: {
        SplitDate split;
        plist_get_date_val(node, &split.seconds, &split.microseconds);
        return PlistValue(PlistDate{joinDate(split)});
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return PlistValue(QByteArray(bytes, qsizetype(length)));
    }
    case PLIST_ARRAY: {
        PlistValue::Array array;
        const std::uint32_t size = plist_array_get_size(node);
        array.reserve(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            auto element = fromNode(plist_array_get_item(node, i), error, depth + 1);
            if (!element) return std::nullopt;
            array.push_back(std::move(*element));
        }
        return PlistValue(std::move(array));
    }
    case PLIST_DICT: {
        PlistValue::Dictionary dictionary;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t element = nullptr;
            plist_dict_next_item(node, iterator, &key, &element);
            if (!element) {
                std::free(key);
                break;
            }
            const QString name = QString::fromUtf8(key);
            std::free(key);
            auto converted = fromNode(element, error, depth + 1);
            if (!converted) {
                std::free(iterator);
                return std::nullopt;
            }
            dictionary.insert_or_assign(name, std::move(*converted));
        }
        std::free(iterator);
        return PlistValue(std::move(dictionary));
    }
    default:
        return fail(QStringLiteral("it holds a value of an unsupported type"));
    }
}

} // namespace

bool PropertyListCoding::canEncode(const PlistValue& value, QString* error) {
    return checkEncodable(value, error, 0);
}

namespace {

template <class Write, class Free>
std::optional<QByteArray> encodeWith(plist_t root, Write write, Free release, QString* error) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    write(root, &bytes, &length);
    if (!bytes) {
        if (error) *error = QStringLiteral("libplist could not write it");
        return std::nullopt;
    }
    QByteArray result(bytes, qsizetype(length));
    release(bytes);
    return result;
}

} // namespace

std::optional<QByteArray> PropertyListCoding::encodeBinary(const PlistValue& value, QString* error) {
    if (!canEncode(value, error)) return std::nullopt;
    PlistPointer root(toNode(value));
    return encodeWith(root.get(), plist_to_bin, plist_to_bin_free, error);
}

std::optional<QByteArray> PropertyListCoding::encodeXML(const PlistValue& value, QString* error) {
    if (!canEncode(value, error)) return std::nullopt;
    PlistPointer root(toNode(value));
    return encodeWith(root.get(), plist_to_xml, plist_to_xml_free, error);
}

std::optional<PlistValue> PropertyListCoding::decode(const QByteArray& bytes, QString* error) {
    if (error) error->clear();
    if (bytes.isEmpty()) {
        if (error) *error = QStringLiteral("it is empty");
        return std::nullopt;
    }
    if (bytes.size() > maximumFileSize) {
        if (error) *error = QStringLiteral("it is too large");
        return std::nullopt;
    }
    if (bytes.startsWith("bplist00")) {
        // A binary file whose references we cannot follow could expand past the cap inside libplist.
        const auto layout = BinaryLayout::of(bytes);
        if (!layout) {
            if (error) *error = QStringLiteral("its binary layout is not readable");
            return std::nullopt;
        }
        if (const auto refusal = ReferenceWalk(*layout).refusal()) {
            if (error) *error = *refusal;
            return std::nullopt;
        }
    } else if (const auto refusal = xmlRefusal(bytes)) {
        if (error) *error = *refusal;
        return std::nullopt;
    }
    QByteArray prepared = bytes;
    prepareDatesForReading(prepared);
    plist_t node = nullptr;
    plist_from_memory(prepared.constData(), std::uint32_t(prepared.size()), &node);
    if (!node) {
        if (error) *error = QStringLiteral("it is not a valid property list");
        return std::nullopt;
    }
    PlistPointer root(node);
    return fromNode(root.get(), error, 0);
}

PlistDate PropertyListCoding::storedDate(PlistDate date) {
    return {joinDate(splitDate(date.secondsSinceReferenceDate))};
}

} // namespace platform
