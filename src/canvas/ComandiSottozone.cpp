/*
 * Runs mode 46, in which a zone polygon is divided into sub-zones by dividing lines across it.
 * DefinisciSottozone reads the zone's four corners and gives it style 7, keeping the old one. It
 * also sets the box b0_/b1_, the guide g0_/g1_ along the zone's middle, and lunghezze_ as a single
 * 0. On each pointer move Feedback redraws, in the auxiliary database, the guide "a", the current
 * dividing line keyed by numero_ and a length label. Clic fixes that line by measuring it from the
 * previous one and advancing numero_. End measures the last strip up to the far side, saves and
 * restores the style, while Cancel only restores.
 */
#include "canvas/ComandiSottozone.h"

#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneMancante.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <algorithm>
#include <cmath>

namespace canvas
{

namespace
{

// Rounded as the fixed formats "0" and "0.0" round.
double Arrotonda(double v, int decimali)
{
    // Goes through the text, so the value matches what the fixed format prints.
    return app::ValoreNumerico(app::Formatta(v, decimali));
}

QString ChiaveLinea(int n)
{
    // Key of the n-th dividing line in the auxiliary drawing ("b1", "b2" and so on); Feedback
    // draws under it and MisuraSottozona looks it up.
    return QStringLiteral("b") + QString::number(n);
}

// Gives the zone polygon a polygon style; returns the one it had.
QString StileZona(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id,
                  const QString& stile)
{
    QString prima;
    graphicdb::ApriDatabase(dbc, nomeDB);
    if (graphicdb::CercaEntitaEsatta(dbc, id)) {
        // DESCR holds the entity type in its first 10 characters and the style after them, so
        // "POLYGON   3" gives "3". An id that is not found writes nothing and returns empty, which
        // makes the later restore steps skip.
        prima = graphicdb::CampoTesto(dbc, "DESCR").mid(10).trimmed();
        dbc.DbcScriviCampo(QStringLiteral("DESCR"), QStringLiteral("POLYGON   ") + stile);
        dbc.DbcScriviCampo(QStringLiteral("ELINE"), QStringLiteral("256"));
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    return prima;
}

} // namespace

bool ComandiSottozone::DefinisciSottozone(qint32 IDZona, qint32 IDCalid,
                                          const QString& IDGraficoZona, qint16 Orientamento)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ListaVertici v(5);
    graphicdb::LeggiVerticiPoligono(dbc, p.NomeDirLavoro() + QStringLiteral("DBCMain"),
                                    IDGraficoZona, v);
    // The fourth corner's key is empty when four corners were not read; nothing has been changed
    // yet at this point.
    if (v[4].Chiave.trimmed().isEmpty())
        return false;
    c_.InterrompiComando();
    idZona_ = IDZona;
    idCalid_ = IDCalid;
    orientamento_ = Orientamento;
    idGraficoZona_ = IDGraficoZona.trimmed();
    // Kept in stilePrecedente_ so that SalvaSuddivisioni or Chiudi can put it back.
    stilePrecedente_ = StileZona(dbc, p.NomeDBGraficoMAIN, idGraficoZona_, QStringLiteral("7"));
    p.RidisegnaTutto();

    const double u = p.Unita;
    // One metre in drawing units: the margin between the guide and the zone's ends, and the gap
    // kept after each fixed line.
    passo_ = u;
    numero_ = 1;
    // The zone's box whichever corner it was drawn from: measured from its
    // low side to its high side.
    double minX = v[1].X, maxX = v[1].X, minY = v[1].Y, maxY = v[1].Y;
    for (int i = 2; i <= 4; ++i) {
        minX = std::min(minX, v[i].X);
        maxX = std::max(maxX, v[i].X);
        minY = std::min(minY, v[i].Y);
        maxY = std::max(maxY, v[i].Y);
    }
    b0_ = QPointF(minX, minY);
    // Only the far corner is rounded, to whole drawing units; the last strip is measured up to
    // this rounded coordinate.
    b1_ = QPointF(Arrotonda(maxX, 0), Arrotonda(maxY, 0));
    // Orientation 1 divides along x, with vertical lines and a horizontal guide at mid-height; any
    // other value divides along y. Example: box x 0–100, y 0–40, Unita 10 gives g0_ (10, 20) and
    // g1_ (90, 20).
    if (orientamento_ == 1) {
        g0_ = QPointF(minX + u, (minY + maxY) / 2);
        g1_ = QPointF(maxX - u, (minY + maxY) / 2);
    } else {
        g0_ = QPointF((minX + maxX) / 2, minY + u);
        g1_ = QPointF((minX + maxX) / 2, maxY - u);
    }
    // A trailing 0 means the current strip has no length yet; MisuraSottozona overwrites it first.
    lunghezze_ = {0};
    c_.ImpostaModo(46, 690);
    c_.MostraEtichetteLocale(true);
    return true;
}

double ComandiSottozone::MisuraSottozona(bool ultima)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    if (!graphicdb::CercaEntitaEsatta(dbc, ChiaveLinea(numero_))) {
        graphicdb::RilasciaDatabase(dbc);
        return 0;
    }
    // A dividing line is read by its first vertex: VX1 in orientation 1, VY1 otherwise.
    const double pos = graphicdb::CampoNumerico(dbc, orientamento_ == 1 ? "VX1" : "VY1");
    // The start is the far side b1_ for the last strip, the near side b0_ for the first line, and
    // otherwise the previous line; a missing line returns 0 and records nothing.
    double inizio = 0;
    if (ultima) {
        inizio = Lungo(b1_);
    } else if (numero_ < 2) {
        inizio = Lungo(b0_);
    } else {
        if (!graphicdb::CercaEntitaEsatta(dbc, ChiaveLinea(numero_ - 1))) {
            graphicdb::RilasciaDatabase(dbc);
            return 0;
        }
        inizio = graphicdb::CampoNumerico(dbc, orientamento_ == 1 ? "VX1" : "VY1");
    }
    graphicdb::RilasciaDatabase(dbc);
    const double lunghezza = Arrotonda(std::abs(pos - inizio), 0);
    // Each positive length adds one entry: a trailing 0 is overwritten, otherwise a new entry is
    // appended first. With Unita 10, a line at x 37 after b0_ x 0 records 3.7, and a next line at
    // 62 records 2.5, giving {3.7, 2.5}.
    if (lunghezza > 0) {
        if (lunghezze_.last() > 0)
            lunghezze_.append(0);
        lunghezze_.last() = Arrotonda(lunghezza / p.Unita, 1);
    }
    return lunghezza;
}

