#include "platform/Text.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// 0x80..0x9F of Windows-1252. The five codes it leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the C1 controls of the same number, as the system's own conversion has it, so
// that every byte of a file reads and writes back unchanged.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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

bool encodable(const QString& text)
{
    for (QChar c : text) {
        if (!encodeChar(c.unicode()))
            return false;
    }
    return true;
}

// Letters that carry their mark in the letter itself, so no decomposition takes it off.
constexpr char16_t kStrokeLetters[][2] = {
    {0x0110, u'D'}, {0x0111, u'd'}, {0x0126, u'H'}, {0x0127, u'h'}, {0x0131, u'i'},
    {0x0141, u'L'}, {0x0142, u'l'}, {0x0166, u'T'}, {0x0167, u't'}, {0x0180, u'b'},
    {0x0197, u'I'}, {0x01B5, u'Z'}, {0x01B6, u'z'}, {0x01E4, u'G'}, {0x01E5, u'g'},
};

// The nearest text the code page holds for one character that it does not: the character
// without its accents (r for r caron, e circumflex for e circumflex and tilde), its plain form
// (f i for the ligature, A for a full-width A), or nothing.
std::optional<QString> nearest(const QString& ch)
{
    for (const auto form : {QString::NormalizationForm_D, QString::NormalizationForm_KD}) {
        QString d = ch.normalized(form);
        for (;;) {
            const QString composed = d.normalized(QString::NormalizationForm_C);
            if (!composed.isEmpty() && encodable(composed))
                return composed;
            if (d.size() < 2 || !d.back().isMark())
                break;
            d.chop(1);
        }
    }
    for (const auto& pair : kStrokeLetters) {
        if (ch.size() == 1 && ch.at(0).unicode() == pair[0])
            return QString(QChar(pair[1]));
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
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b)));
    }
    return out;
}

QString bestFitCp1252(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                    && text.at(i + 1).isLowSurrogate()
                                ? 2
                                : 1;
        const QString ch = text.mid(i, n);
        i += n - 1;
        if (encodable(ch))
            out += ch;
        else
            out += nearest(ch).value_or(QStringLiteral("?"));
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
