/*
 * Builds files for tests of converting an older project format. The old-format project is made
 * from the current master by dropping its indexes, the three tables and the fields that format
 * lacked, then filling a few rows. The pipe archive is a small SQLite file whose DN texts line up
 * with some of the project's pipe rows.
 */
#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "db/Database.h"

#include <QDir>
#include <QString>

// A project folder of the earlier format: the current schema without what
// that format lacked (_Info, DatiSottozone, DatiUSP and the fields the
// conversion adds, the indexes), holding a few rows.
inline QString CreaProgettoFormatoPrecedente(const QString& cartella)
{
    QDir().mkpath(cartella);
    const QString percorso = QDir(cartella).filePath(app::NomeFileProgetto);
    app::CreaMaster(percorso);
    db::Database d(percorso);
    // Indexes go first: SQLite refuses DROP COLUMN on a column an index uses.
    for (const app::DefIndice& i : app::IndiciProgetto())
        d.Execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.Nome()));
    for (const char* tabella : {"_Info", "DatiSottozone", "DatiUSP"})
        d.Execute(QStringLiteral("DROP TABLE %1").arg(tabella));
    const char* campi[][2] = {{"DatiAnalisiReti", "DITubo"},
                              {"DatiAnalisiReti", "DETubo"},
                              {"DatiTubiCalcolo", "DITubo"},
                              {"DatiTubiCalcolo", "DETubo"},
                              {"DatiTubi", "TipoNodoI"},
                              {"DatiTubi", "TipoNodoF"},
                              {"DatiCalidorane", "DaRicalcolare"},
                              {"DatiZone", "MostraSuddivisioni"},
                              {"LunghezzeStriscie", "id_graficoAttacco3"},
                              {"LunghezzeStriscie", "id_graficoAttacco4"},
                              {"LunghezzeStriscie", "Progr_DSerie"},
                              {"DatiGenerali", "StatoBtn8"},
                              {"DatiGenerali", "IDBloccoAeroSoffittoBorean"},
                              {"DatiGenerali", "IDBloccoPilastro"},
                              {"DatiGenerali", "IDBloccoCentrale"}};
    for (auto& c : campi)
        d.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(c[0], c[1]));

    d.Execute("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (1, 'Z-1', 'E1'),"
              " (2, 'Z-2', 'E2')");
    d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, Modello) VALUES (1, 'E1', 'M1'),"
              " (2, 'E2', 'M2')");
    // Two strip rows are identical on purpose, giving duplicate data for the conversion to meet.
    d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, Lunghezza)"
              " VALUES (1, 1, 12.5), (1, 1, 12.5), (2, 2, 8)");
    d.Execute("INSERT INTO DatiTubi (OrdineTubo, OrdineSegmento, Tipologia, id_grafico)"
              " VALUES (1, 1, 2, 'E10'), (1, 2, 2, 'E10'), (2, 1, 3, 'E11')");
    // The DN texts cover one found in the archive below, one with a quote and an apostrophe bound
    // as a parameter, another case of a DN, one absent from the archive, and NULL.
    d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, DNTubo) VALUES (1, 'DN 20'),"
              " (2, ?), (3, 'dn 25'), (4, 'DN 99'), (5, NULL)",
              {QStringLiteral("1/2\" O'Neil")});
    d.Execute("INSERT INTO DatiAnalisiReti (ID_Padre, DNTubo) VALUES (-1, 'DN 25'), (1, 'DN 99')");
    return percorso;
}

// A small manufacturer archive with its pipe table.
inline QString CreaArchivioTubi(const QString& percorso)
{
    db::Database a(percorso, db::Apertura::Crea);
    a.Execute("CREATE TABLE Tubazioni (ID_Tubo INTEGER PRIMARY KEY, D0 TEXT, DNom TEXT,"
              " DInt FLOAT, DExt FLOAT)");
    // DN 20, DN 25 and the quoted name match project rows; DN 99 and "dn 25" have no exact match
    // here.
    a.Execute("INSERT INTO Tubazioni (D0, DNom, DInt, DExt) VALUES ('Acciaio 3/4', 'DN 20', 21.6,"
              " 26.9), ('Acciaio 1', 'DN 25', 27.2, 33.7), ('Rame', ?, 10, 12)",
              {QStringLiteral("1/2\" O'Neil")});
    return percorso;
}
