#pragma once

#include <QString>

#include <optional>

namespace quayline {

// The number texts the tool widgets share. The locale forms use the user's current locale (its separators, its
// grouping in standard notation, its minus sign) and show no trailing fraction zeros.

// x rounded to `digits` significant digits, halves away from zero; zero, non-finite values and magnitudes the
// scaling can't reach (at or above 10^(digits-1) and below about 1e-288) come back unchanged.
double roundedToSignificant(double x, int digits);
// 1 to `maxDigits` significant digits, standard notation.
QString localeSignificant(double x, int maxDigits);
// 0 to `maxFraction` fraction digits, standard notation.
QString localeFraction(double x, int maxFraction);
// Scientific notation with 1 to `maxDigits` significant digits: "2E12", "1.2346E-5".
QString localeScientific(double x, int maxDigits);
// The shortest text that reads back as the same double, in the C locale ("1e+16", "inf", "nan").
QString shortestNumberText(double x);
// The whole text as a C-locale floating-point literal (exponents, inf and nan accepted; no blanks); none otherwise.
std::optional<double> parseCLocaleNumber(const QString& text);

} // namespace quayline
