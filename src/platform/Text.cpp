#include "platform/Text.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five codes it leaves undefined.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> encodeChar(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u)
            return char(0x80 + i);
    }
    return std::nullopt;
}

bool isAsciiDigits(const QString& t)
{
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !t.isEmpty();
}

}  // namespace

std::optional<double> toNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (isAsciiDigits(t))
        return std::strtod(t.toLatin1().constData(), nullptr);
    // The locale parsers also take "inf" and "nan"; a number needs a digit.
    bool hasDigit = false;
    for (QChar c : t)
        hasDigit = hasDigit || c.isDigit();
    if (!hasDigit)
        return std::nullopt;
    bool ok = false;
    double v = QLocale::system().toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    v = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    return std::nullopt;
}

bool isNumeric(const QString& text)
{
    return toNumber(text).has_value();
}

std::optional<QByteArray> encodeCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const auto b = encodeChar(c.unicode());
        if (!b)
            return std::nullopt;
        out.append(*b);
    }
    return out;
}

QString decodeCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0)
            out.append(QChar(kHighControls[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));  // the undefined codes map to the same C1 controls
    }
    return out;
}

bool isCharAlphaNumeric(QChar c)
{
    return encodeChar(c.unicode()).has_value() && c.isLetterOrNumber();
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

}  // namespace platform
