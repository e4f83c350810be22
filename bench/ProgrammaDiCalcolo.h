// The program as the calculation benchmarks run it: settings of their own in
// the benchmark's folder, the manufacturer's archive beside the program, the
// networks installed and every question answered Yes.
#pragma once

#include "RispondeSi.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "network/ReteProgetto.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace banco
{

inline void PreparaProgrammaDiCalcolo(const QTemporaryDir& cartella)
{
    qputenv("XDG_CONFIG_HOME", cartella.path().toUtf8());
    app::IMPOSTAZIONI = app::Impostazioni{};
    app::IMPOSTAZIONI.ARCHIVIOTH =
        QCoreApplication::applicationDirPath() + "/../bin/archivi/ArchCalidorane.dat";
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
    network::InstallaRete();
    platform::ImpostaResponder(std::make_shared<RispondeSi>());
}

} // namespace banco
