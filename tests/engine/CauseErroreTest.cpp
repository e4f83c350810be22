// A cause the system gives has one error number, and so one title, whatever
// the site that meets it: a file the engine writes or renames (the synced
// copy's last rename), or a folder made and a file moved by the project
// commands.
#include "TestSupport.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <system_error>

using engine::ScritturaFile;
namespace codici = platform::codici;

// The same errno must give the same program number whether it comes from a failed rename or from
// an error code that ErroreFile turns into an error.
TEST(CauseErrore, EachCauseHasOneNumberWhateverTheSite)
{
    // Each case is the errno's name for the trace, its value, and the program's error number
    // expected.
    const struct {
        const char* nome;
        int codice;
        int numero;
    } casi[] = {
        {"ENOSPC", ENOSPC, codici::DiscoPieno},
        {"EDQUOT", EDQUOT, codici::DiscoPieno},
        {"EFBIG", EFBIG, codici::DiscoPieno},
        {"EACCES", EACCES, codici::PermessoNegato},
        {"EPERM", EPERM, codici::PermessoNegato},
        {"EROFS", EROFS, codici::PermessoNegato},
        {"ETXTBSY", ETXTBSY, codici::PermessoNegato},
        {"ENOENT", ENOENT, codici::PercorsoNonTrovato},
        {"ENOTDIR", ENOTDIR, codici::PercorsoNonTrovato},
        {"EEXIST", EEXIST, codici::FileGiaEsistente},
        {"ENAMETOOLONG", ENAMETOOLONG, codici::NomeFileNonValido},
        {"EMFILE", EMFILE, codici::TroppiFile},
        {"ENFILE", ENFILE, codici::TroppiFile},
        {"EIO", EIO, codici::ErroreDispositivo},
        {"ENXIO", ENXIO, codici::ErroreDispositivo},
        {"ENODEV", ENODEV, codici::ErroreDispositivo},
        {"ESTALE", ESTALE, codici::ErroreDispositivo},
        {"EXDEV", EXDEV, codici::AccessoPercorso},
        {"EMLINK", EMLINK, codici::AccessoPercorso},
        {"ELOOP", ELOOP, codici::AccessoPercorso},
        {"EBUSY", EBUSY, codici::AccessoPercorso},
        {"EISDIR", EISDIR, codici::AccessoPercorso},
        {"ENOTEMPTY", ENOTEMPTY, codici::AccessoPercorso},
    };
    const QString origine = testsupport::CartellaTemporanea() + "/copia.tmp";
    const QString bersaglio = testsupport::CartellaTemporanea() + "/DBCMain.dbf";
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Arms a simulated failure with this errno, so the rename fails without touching the disk.
        ScritturaFile::SimulaGuasto(1, c.codice);
        const int rinomina =
            testsupport::NumeroErrore([&] { ScritturaFile::Rinomina(origine, bersaglio); });
        // Disarmed before any check, so the next case and later tests start with no simulated
        // failure.
        ScritturaFile::SimulaGuasto(0, 0);
        EXPECT_EQ(rinomina, c.numero);
        // Both standard categories carry the same errno values, so the number must not depend on
        // the category.
        for (const std::error_category* categoria :
             {&std::generic_category(), &std::system_category()})
            EXPECT_EQ(
                platform::ErroreFile(bersaglio, std::error_code(c.codice, *categoria)).Numero(),
                c.numero)
                << categoria->name();
    }
}