QString ComandiSottozone::TestoLunghezzaSottozona()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    QString testo;
    // The same measure as MisuraSottozona(false), but not rounded to whole units and formatted in
    // the user's language with one decimal; a missing line or an error leaves the text empty.
    app::IgnoraErrori([&] {
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
        if (!graphicdb::CercaEntitaEsatta(dbc, ChiaveLinea(numero_)))
            return;
        const double pos = graphicdb::CampoNumerico(dbc, orientamento_ == 1 ? "VX1" : "VY1");
        double inizio = Lungo(b0_);
        if (numero_ >= 2) {
            if (!graphicdb::CercaEntitaEsatta(dbc, ChiaveLinea(numero_ - 1)))
                return;
            inizio = graphicdb::CampoNumerico(dbc, orientamento_ == 1 ? "VX1" : "VY1");
        }
        testo = app::FormattaInLingua(std::abs(pos - inizio) / p.Unita, 1);
    });
    // Released on its own, because the early returns above leave the database open.
    app::IgnoraErrori([&] { graphicdb::RilasciaDatabase(dbc); });
    return testo;
}

void ComandiSottozone::Clic(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    // No dividing line under the pointer (no move since the last click, as
    // in a double click): nothing is placed, or the next length would be
    // measured from a line that is not there.
    if (!(MisuraSottozona(false) > 0))
        return;
    // The guide segment goes, while the line just fixed stays under its key.
    graphicdb::CancellaEntitaElastica(p.DBC(), p.NomeDBGraficoAPP, QStringLiteral("a"));
    graphicdb::RilasciaDatabase(p.DBC());
    // From here Feedback draws under the next key. Example for the step below: with g0_ x 10, g1_
    // x 90, passo_ 10 and a click at x 37, the guide then starts at 47.
    ++numero_;
    // The next line keeps a margin from the one just fixed (held where the
    // pointer was held, so a click beyond the guide line cannot push the
    // guide line's start past its end).
    if (orientamento_ == 1)
        g0_.setX(graphicdb::Massimo(g0_.x(), graphicdb::Minimo(g1_.x(), x)) + passo_);
    else
        g0_.setY(graphicdb::Massimo(g0_.y(), graphicdb::Minimo(g1_.y(), y)) + passo_);
}

void ComandiSottozone::Feedback(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    const QString& app = p.NomeDBGraficoAPP;
    // Measured before this move's lines are redrawn, so the label gives the line as placed on the
    // previous move.
    const QString testo = TestoLunghezzaSottozona() + QStringLiteral(" m");
    c_.ScriviEtichetta("lblLato1", testo);
    const double u = p.Unita;
    if (orientamento_ == 1) {
        // The pointer is clamped between the guide's ends, so the dividing line stays within
        // g0_–g1_.
        const double c = graphicdb::Massimo(g0_.x(), graphicdb::Minimo(g1_.x(), x));
        graphicdb::ElasticoSegmento(dbc, app, QStringLiteral("a"), g0_.x(), g0_.y(), c, g0_.y());
        // Spans the whole box across, from b0_ to b1_ on the other axis.
        graphicdb::ElasticoSegmento(dbc, app, ChiaveLinea(numero_), c, b0_.y(), c, b1_.y());
        graphicdb::ElasticoTesto(dbc, app, QStringLiteral("Txt"), (c + g0_.x()) / 2, g0_.y() + u, u,
                                 testo, 0.1);
    } else {
        const double c = graphicdb::Massimo(g0_.y(), graphicdb::Minimo(g1_.y(), y));
        graphicdb::ElasticoSegmento(dbc, app, QStringLiteral("a"), g0_.x(), g0_.y(), g0_.x(), c);
        graphicdb::ElasticoSegmento(dbc, app, ChiaveLinea(numero_), b0_.x(), c, b1_.x(), c);
        graphicdb::ElasticoTesto(dbc, app, QStringLiteral("Txt"), g0_.x() + u, (c + g0_.y()) / 2, u,
                                 testo, 90);
    }
}

