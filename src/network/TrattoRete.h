#pragma once

// How the analysed networks are held. Each project window's network
// subsystem (ReteProgetto, one per window) keeps five roots, index 0
// supply, 1 return, 2 paired-strip pipes, 3 D-series header pipes, 4
// B-series link pipes, as std::shared_ptr<TrattiDalNodo> handed out by
// EstensioneRete::TrattiRete / mProgetto::GetTrattiRete. An evaluation
// replaces a root by a new list; a caller that still holds the old one
// keeps a whole, unchanged tree. Below a root ownership is single: a list
// owns its segments (TrattiDalNodo), a non-terminal segment owns the list
// of its children (TrattiAValle, a unique_ptr), and the compaction moves a
// child's list up to its parent. The core (this class, the list, the
// compaction and the searches) knows nothing of widgets, the drawing
// engine or SQL.

#include "network/TrattiDalNodo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace network
{

// One segment of an analysed network: a run of drawn pipe between two
// nodes, what the calculation learns about it and the segments that
// continue from its far end. Every property is a plain stored value; no
// assignment is checked or converted.
class TrattoRete
{
public:
    static constexpr qint16 NumeroAngoli = 180;

    TrattoRete();
    ~TrattoRete();
    TrattoRete(const TrattoRete&) = delete;
    TrattoRete& operator=(const TrattoRete&) = delete;

    // Drawing numbers of the strip or unit at the pipe's other end (link
    // pipes) and at the far end; one blank when none.
    QString NumeroEstremoCollegatoBAbb = QStringLiteral(" ");
    QString NumeroEstremoCollegato = QStringLiteral(" ");
    double DPTerminale = 0;   // daPa, terminal at the far end
    double DPAbbinamento = 0; // daPa, link pipes of this terminal
    // Connection entity of the terminal (or the start connection of a
    // link pipe); one blank once the follower found none.
    QString IDGraficoNodoEstremo;
    // Terminal kind: the strip's connection type 0..4, 1000 a door unit,
    // -1 none (stored as TipoEstremo).
    qint16 TipoNodoCollegato = 0;
    // Network kind: 2 supply, 3 return, 4 paired strip, 5/6 D series, 7 B
    // series (stored as TipoDiRete).
    qint16 TipoDiTratto = 0;
    // Number of the segment, unique over the five trees of one evaluation.
    qint32 IDUnivoco = 0;
    bool GiaAssegnato = false;
    float DITubo = 0; // mm
    float DETubo = 0; // mm
    QString DNTubo;
    QString NomeTubo;
    double Velocita = 0; // m/s
    double DPTubo = 0;   // daPa, own pipe with its bends
    qint32 IDTuboScelto = 0;
    bool TuboImposto = false;
    bool Bilanciato = false;
    qint32 NodoFinale = 0;
    qint32 NodoIniziale = 0;
    qint32 ID_TrattoPadre = 0;
    double DPBilanciamento = 0; // daPa
    double DPAValle = 0;        // daPa
    double PortataAValle = 0;   // kg/h
    // Kind of the drawn pipe (DatiTubi.Tipologia of its first piece).
    qint16 Tipologia = 0;
    bool TrattoTerminale = false;
    // The segments leaving the far end; absent for a terminal segment.
    std::unique_ptr<TrattiDalNodo> TrattiAValle;
    qint32 ID_Tratto = 0; // key of the segment's DatiTubiCalcolo row
    double AltreCurve = 0;
    double Curve = 0;
    double CorrezLunghezza = 0; // m
    double Lunghezza = 0;       // m
    double YStop = 0;           // drawing units
    double XStop = 0;
    double YStart = 0;
    double XStart = 0;

    // Bend histogram: counters by angle in whole degrees, 0 to 179.
    void AddAngolo(qint16 Angolo, qint16 Numero);
    qint16 GetNumAngoli(qint16 Angolo) const;
    qint16 PrimoNumAngolo() const { return 0; }
    qint16 UltimoNumAngolo() const { return NumeroAngoli - 1; }
    void AzzeraAngoli();

    // Graphic ids of the drawn lines the segment covers, in the order
    // added; never empty (index 0 starts as an empty entry).
    void AddIDGrafico(const QString& ID);
    QString GetIDGrafico(int Indice) const;
    int PrimoIDGrafico() const { return 0; }
    int UltimoIDGrafico() const { return int(idGrafici_.size()) - 1; }
    const QStringList& IDGrafici() const { return idGrafici_; }

    // The children, made when absent.
    TrattiDalNodo& Figli();
    // A segment with the same values, bends and drawn-line ids; its
    // children list empty when this one has children, absent otherwise.
    std::unique_ptr<TrattoRete> CopiaSenzaFigli() const;

    // Merges every chain of one-child segments below and including this
    // one into single segments.
    void CompattaDiramazione();
    // Numbers the nodes: this segment starts at NumeroIniziale; the far
    // node of every non-terminal segment takes the counter, depth first.
    void AssegnaNumerazioneEstremi(qint32 NumeroIniziale, qint32& Contatore);
    // The node numbers to write on the drawing, each once: the start node
    // when Primo, then the far node of every non-terminal segment, offset
    // by Offset in x and y.
    struct TestoNodo {
        QString Testo;
        double X;
        double Y;
    };
    void VisualizzaNumerazioneEstremi(bool Primo, double Offset,
                                      std::vector<TestoNodo>& Testi) const;
    // The end label stored as Nodi: "start - far" node numbers, or the
    // start node (the opposite strip for a link pipe) and the terminal's
    // drawing number.
    QString Nodi() const;

private:
    void UnisciTrattoFiglio(TrattoRete& Figlio);
    // AddIDGrafico of every id of Altri, which may be emptied.
    void AccodaIDGrafici(QStringList& Altri);

    std::array<qint16, NumeroAngoli> angoli_{};
    QStringList idGrafici_{QString()};
};

} // namespace network
