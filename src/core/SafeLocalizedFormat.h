#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <type_traits>

namespace quayline {

// Formats a printf-style text of the user interface ("%lld files", "%1$@ · %2$@") through its translation
// in the main string table, but only when the translation's conversion specifiers agree with the English
// text's; otherwise the English text is used. "%@" takes any argument as text. Verdicts are kept per key
// for the life of the process. Any thread.
class SafeLocalizedFormat {
public:
    SafeLocalizedFormat() = delete;

    static QString format(const char* key, const QVariantList& arguments);

    template <class... Args> static QString format(const char* key, const Args&... arguments) {
        return format(key, QVariantList{argument(arguments)...});
    }

    // Fills a format with arguments in the current locale, with no translation.
    static QString fill(const QString& format, const QVariantList& arguments);

private:
    template <class T> static QVariant argument(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            return QVariant(qulonglong(value));
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            return QVariant(qlonglong(value));
        else if constexpr (std::is_integral_v<T>)
            return QVariant(qulonglong(value));
        else if constexpr (std::is_floating_point_v<T>)
            return QVariant(double(value));
        else
            return QVariant(value);
    }
};

} // namespace quayline
