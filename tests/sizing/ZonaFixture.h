/*
 * Builds a new project database from the master for each test, inserts zone and element rows with
 * plain SQL, and reads single fields back so tests can compare what a dialog stored. SetUp resets
 * the global settings, points the archive path at the program folder, sets LINGUA to 1000 and
 * creates the file. TearDown destroys the dialog before the data control it was given and clears
 * the copy dialog's execution hook. Apri wires the zone dialog the way the tests expect it to be
 * opened, and Testi and NumeroMessaggi read the shared testsupport message log.
 */
#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "sizing/InputNumerico.h"
#include "sizing/mCopiaStriscia.h"
#include "sizing/mDatiZona.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

// A project database made from the master with the zones a test needs,
// the project window's zone data control over it, and the zone dialog
// opened the way the zone-detail command opens it. Texts are English.
class ZonaFixture : public testing::Test
{
protected:
    // One DatiZone row. volumeCB and percentuale default to 0, so most tests list only the first
    // five values.
    struct Zona {
        int numero;
        double area;    // Sup_pianta
        double altezza; // Altezza CL
        int metodo;     // TipoDiCalcolo
        double fabbisogno;
        double volumeCB = 0;
        double percentuale = 0;
    };

    void SetUp() override
    {
        // The whole settings struct is reset first, so nothing a previous test changed carries
        // over.
        app::IMPOSTAZIONI = app::Impostazioni{};
        app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        app::IMPOSTAZIONI.LINGUA = 1000;
        file = testsupport::CartellaTemporanea() + QStringLiteral("/PrjCalidorane.dat");
        // The path is fixed, so tests that need an empty database inside a loop remove the file
        // and call CreaMaster again.
        app::CreaMaster(file);
    }
    void TearDown() override
    {
        // The dialog was handed dataZone.get(), so it is destroyed first and never outlives the
        // control it points at.
        dialogo.reset();
        dataZone.reset();
        sizing::mCopiaStriscia::ImpostaEsecuzione(nullptr);
        app::IMPOSTAZIONI.LINGUA = 0;
    }

    qint32 AggiungiZona(const Zona& z)
    {
        db::Database d(file);
        // LatoX is area / 10 with LatoY fixed at 10, which keeps LatoX × LatoY equal to the area,
        // and VolumeZona is area × height. For example {1, 800, 6, 1, 20000} gives LatoX 80 and
        // volume 4800. Temperatura is always 18 and Descrizione is "Z-" plus the number.
        d.Execute(QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, "
                                 "LatoY, \"Altezza CL\", Temperatura, Fabbisogno, TipoDiCalcolo, "
                                 "VolumeZona, VolumeZonaCB, PercentualeCC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 18, ?, ?, ?, ?, ?)"),
                  {z.numero, QStringLiteral("Z-%1").arg(z.numero), z.area, z.area / 10.0, 10.0,
                   z.altezza, z.fabbisogno, z.metodo, z.area * z.altezza, z.volumeCB,
                   z.percentuale});
        // The new row's ID is read back as max(ID), which assumes each insert takes the largest
        // ID.
        return d.Valore(QStringLiteral("SELECT max(ID) FROM DatiZone")).toInt();
    }

    // The values are QVariant so a test can pass text, for example "South" as the exposure, or
    // numbers.
    void AggiungiElemento(qint32 zona, const QVariant& struttura, const QVariant& u,
                          const QVariant& esposizione, const QVariant& sup, const QVariant& dt,
                          const QVariant& fabbisogno)
    {
        db::Database d(file);
        d.Execute(QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, "
                                 "Trasmittanza, CoefEsposizione, Sup, DT, Fabbisogno) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {zona, struttura, u, esposizione, sup, dt, fabbisogno});
    }

    QVariant Valore(qint32 zona, const QString& campo) const
    {
        db::Database d(file);
        // The field name is quoted inside the SQL, so names with a space such as "Altezza CL"
        // work. The name comes only from test code.
        return d.Valore(QStringLiteral("SELECT \"%1\" FROM DatiZone WHERE ID = ?").arg(campo),
                        {zona});
    }
    double Numero(qint32 zona, const QString& campo) const
    {
        // A null or missing value reads as 0.
        return Valore(zona, campo).toDouble();
    }
    int ContaElementi(qint32 zona) const
    {
        db::Database d(file);
        return d
            .Valore(QStringLiteral("SELECT Count(*) FROM ZoneCalcSemplificato WHERE IDZona = ?"),
                    {zona})
            .toInt();
    }

    // The window's zone data on the row of the zone, and the dialog on it,
    // loaded and activated.
    sizing::mDatiZona& Apri(qint32 zona, double totale = 0)
    {
        dataZone = std::make_unique<db::DataControl>();
        dataZone->SetDatabaseName(file);
        dataZone->SetRecordSource(QStringLiteral("DatiZone"));
        dataZone->Refresh();
        dataZone->Rs().FindFirst(QStringLiteral("ID"), zona);
        dialogo = std::make_unique<sizing::mDatiZona>();
        dialogo->SetDataZone(dataZone.get());
        dialogo->SetNomeProgetto(file);
        dialogo->SetFabbisognoTotale(totale);
        dialogo->SetIDZona(zona);
        // Load and then Activate, in the order a shown form receives them; the dialog is never
        // shown here.
        dialogo->Form_Load();
        dialogo->Form_Activate();
        return *dialogo;
    }

    // Messages shown so far, joined.
    static QString Testi()
    {
        // Each message is followed by " | ", including the last one, so tests compare against
        // "text | ". An empty log gives an empty string.
        QString t;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            t += m.testo + QStringLiteral(" | ");
        return t;
    }
    static int NumeroMessaggi() { return int(testsupport::Messaggi().Messaggi().size()); }

    // Path of the project database that every helper opens.
    QString file;
    std::unique_ptr<db::DataControl> dataZone;
    std::unique_ptr<sizing::mDatiZona> dialogo;
};
