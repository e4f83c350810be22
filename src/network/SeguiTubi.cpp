/*
 * Follows drawn pipes from a point and builds a tree with one segment per pipe. Candidati gathers
 * the untaken pipes of a matching type that meet the point, and the ends lying in DBCCalid tell
 * which of them are terminals. NuovoTratto turns a candidate into a segment with its direction,
 * ends and length, and Segui descends depth first with an explicit stack. preso_ marks the pipes
 * already used and padre_ records the pipe each one was reached from; NuovaRete sizes both, and a
 * pipe reached twice throws AnelloTubi. Segments whose branch reaches nothing are removed, and the
 * drawn ids of the rest collect in evidenziare_.
 */
#include "network/SeguiTubi.h"

#include "network/TrattoRete.h"

#include <unordered_set>
#include <utility>

namespace network
{

namespace
{

const QString Calid = QStringLiteral("DBCCalid");
constexpr qint16 NodoUnita = 11;

bool InCalid(const QString& NomeDB)
{
    // Database names are compared ignoring case.
    return NomeDB.compare(Calid, Qt::CaseInsensitive) == 0;
}

} // namespace

SeguiTubi::SeguiTubi(const TubiRete& Tubi, const TerminaliRete& Terminali, double Unita,
                     CalcoloAngoli Angoli)
    : tubi_(Tubi), terminali_(Terminali), unita_(Unita), angoli_(std::move(Angoli))
{
    NuovaRete();
}

void SeguiTubi::NuovaRete()
{
    // Without this reset, the pipes taken by an earlier walk stay excluded from the next one.
    preso_.assign(std::size_t(tubi_.NumeroTubi()), false);
    padre_.assign(std::size_t(tubi_.NumeroTubi()), -1);
}

bool SeguiTubi::SeguiTubiDalPunto(double X, double Y, qint16 Tipo, qint32& Contatore,
                                  TrattiDalNodo& Lista, const QString& AttaccoPartenza)
{
    // The attach id is trimmed, so padded ids still match. The root has no arrival pipe (-1).
    return Segui(X, Y, Tipo, Contatore, Lista, AttaccoPartenza.trimmed(), -1);
}

// The terminal at end I (FineI) or F of the piece.
void SeguiTubi::Terminale(Candidato& C, const PezzoTubo& P, bool FineI, qint16 Tipo,
                          bool ModoAttacco) const
{
    const QString& id = FineI ? P.IDGraficoNodoI : P.IDGraficoNodoF;
    const auto& tipoNodo = FineI ? P.TipoNodoI : P.TipoNodoF;
    const QString& idAltro = FineI ? P.IDGraficoNodoF : P.IDGraficoNodoI;
    const bool altroInCalid = InCalid(FineI ? P.DBGraficoNodoF : P.DBGraficoNodoI);
    // A node of type 11 is looked up through Unita; any other through Striscia, using the network
    // type.
    const bool unita = tipoNodo && *tipoNodo == NodoUnita;
    C.Terminale = true;
    C.IDAttacco = id;
    const qint16 tipoPrima = C.Dati.TipoCollegato;
    C.Dati = unita ? terminali_.Unita(id) : terminali_.Striscia(id, Tipo);
    // When nothing is found, the type set before is kept: -1 in attach mode, or for a non-terminal
    // candidate.
    if (!C.Dati.Trovato)
        C.Dati.TipoCollegato = tipoPrima; // left as it was
    // In attach mode, when the other end also lies in DBCCalid, that end's number goes to
    // NumeroOpposto.
    if (ModoAttacco && altroInCalid)
        C.NumeroOpposto =
            unita ? terminali_.NumeroUnita(idAltro) : terminali_.NumeroStriscia(idAltro);
}

std::vector<SeguiTubi::Candidato> SeguiTubi::Candidati(double X, double Y, qint16 Tipo,
                                                       const QString& AttaccoPartenza) const
{
    std::vector<Candidato> candidati;
    std::unordered_set<int> tubi; // the pipes of the candidates
    const bool modoAttacco = !AttaccoPartenza.isEmpty();
    for (const TubiRete::PezzoAlPunto& a : tubi_.PezziAlPunto(X, Y)) {
        const PezzoTubo& p = *a.Pezzo;
        // Tipologia 1 is accepted for any Tipo; any other Tipologia only when it equals Tipo.
        if (preso_[std::size_t(a.Tubo)] || !(p.Tipologia == 1 || p.Tipologia == Tipo))
            continue;
        // One candidate per pipe: its first piece at the point.
        if (!tubi.insert(a.Tubo).second)
            continue;
        Candidato c;
        c.Tubo = a.Tubo;
        c.Inizio = a.Inizio;
        // In attach mode only the end whose id equals AttaccoPartenza makes a terminal. Any other
        // pipe at the point stays a plain candidate of type -1, even when one of its ends lies in
        // DBCCalid.
        if (modoAttacco) {
            c.Dati.TipoCollegato = -1;
            if (InCalid(p.DBGraficoNodoI) && p.IDGraficoNodoI == AttaccoPartenza)
                Terminale(c, p, true, Tipo, true);
            else if (InCalid(p.DBGraficoNodoF) && p.IDGraficoNodoF == AttaccoPartenza)
                Terminale(c, p, false, Tipo, true);
        } else if (InCalid(p.DBGraficoNodoI)) {
            Terminale(c, p, true, Tipo, false);
        } else if (InCalid(p.DBGraficoNodoF)) {
            Terminale(c, p, false, Tipo, false);
        } else {
            c.Dati.TipoCollegato = -1;
        }
        candidati.push_back(c);
    }
    return candidati;
}

TrattoRete& SeguiTubi::NuovoTratto(const Candidato& C, qint16 Tipo, qint32& Contatore,
                                   TrattiDalNodo& Lista, bool ModoAttacco)
{
    const TuboDisegnato& tubo = tubi_.Tubo(C.Tubo);
    // Walking order: from the end at the point.
    std::vector<const PezzoTubo*> pezzi;
    for (const PezzoTubo& p : tubo.Pezzi)
        pezzi.push_back(&p);
    // When the pipe meets the point with its last piece, the order is reversed. The start then
    // comes from that piece's VX2/VY2 and the stop from the original first piece's VX1/VY1.
    if (!C.Inizio)
        std::reverse(pezzi.begin(), pezzi.end());

    TrattoRete& t = Lista.Add();
    t.AddIDGrafico(tubo.IDGrafico);
    t.Tipologia = pezzi.front()->Tipologia;
    t.DPTerminale = C.Dati.DP;
    t.PortataAValle = C.Dati.Portata;
    t.TipoNodoCollegato = C.Dati.TipoCollegato;
    t.NumeroEstremoCollegato = C.Dati.Numero;
    t.NumeroEstremoCollegatoBAbb = C.NumeroOpposto;
    t.IDUnivoco = Contatore++;
    // In attach mode, Tipo 3 becomes segment type 4.
    t.TipoDiTratto = ModoAttacco && Tipo == 3 ? 4 : Tipo;
    if (angoli_)
        angoli_(t, pezzi);
    const PezzoTubo& primo = *pezzi.front();
    const PezzoTubo& ultimo = *pezzi.back();
    t.XStart = C.Inizio ? primo.VX1 : primo.VX2;
    t.YStart = C.Inizio ? primo.VY1 : primo.VY2;
    t.XStop = C.Inizio ? ultimo.VX2 : ultimo.VX1;
    t.YStop = C.Inizio ? ultimo.VY2 : ultimo.VY1;
    // Pieces of 1500 and 2500 with unita_ 1000 give a length of 4.
    for (const PezzoTubo* p : pezzi)
        t.Lunghezza += p->Lunghezza / unita_;
    t.IDGraficoNodoEstremo = C.IDAttacco;
    t.TrattoTerminale = C.Terminale;
    return t;
}

bool SeguiTubi::Segui(double X, double Y, qint16 Tipo, qint32& Contatore, TrattiDalNodo& Lista,
                      const QString& AttaccoPartenza, int TuboArrivo)
{
    // Depth first with a list of open nodes instead of recursion: a run of
    // many pipes in series makes a tree as deep as the run is long.
    struct Nodo {
        TrattiDalNodo* lista;
        int tuboArrivo;
        bool modoAttacco;
        std::vector<Candidato> candidati;
        std::size_t prossimo = 0;
        TrattoRete* aperto = nullptr; // the segment whose pipes below are being followed
    };
    std::vector<Nodo> aperti;
    aperti.push_back(
        {&Lista, TuboArrivo, !AttaccoPartenza.isEmpty(), Candidati(X, Y, Tipo, AttaccoPartenza)});
    bool nienteSotto = true; // the answer of the node closed last
    while (!aperti.empty()) {
        Nodo& n = aperti.back();
        if (n.aperto) {
            // Clearing aperto makes each segment's outcome handled exactly once.
            TrattoRete& t = *std::exchange(n.aperto, nullptr);
            // When the level below reached nothing and the segment has no children, the segment is
            // removed by its IDUnivoco; otherwise its drawn ids are added to the highlight.
            if (nienteSotto && t.Figli().Count() == 0)
                n.lista->RemoveItem(t.IDUnivoco);
            else if (!nienteSotto)
                evidenziare_ += t.IDGrafici();
        }
        if (n.prossimo == n.candidati.size()) {
            // The answer passed upward is true when this level had no candidates or its list ended
            // empty.
            nienteSotto = n.candidati.empty() || n.lista->Count() == 0;
            aperti.pop_back();
            continue;
        }
        const Candidato& c = n.candidati[n.prossimo++];
        // Taken meanwhile by a branch of an earlier sibling: a loop.
        if (preso_[std::size_t(c.Tubo)])
            Anello(c.Tubo, n.tuboArrivo);
        preso_[std::size_t(c.Tubo)] = true;
        padre_[std::size_t(c.Tubo)] = n.tuboArrivo;
        TrattoRete& t = NuovoTratto(c, Tipo, Contatore, *n.lista, n.modoAttacco);
        if (t.TrattoTerminale) {
            evidenziare_ += t.IDGrafici();
            continue;
        }
        n.aperto = &t;
        // The pipe number and the candidates below are read before push_back, which can move the
        // levels and leave n and c dangling.
        const int tubo = c.Tubo;
        std::vector<Candidato> sotto = Candidati(t.XStop, t.YStop, Tipo, QString());
        aperti.push_back({&t.Figli(), tubo, false, std::move(sotto)});
    }
    // The answer of the root level, once it has closed.
    return nienteSotto;
}

void SeguiTubi::Anello(int Tubo, int TuboArrivo) const
{
    // From the pipe that closed the loop back to the sibling it started from.
    QStringList anello;
    // If a sibling reached from X took A, then B, then C, and C comes up again under X, the walk
    // C, B, A stops at X and gives the loop A, B, C.
    for (int i = Tubo; i >= 0 && i != TuboArrivo; i = padre_[std::size_t(i)]) {
        anello.prepend(tubi_.Tubo(i).IDGrafico);
        // Stops a padre_ chain that reaches neither TuboArrivo nor -1.
        if (anello.size() > tubi_.NumeroTubi())
            break;
    }
    throw AnelloTubi(anello);
}

} // namespace network
