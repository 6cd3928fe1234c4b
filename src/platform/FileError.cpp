/*
 * Keeps the path and the reason, and the reason also becomes what()'s text.
 */
#include "platform/FileSystem.h"

namespace platform {

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_path(path), m_reason(reason)
{
}

}  // namespace platform
