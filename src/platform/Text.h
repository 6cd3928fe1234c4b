#pragma once
// Text rules of the platform: the numeric test, the Windows-1252 code page and its
// letter-or-digit classification.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

namespace platform {

// True when text converts to a number by the user's locale conversion: blanks around it, a sign,
// decimal and group separators, an exponent. A run of digits always does; "" never does.
bool isNumeric(const QString& text);
// The number itself, when isNumeric.
std::optional<double> toNumber(const QString& text);

// Windows-1252. encode fails (nullopt) when a character has no single-byte code. Every byte
// 0x00-0xFF decodes to a character that encodes back to it.
std::optional<QByteArray> encodeCp1252(const QString& text);
QString decodeCp1252(const QByteArray& bytes);
// The text as the system's single-byte (best-fit) conversion stores it: a character that
// Windows-1252 cannot hold becomes the nearest one it can (the letter without its accent), or
// "?" when there is none. Always encodable.
QString bestFitCp1252(const QString& text);

// Removes leading and trailing blanks (spaces) only; tabs and other white space stay.
QString trimBlanks(const QString& text);

// Letter or digit in Windows-1252 (IsCharAlphaNumericA); false for a character outside it.
bool isCharAlphaNumeric(QChar c);

}  // namespace platform
