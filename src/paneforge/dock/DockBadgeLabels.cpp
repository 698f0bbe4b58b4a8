// The label rules of DockBadgeStore: normalisation, agreement of several tiles, numeric value.
#include "paneforge/dock/DockBadgeStore.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace paneforge {

namespace {

QString trimmedOf(const QString& text, bool punctuationToo) {
    const auto strip = [punctuationToo](QChar c) { return c.isSpace() || (punctuationToo && c.isPunct()); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && strip(text.at(start)))
        ++start;
    while (end > start && strip(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

std::optional<qint64> plainInteger(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace

const QStringList& DockBadgeStore::dotLabels() {
    static const QStringList labels{QString(QChar(0x002E)), QString(QChar(0x2022)), QString(QChar(0x25CF)),
                                    QString(QChar(0x00B7)), QString(QChar(0x2219))};
    return labels;
}

QString DockBadgeStore::normalizedLabel(const QString& raw) {
    const QString text = trimmedOf(raw, false);
    if (text.isEmpty()) return QStringLiteral("");
    if (dotLabels().contains(text)) return QStringLiteral("");
    if (badgeNumber(text)) return text;
    if (isGenericNotificationLabel(text)) return QStringLiteral("");
    return text;
}

std::optional<QString> DockBadgeStore::sharedLabel(const QList<AXUIElement>& elements) {
    if (elements.isEmpty()) return std::nullopt;
    const std::optional<QString> candidate = statusLabel(elements.first());
    for (qsizetype i = 1; i < elements.size(); ++i)
        if (statusLabel(elements.at(i)) != candidate) return std::nullopt;
    return candidate;
}

std::optional<qint64> DockBadgeStore::badgeNumber(const QString& text) {
    const QString trimmed = trimmedOf(text, false);
    if (trimmed.isEmpty()) return std::nullopt;
    if (const auto value = plainInteger(trimmed)) return value;
    if (const auto value = formattedNumber(trimmed)) return value;
    QString piece;
    const auto tryPiece = [&]() -> std::optional<qint64> {
        if (piece.isEmpty()) return std::nullopt;
        return formattedNumber(std::exchange(piece, QString()));
    };
    for (const QChar c : trimmed) {
        if (!c.isSpace()) {
            piece.append(c);
            continue;
        }
        if (const auto value = tryPiece()) return value;
        piece.clear();
    }
    return tryPiece();
}

std::optional<qint64> DockBadgeStore::formattedNumber(const QString& text) {
    // A fresh reader per call, as the locale may have changed in between.
    const QLocale locale;
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < double(std::numeric_limits<qint64>::min()) || whole >= 9223372036854775808.0) return std::nullopt;
    return qint64(whole);
}

bool DockBadgeStore::isGenericNotificationLabel(const QString& text) {
    static const QStringList words{QStringLiteral("has notifications"), QStringLiteral("notification"),
                                   QStringLiteral("notifications"), QStringLiteral("unread")};
    return words.contains(trimmedOf(text, true).toLower());
}

} // namespace paneforge
