#pragma once

#include <QString>
#include <QStringList>

namespace project
{
class mProgetto;
}

namespace pipes
{

// The pipe deletion commands of the pipe page: by network kind (the four
// items of the Building menu's pipe group), one pipe (the pipe popup), and
// every pipe with a segment in a window picked with two clicks (modes 44
// and 45). Only pipe lines and their rows go, with the segment numbers of
// the network calculation; the plant room and every other entity on the
// pipe layers stay. Each deletion changes the rows in one transaction and
// the drawing with them (a failure takes both back) and then invalidates
// the network calculation; the pipes it leaves that no longer reach the
// plant room, and the panels and units they served, are then named.
class CancellazioneTubi
{
public:
    explicit CancellazioneTubi(project::mProgetto& p) : p_(p) {}

    // The four kind members.
    enum class Tipo { Tutti, AndataRitorno, Andata, Ritorno };
    // Asks once (nothing when no pipe row exists); true when it deleted.
    bool CancellaTubiPerTipo(Tipo tipo);

    // The pipe popup's item on the pipe of the last idle right click:
    // asked only when a network calculation goes with it. Every question
    // of a deletion says so when one does.
    void mnCancellaTubo_Click(const QString& idTubo);

    // Modes 44 and 45 gather the pipes to delete, highlighted: in mode 44
    // a click on a pipe takes it (or lets it go), a click elsewhere is the
    // first corner of a window, whose opposite corner (mode 45) takes every
    // pipe with a segment in it. Conferma (right click or Enter) asks once
    // and deletes them; Rilascia (Esc) lets them go.
    void mnCancellazioneMultipla_Click();
    void PrimoAngolo(double X, double Y);
    void SecondoAngolo(double X, double Y);
    void Conferma();
    void Rilascia();
    const QStringList& Scelti() const { return scelti_; }

    // The window action: asks for the pipes with a segment in the window
    // and deletes each whole. False when the designer chose Ignore in the
    // error box.
    bool CancellazioneMultiplaGrClick(double X1, double Y1, double X2, double Y2);

    // The pipes (ids in key order, each once) with a LINE on a pipe layer
    // that the window selects.
    QStringList TubiNellaFinestra(double X1, double Y1, double X2, double Y2);

    // The layers a kind member clears and the pipe kinds whose rows it deletes.
    static QStringList LayerDelTipo(Tipo tipo);
    static QList<int> TipologieDelTipo(Tipo tipo);

private:
    // Deletes the pipes' lines with the rows of the kinds (all rows with
    // `tutte`; with neither, the rows of the pipes) as one change, then the
    // segment numbers, and invalidates the calculation; then tells what it
    // left hanging, cut off from the plant room.
    void Cancella(const QStringList& tubi, const QList<int>& tipologie, bool tutte,
                  const QStringList& numeri);
    void Evidenzia(const QStringList& tubi, bool evidenzia);

    project::mProgetto& p_;
    QStringList scelti_;
};

// True when the segment lies in the window (xmin..xmax, ymin..ymax, borders
// included): an end inside it, or the segment meeting it.
bool SegmentoNellaFinestra(double x1, double y1, double x2, double y2, double xmin, double ymin,
                           double xmax, double ymax);

} // namespace pipes
