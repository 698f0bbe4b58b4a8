/*
 * Decodes a bundle's Info.plist once, in the constructor, and answers later questions from that
 * dictionary or from the path. A list that cannot be read or decoded, or whose root is no
 * dictionary, leaves m_info empty; the getters then return nothing or fall back to the folder's
 * name. As m_info is only set when it holds a dictionary, stringValue() and maxSlotSpan() use
 * dictionary() without a null check.
 */
#include "widgets/framework/marketplace/WidgetBundle.h"

#include "platform/PropertyListCoding.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace quayline {

WidgetBundle::WidgetBundle(QString path)
    : m_path(std::move(path)) {
    const std::optional<QByteArray> bytes =
        platform::readRegularFile(m_path + QStringLiteral("/Contents/Info.plist"), maximumInfoBytes);
    if (!bytes) return;
    std::optional<platform::PlistValue> info = platform::PropertyListCoding::decode(*bytes);
    if (info && info->dictionary()) m_info = std::move(info);
}

// Empty when the path ends in a slash, and baseName() with it.
QString WidgetBundle::folderName() const {
    return QFileInfo(m_path).fileName();
}

QString WidgetBundle::baseName() const {
    const QString name = folderName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "Clock.v2.bundle" gives "Clock.v2"; a name whose only point comes first, such as ".bundle",
    // stays whole.
    return dot > 0 ? name.left(dot) : name;
}

std::optional<QString> WidgetBundle::stringValue(const QString& key) const {
    if (!m_info) return std::nullopt;
    const auto* dictionary = m_info->dictionary();
    const auto found = dictionary->find(key);
    return found != dictionary->end() ? found->second.toString() : std::nullopt;
}

std::optional<QString> WidgetBundle::identifier() const {
    return stringValue(QStringLiteral("CFBundleIdentifier"));
}

std::optional<QString> WidgetBundle::name() const {
    return stringValue(QStringLiteral("CFBundleName"));
}

QString WidgetBundle::displayName() const {
    return name().value_or(baseName());
}

QString WidgetBundle::executableName() const {
    return stringValue(QStringLiteral("CFBundleExecutable")).value_or(baseName());
}

QString WidgetBundle::executablePath() const {
    return m_path + QStringLiteral("/Contents/Linux/") + executableName();
}

std::optional<int> WidgetBundle::maxSlotSpan() const {
    if (!m_info) return std::nullopt;
    const auto* dictionary = m_info->dictionary();
    const auto found = dictionary->find(QStringLiteral("maxSlotSpan"));
    if (found == dictionary->end() || found->second.type() != platform::PlistValue::Type::Integer) return std::nullopt;
    const std::int64_t span = *found->second.toInt();
    // Checked before narrowing: 4294967297 would otherwise become 1 where int has 32 bits.
    if (span <= 0 || span > std::numeric_limits<int>::max()) return std::nullopt;
    return int(span);
}

} // namespace quayline
