/*
 * Builds the shared fixture: a new database with zone, strip-row and tube tables and a few known
 * rows, which CreaDbProva returns by path for each test to open.
 */
#pragma once

#include "TestSupport.h"
#include "db/Database.h"

#include <QDir>
#include <QString>

// A small database of zones and strip rows made fresh for each test.
inline QString CreaDbProva(const QString& nome = QStringLiteral("prova.dat"))
{
    // The file goes in the test's temporary folder under nome, so a test that needs a second file
    // passes a second name.
    const QString percorso = QDir(testsupport::CartellaTemporanea()).filePath(nome);
    db::Database d(percorso, db::Apertura::Crea);
    d.Execute("CREATE TABLE DatiZone (ID INTEGER PRIMARY KEY AUTOINCREMENT, Zona SMALLINT,"
              " Descrizione TEXT, Sup_pianta DOUBLE, \"Altezza CL\" DOUBLE,"
              " MostraSuddivisioni BOOLEAN DEFAULT 1, id_grafico TEXT)");
    d.Execute("CREATE TABLE DatiCalidorane (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDZona INTEGER,"
              " Modello TEXT, NLinee DOUBLE, DaRicalcolare SMALLINT DEFAULT 0)");
    d.Execute("CREATE TABLE DatiTubi (OrdineTubo SMALLINT, id_grafico TEXT, VX1 DOUBLE)");
    // The three zones get IDs 1 to 3, height 3, id_grafico E1 to E3 and areas 10.5, 20 and 7.25.
    // MostraSuddivisioni takes its default of 1.
    const char* zone[][3] = {{"1", "Z-1", "10.5"}, {"2", "Z-2", "20"}, {"3", "Ufficio", "7.25"}};
    for (auto& z : zone)
        d.Execute(
            "INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, \"Altezza CL\", id_grafico)"
            " VALUES (?, ?, ?, 3, ?)",
            {QString(z[0]).toInt(), z[1], QString(z[2]).toDouble(), QString("E%1").arg(z[0])});
    // Each zone gets one strip row with IDZona i, Modello Mi and NLinee 2*i, so zone 3's row has
    // NLinee 6. DatiTubi is left empty.
    for (int i = 1; i <= 3; ++i)
        d.Execute("INSERT INTO DatiCalidorane (IDZona, Modello, NLinee) VALUES (?, ?, ?)",
                  {i, QString("M%1").arg(i), i * 2});
    return percorso;
}
