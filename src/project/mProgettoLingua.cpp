// The project window in the current language: its button bars and the
// archive texts stored in its project.
#include "project/mProgetto.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "project/IndicatoriDisegno.h"
#include "project/LinguaProgetto.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QIcon>
#include <array>

namespace project
{

namespace
{

QPixmap Immagine(const char* nome, int lato)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(nome))).pixmap(lato, lato);
}

QString Testo(int messaggio)
{
    QString t;
    app::IgnoraErrori([&] { t = app::CaricaTesto(messaggio); });
    return t;
}

struct Bottone {
    int messaggio;
    const char* immagine;
};

} // namespace

void mProgetto::CostruisciBarraPagine()
{
    static const Bottone bottoni[] = {{285, "paginagenerale"}, {286, "paginadisegno"},
                                      {287, "paginazone"},     {288, "paginastrisce"},
                                      {736, "paginausp"},      {289, "paginatubi"},
                                      {290, "paginacalcolo"}};
    // Rebuilding the bar enables every button: the pages the project has
    // not reached yet stay disabled.
    std::array<bool, 7> abilitato{};
    for (qint16 i = 0; i < 7; ++i)
        abilitato[size_t(i)] = !sdOptions_->Faccia(i) || sdOptions_->BottoneAbilitato(i);
    sdOptions_->SetNumBottoni(6);
    for (qint16 i = 0; i < 7; ++i) {
        const QPixmap immagine = Immagine(bottoni[i].immagine, 32);
        sdOptions_->xAddBottone(i, Testo(bottoni[i].messaggio), QString(), immagine, immagine,
                                buttonbar::sdBar::StileSelezione);
    }
    sdOptions_->Refresh();
    sdOptions_->SetCaptionTitle(Testo(213));
    for (qint16 i = 0; i < 7; ++i)
        if (!abilitato[size_t(i)])
            sdOptions_->SetBottoneAbilitato(i, false);
    for (qint16 i = 0; i < 7; ++i)
        sdOptions_->SetBottonePremuto(i, false);
    const int premuto = IndicePagina(PaginaCorrente);
    if (premuto >= 0)
        sdOptions_->SetBottonePremuto(qint16(premuto), true);
}

void mProgetto::CostruisciBarreComandi()
{
    struct Barra {
        buttonbar::sdBarEX* barra;
        int titolo;
        std::initializer_list<Bottone> bottoni;
    };
    const Barra barre[] = {
        {tlbFunzioniUSP_, 548, {{737, "inserisciusp"}}},
        {tlbFunzioniTubi_,
         548,
         {{291, "centrale"}, {292, "andataritorno"}, {293, "andata"}, {294, "ritorno"}}},
        {tlbCalcoli_,
         547,
         {{295, "valutatubi"},
          {296, "calcola"},
          {297, "ricalcola"},
          {298, "modificadn"},
          {299, "datipompa"}}},
    };
    for (const Barra& b : barre) {
        b.barra->SetNumBottoni(qint16(b.bottoni.size() - 1));
        qint16 i = 0;
        for (const Bottone& bottone : b.bottoni) {
            const QPixmap immagine = Immagine(bottone.immagine, 20);
            b.barra->xAddBottone(i++, Testo(bottone.messaggio), QString(), immagine, immagine);
        }
        b.barra->Refresh();
        b.barra->SetCaptionTitle(Testo(b.titolo));
    }
}

void mProgetto::AggiornaIndicatori()
{
    indicatori_->Aggiorna(StatoGriglia, StatoSnap, StatoORTHO);
}

void mProgetto::UniformaTestiAttacco(int lingua)
{
    if (UniformaTestiTipoAttacco(DataDatiGenerali().Db(), lingua))
        DataDatiCalid().Refresh();
}

void mProgetto::ConvertiLavoroPerLingua(int OldOffset, int NewOffset)
{
    // The stored texts are in the language the project records, which is
    // the one to convert from.
    db::DataControl& generali = DataDatiGenerali();
    int vecchia = OldOffset;
    if (generali.Aperto() && !generali.Rs().EOF_() && !generali.Rs()["OffsetLingua"].IsNull())
        vecchia = generali.Rs()["OffsetLingua"].Intero();
    if (vecchia == NewOffset)
        return;

    db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
    db::Database& dbLavoro = generali.Db();
    try {
        // All texts and the recorded language, or none.
        db::Transaction tx(dbLavoro);
        // A stored language that is none of the ten (a damaged or edited
        // file) cannot tell which texts it holds: they stay as they are and
        // the project records the language it is used in from now on.
        if (OffsetLinguaValido(vecchia) || !OffsetLinguaValido(NewOffset))
            TraduciTestiArchivio(dbLavoro, archivio, vecchia, NewOffset);
        db::Recordset& rs = generali.Rs();
        rs.Edit();
        rs["OffsetLingua"] = NewOffset;
        rs.Update();
        tx.Commit();
    } catch (...) {
        // The row shown keeps what the file still holds.
        app::IgnoraErrori([&] { generali.Rs().Rileggi(); });
        throw;
    }
    DataDatiCalid().Refresh();
    DataDatiTubazioni().Refresh();
}

} // namespace project
