/*
 * Translates a system errno into what a file error report needs. CausaSistema gives the reason
 * text: a string-table message (TestoMessaggio with its number and English text) for the known
 * codes, and the system's strerror text for any other. NumeroCausa gives the run-time error
 * number, which groups several codes under one. ErroreFile in Errore.h combines the two for the
 * system categories.
 */
#include "platform/CausaSistema.h"

#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <cerrno>
#include <cstring>

namespace platform
{

QString CausaSistema(int codiceErrno)
{
    // EACCES and EPERM share one text, as do ENOENT and ENOTDIR, EMFILE and ENFILE, and ENXIO and
    // ENODEV.
    switch (codiceErrno) {
    case ENOSPC:
        return TestoMessaggio(891, "the disk is full");
    case EDQUOT:
        return TestoMessaggio(853, "the disk space allowed to the user is used up");
    case EACCES:
    case EPERM:
        return TestoMessaggio(892, "permission denied");
    case ETXTBSY:
        return TestoMessaggio(1384, "the file is in use by a running program");
    case EROFS:
        return TestoMessaggio(852, "the disk is read-only");
    case ENOENT:
    case ENOTDIR:
        return TestoMessaggio(854, "the path does not exist");
    case EIO:
        return TestoMessaggio(933, "the device reported a read or write error");
    case ENAMETOOLONG:
        return TestoMessaggio(934, "the name is too long");
    case EXDEV:
        return TestoMessaggio(1380, "the source and the destination are on different disks");
    case EMLINK:
        return TestoMessaggio(1381, "the folder holds too many links or subfolders");
    case ELOOP:
        return TestoMessaggio(1382,
                              "the path passes through too many symbolic links (perhaps a loop)");
    case EBUSY:
        return TestoMessaggio(1383, "the file or folder is in use by the system");
    case EMFILE:
    case ENFILE:
        return TestoMessaggio(1385, "too many files are open");
    case EISDIR:
        return TestoMessaggio(1386, "the name is that of a folder, not of a file");
    case ENOTEMPTY:
        return TestoMessaggio(1387, "the folder is not empty");
    case EEXIST:
        return TestoMessaggio(1388, "a file or folder with that name already exists");
    case EFBIG:
        return TestoMessaggio(1389, "the file is larger than the disk allows");
    case ESTALE:
        return TestoMessaggio(1390, "the file on the network disk can no longer be reached");
    case ENXIO:
    case ENODEV:
        return TestoMessaggio(1391, "the device is not connected");
    default:
        // Any other code gets the C library's own description, decoded from the local 8-bit
        // encoding.
        return QString::fromLocal8Bit(std::strerror(codiceErrno));
    }
}

int NumeroCausa(int codiceErrno)
{
    // The grouping differs from CausaSistema's: EFBIG counts as a full disk, EROFS and ETXTBSY
    // count as permission denied, and ESTALE joins the device errors. For example, EROFS gives
    // codici::PermessoNegato (70) while its text is message 852.
    switch (codiceErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return codici::DiscoPieno;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return codici::PermessoNegato;
    case ENOENT:
    case ENOTDIR:
        return codici::PercorsoNonTrovato;
    case EEXIST:
        return codici::FileGiaEsistente;
    case ENAMETOOLONG:
        return codici::NomeFileNonValido;
    case EMFILE:
    case ENFILE:
        return codici::TroppiFile;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESTALE:
        return codici::ErroreDispositivo;
    default: // another disk, too many links, a folder in use or not empty ...
        return codici::AccessoPercorso;
    }
}

} // namespace platform
