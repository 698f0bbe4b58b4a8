#pragma once

#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quayline {

// How an option enumeration is stored in the preferences domain: its raw value as the entry, or the
// JSON text of its raw value (a quoted JSON string).
enum class OptionForm { rawValue, json };

template <class E> struct OptionCase {
    E value;
    const char* rawValue;
    // English text, also the lookup key of its translation; null for an enumeration without labels.
    const char* label = nullptr;
};

// The table of one option enumeration, specialised by QUAYLINE_OPTION_ENUMERATION.
template <class E> struct OptionEnumerationTable;

template <class E>
concept OptionEnumerationType = std::is_enum_v<E> && requires {
    { OptionEnumerationTable<E>::form } -> std::convertible_to<OptionForm>;
    OptionEnumerationTable<E>::cases[0];
};

// Context of the application's main string table: labels are looked up by their English text.
inline constexpr const char* mainStringTableContext = "Quayline";

inline QString translatedText(const char* englishText) {
    return QCoreApplication::translate(mainStringTableContext, englishText);
}

template <OptionEnumerationType E> struct OptionEnumeration {
    using Table = OptionEnumerationTable<E>;
    static constexpr OptionForm form = Table::form;
    static constexpr std::size_t count = std::size(Table::cases);

    static std::vector<E> allCases() {
        std::vector<E> cases;
        cases.reserve(count);
        for (const auto& entry : Table::cases)
            cases.push_back(entry.value);
        return cases;
    }

    static QString rawValue(E value) { return QLatin1String(entry(value).rawValue); }

    // Exact, case-sensitive; any other text gives no case.
    static std::optional<E> fromRawValue(QStringView text) {
        for (const auto& candidate : Table::cases)
            if (text == QLatin1String(candidate.rawValue)) return candidate.value;
        return std::nullopt;
    }

    // Looked up for the current locale on every call; empty for an enumeration without labels.
    static QString label(E value) {
        const char* english = entry(value).label;
        return english ? translatedText(english) : QString();
    }

    static constexpr const OptionCase<E>& entry(E value) {
        for (const auto& candidate : Table::cases)
            if (candidate.value == value) return candidate;
        return Table::cases[0]; // unreachable for a declared case
    }

    // The table lists every case in declaration order (cases numbered from 0) with distinct raw values.
    static constexpr bool isWellFormed() {
        for (std::size_t i = 0; i < count; ++i) {
            if (static_cast<std::size_t>(Table::cases[i].value) != i) return false;
            for (std::size_t j = 0; j < i; ++j)
                if (std::string_view(Table::cases[i].rawValue) == std::string_view(Table::cases[j].rawValue))
                    return false;
        }
        return true;
    }
};

} // namespace quayline

// Declares the table of an option enumeration; use at the scope of namespace quayline, after the
// enum. Cases are listed in declaration order as {case, raw value} or {case, raw value, label}:
//
//     enum class DockPinEnd { header, footer };
//     QUAYLINE_OPTION_ENUMERATION(DockPinEnd, rawValue,
//         {DockPinEnd::header, "header", "Header (Leading)"},
//         {DockPinEnd::footer, "footer", "Footer (Trailing)"});
//
// A case that is a C++ keyword gets a trailing underscore in code (`auto_`); its raw value stays as
// written ("auto").
#define QUAYLINE_OPTION_ENUMERATION(Enum, Form, ...)                                                                   \
    template <> struct OptionEnumerationTable<Enum> {                                                                  \
        static constexpr ::quayline::OptionForm form = ::quayline::OptionForm::Form;                                   \
        static constexpr ::quayline::OptionCase<Enum> cases[] = {__VA_ARGS__};                                         \
    };                                                                                                                 \
    static_assert(::quayline::OptionEnumeration<Enum>::isWellFormed(),                                                 \
                  #Enum ": list every case once, in declaration order, with distinct raw values")