void ComandiSottozone::Destro()
{
    // A last entry above 0 means at least one line has been fixed.
    if (lunghezze_.last() > 0)
        c_.ApriPopup(QStringLiteral("mnPopupSuddivisioni"));
    else
        mnAnnullaDefinizione_Click();
}

int ComandiSottozone::LunghezzaCalid(double lunghezza)
{
    // N rounds halves to even; the strip length itself as the format "0"
    // rounds, halves away from zero.
    const int n = app::CInt(lunghezza);
    // Examples: 5.5 gives N 6, which is even, so 3.5 rounds to 4; 3.2 gives N 3, which is odd, so
    // 2.2 gives 2; 1.0 gives 0, raised to the minimum of 1.
    const double togli = std::abs(n % 2) >= 1 ? 1 : 2;
    return std::max(1, int(Arrotonda(lunghezza - togli, 0)));
}

bool ComandiSottozone::SalvaSuddivisioni()
{
    // The list is still its single 0: nothing is written and false reports it as not saved.
    if (!(lunghezze_.last() > 0))
        return false;
    project::mProgetto& p = c_.Progetto();
    return app::ConGestioneErrori(QStringLiteral("Salva Suddivisioni Nel DB"), [&] {
        // The rows and the zone's own style back are one change.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        // All rows of the zone are removed, then one row is written per entry, with Progressivo
        // counting from 1.
        dbLavoro.Execute(QStringLiteral("DELETE FROM DatiSottozone WHERE IDZona = ?"), {idZona_});
        int progressivo = 1;
        for (double l : lunghezze_)
            dbLavoro.Execute(QStringLiteral("INSERT INTO DatiSottozone (Progressivo, IDZona, "
                                            "Lunghezza, LunghezzaCalid) VALUES (?, ?, ?, ?)"),
                             {progressivo++, idZona_, l, LunghezzaCalid(l)});
        if (!stilePrecedente_.isEmpty())
            StileZona(p.DBC(), p.NomeDBGraficoMAIN, idGraficoZona_, stilePrecedente_);
        modifica.Conferma();
        // Cleared only after Conferma, so a failed save leaves the style for Chiudi to restore.
        stilePrecedente_.clear();
    });
}

void ComandiSottozone::RiapriDettaglioCalidorane(bool salvato)
{
    project::mProgetto& p = c_.Progetto();
    app::ConGestioneErrori(QStringLiteral("Riapri Dettaglio Calidorane"), [&] {
        try {
            // Without the extension, or when it throws EstensioneMancante, nothing is reopened.
            if (auto* dim = p.Estensione<project::EstensioneDimensionamento>())
                dim->MostraDatiCalidorane(idCalid_, true, salvato);
        } catch (const project::EstensioneMancante&) {
            // No strip dialog yet: nothing to reopen.
        }
    });
}

void ComandiSottozone::Chiudi()
{
    project::mProgetto& p = c_.Progetto();
    c_.Termina();
    // The auxiliary drawing, where Feedback drew, is emptied.
    graphicdb::SvuotaDisegnoAppoggio(p.DBC(), p.NomeDBGraficoAPP);
    if (!stilePrecedente_.isEmpty())
        StileZona(p.DBC(), p.NomeDBGraficoMAIN, idGraficoZona_, stilePrecedente_);
    p.RidisegnaTutto();
    c_.MostraEtichetteLocale(false);
}

void ComandiSottozone::mnFineDefinizione_Click()
{
    // The popup flag is cleared even when mode 46 is not active.
    c_.Progetto().PopupAperto = false;
    if (c_.Modo() != 46)
        return;
    // Clic has already advanced numero_ past the last fixed line; stepping back makes the last
    // strip run from that line to b1_.
    --numero_;
    MisuraSottozona(true);
    const bool salvato = SalvaSuddivisioni();
    Chiudi();
    RiapriDettaglioCalidorane(salvato);
}

void ComandiSottozone::mnAnnullaDefinizione_Click()
{
    c_.Progetto().PopupAperto = false;
    if (c_.Modo() != 46)
        return;
    Chiudi();
    // While the canvas is closing, the strip dialog is not reopened.
    if (!c_.InChiusura())
        RiapriDettaglioCalidorane(false);
}

int ComandiSottozone::ContaSottozone(const QString& fileLavoro, qint32 IDZona)
{
    int conta = 0;
    // Any error leaves the count at 0.
    app::IgnoraErrori([&] {
        db::Database dbLavoro(fileLavoro);
        conta = dbLavoro
                    .Valore(QStringLiteral("SELECT COUNT(IDSottozona) FROM DatiSottozone WHERE "
                                           "IDZona = ?"),
                            {IDZona})
                    .toInt();
    });
    return conta;
}

} // namespace canvas
