/*
 * Protects a secret with libsodium's secret box, under a random per-user key kept in a file in the
 * configuration folder. protect reads the key, creating it on first need, seals the UTF-8 text
 * with a fresh random nonce, and returns the marker followed by the Base64 of the nonce and the
 * sealed bytes. unprotect takes that form apart, reads the same key and opens the box. It never
 * creates a key and turns each failure into "" instead of throwing. Key buffers are zeroed when
 * they go out of scope.
 */
#include "platform/posix/SodiumPasswordProtector.h"

#include "platform/FileSystem.h"
#include "platform/posix/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Key bytes that wipe themselves.
struct Key {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

void initSodium()
{
    // sodium_init answers 0 on its first start and 1 when already started, so calling it before
    // each use does no harm; only a negative answer is a failure.
    if (sodium_init() < 0)
        throw FileError(QString(), QStringLiteral("The encryption library cannot start."));
}

// Reads the key; false when there is no key file. Throws when it exists but is unusable.
bool readKey(const QString& path, Key& key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw FileError(path, systemReason(errno));
    }
    const ssize_t n = ::read(fd, key.bytes, sizeof key.bytes);
    // errno is saved before the later read and close can change it.
    const int error = errno;
    char extra;
    // One byte more is read to detect a file longer than a key. A file of any length other than
    // exactly one key is treated as damaged.
    const ssize_t more = n == ssize_t(sizeof key.bytes) ? ::read(fd, &extra, 1) : 0;
    ::close(fd);
    if (n < 0)
        throw FileError(path, systemReason(error));
    if (n != ssize_t(sizeof key.bytes) || more != 0)
        throw FileError(path, QStringLiteral("The key file is damaged. Delete it: the next "
                                             "password saved makes a new one."));
    return true;
}

void createKey(const QString& path, Key& key)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw FileError(info.absolutePath(), QStringLiteral("The folder cannot be created."));
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another process may have created the key between the first read and this open; that key
        // is then used, so both processes share one.
        if (errno == EEXIST && readKey(path, key))
            return;
        throw FileError(path, systemReason(errno));
    }
    randombytes_buf(key.bytes, sizeof key.bytes);
    // fchmod sets exactly 0600 whatever the umask, and fsync puts the key on disk before any
    // secret depends on it.
    const bool ok = ::fchmod(fd, 0600) == 0
                    && ::write(fd, key.bytes, sizeof key.bytes) == ssize_t(sizeof key.bytes)
                    && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(QFile::encodeName(path).constData());
        throw FileError(path, systemReason(error));
    }
}

}  // namespace

SodiumPasswordProtector::SodiumPasswordProtector(const QString& configFolder)
    : m_configFolder(configFolder)
{
}

QString SodiumPasswordProtector::keyFilePath() const
{
    return m_configFolder + u'/' + QLatin1String(kKeyFileName);
}

QString SodiumPasswordProtector::protect(const QString& plain)
{
    initSodium();
    Key key;
    if (!readKey(keyFilePath(), key))
        createKey(keyFilePath(), key);

    QByteArray message = plain.toUtf8();
    // Example: "abc" gives 24 nonce bytes, 16 authentication bytes and 3 cipher bytes, 43 bytes in
    // all, which become 60 Base64 characters.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          message.size(), nonce, key.bytes);
    // The plain UTF-8 copy is zeroed once it has been sealed.
    sodium_memzero(message.data(), message.size());
    return QLatin1String(kMarker) + QString::fromLatin1(sealed.toBase64());
}

QString SodiumPasswordProtector::unprotect(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(kMarker)))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(int(qstrlen(kMarker))).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& sealed = decoded.decoded;
    // Strict Base64 decoding rejects damaged text, and anything shorter than a nonce plus a tag
    // cannot be a sealed value.
    if (!decoded || sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return QString();
    Key key;
    try {
        initSodium();
        if (!readKey(keyFilePath(), key))
            return QString();
    } catch (const FileError&) {
        // A missing or unreadable key gives "", as the interface promises, rather than an error.
        return QString();
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const qsizetype cipherSize = sealed.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray message(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // Opening fails on a wrong key or on any altered byte, since the tag authenticates the whole
    // box.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), cipher,
                                   cipherSize, nonce, key.bytes) != 0)
        return QString();
    const QString plain = QString::fromUtf8(message);
    // Only the decrypted byte buffer is zeroed; the returned string belongs to the caller.
    sodium_memzero(message.data(), message.size());
    return plain;
}

}  // namespace platform
