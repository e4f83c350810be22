#include "platform/CausaSistema.h"

#include "platform/TestiMessaggi.h"

#include <cerrno>
#include <cstring>

namespace platform
{

QString CausaSistema(int codiceErrno)
{
    switch (codiceErrno) {
    case ENOSPC:
        return TestoMessaggio(891, "the disk is full");
    case EDQUOT:
        return TestoMessaggio(853, "the disk space allowed to the user is used up");
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return TestoMessaggio(892, "permission denied");
    case EROFS:
        return TestoMessaggio(852, "the disk is read-only");
    case ENOENT:
    case ENOTDIR:
        return TestoMessaggio(854, "the path does not exist");
    case EIO:
        return TestoMessaggio(933, "the device reported a read or write error");
    case ENAMETOOLONG:
        return TestoMessaggio(934, "the name is too long");
    default:
        return QString::fromLocal8Bit(std::strerror(codiceErrno));
    }
}

} // namespace platform
