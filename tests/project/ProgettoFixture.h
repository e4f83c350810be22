#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "project/mProgetto.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

// A project folder made from the master database, and project windows set
// up the way the shell's new and open routines set them up.
class ProgettoFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        app::IMPOSTAZIONI = app::Impostazioni{};
        app::CreaRegistro();
        project::mProgetto::DisponibilitaPostaElettronica = [] { return 1; };
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Prova/");
        QDir().mkpath(cartella);
        app::CreaMaster(FileLavoro());
    }
    void TearDown() override { app::IMPOSTAZIONI.LINGUA = 0; }

    QString FileLavoro() const { return cartella + QStringLiteral("PrjCalidorane.dat"); }

    // Steps 1 to 3 of the creator: registry entry, file names, Tag.
    static void Prepara(project::mProgetto& p, const QString& cartellaLavoro)
    {
        const int indice = app::TrovaIndiceLibero();
        app::RegistraLavoro(indice, &p);
        p.SetNomeFileLavoro(cartellaLavoro + QStringLiteral("PrjCalidorane.dat"));
        p.SetNomeDirLavoro(cartellaLavoro);
        p.SetNomeFileLavoroTemp(cartellaLavoro + QStringLiteral("PrjCalidorane.dat"));
        p.SetTag(QString::number(indice));
        p.setWindowTitle(QDir(cartellaLavoro).dirName());
    }

    // A window bound to the fixture's folder (new project unless esistente).
    std::unique_ptr<project::mProgetto> Apri(bool esistente)
    {
        auto p = std::make_unique<project::mProgetto>();
        Prepara(*p, cartella);
        p->AssegnaDatabaseName(esistente);
        return p;
    }

    // The same as a child of a main window's area, shown and active.
    project::mProgetto* ApriInArea(QMdiArea* area, bool esistente, const QString& altra = {})
    {
        auto* p = new project::mProgetto();
        const QString c = altra.isEmpty() ? cartella : altra;
        Prepara(*p, c);
        p->AssegnaDatabaseName(esistente);
        QMdiSubWindow* sotto = area->addSubWindow(p);
        sotto->show();
        area->setActiveSubWindow(sotto);
        return p;
    }

    // One value of the project's DatiGenerali row.
    QVariant Generale(const QString& campo) const
    {
        db::Database d(FileLavoro());
        return d.Valore(QStringLiteral("SELECT \"%1\" FROM DatiGenerali").arg(campo));
    }
    void ScriviGenerale(const QString& campo, const QVariant& valore) const
    {
        db::Database d(FileLavoro());
        d.Execute(QStringLiteral("UPDATE DatiGenerali SET \"%1\" = ?").arg(campo), {valore});
    }

    // Records of a section of a graphic database: "id|layer|descr|ecolor|eline".
    static QStringList Sezione(const QString& nomeDB, const QString& sezione)
    {
        engine::DrawingEngine dbc;
        QStringList r;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        for (dbc.DbcCerca(sezione);
             !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION").trimmed() == sezione;
             dbc.DbcAvanza(1))
            r << QStringList{dbc.DbcLeggiCampo("ID").trimmed(),
                             dbc.DbcLeggiCampo("LAYER").trimmed(),
                             dbc.DbcLeggiCampo("DESCR").trimmed(),
                             dbc.DbcLeggiCampo("ECOLOR").trimmed(),
                             dbc.DbcLeggiCampo("ELINE").trimmed()}
                     .join('|');
        dbc.DbcSelezionaDatabase(QString());
        return r;
    }

    QString cartella;
};
