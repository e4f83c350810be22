#pragma once

#include "project/Estensione.h"

namespace project
{

// Pipe drawing and connection (src/pipes/): the pipe command bar, the
// pipe items of the Building and Connections menus and of the polyline,
// strip, pipe and plant-room popups (Comando), the connection-code
// look-up, and the pipe procedures that the canvas, the strip editing and
// the network call.
class EstensioneTubi : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    // A click on the pipe command bar tlbFunzioniTubi.
    virtual void tlbFunzioniTubi_BtnClick(qint16 Indice, const QString& Chiave);

    // The trimmed code ("A", "R", "AR", "BSE", ...) of a connection entity
    // of the strip graphic database; empty when there is none.
    virtual QString ControllaTipoAttacco(const QString& IDGrafico);

    // A node of the pipe run in progress at the clicked point (moved onto
    // the node when accepted).
    virtual bool AcquisisciNodoTubo(double& X, double& Y);
    // The window's connection and deletion picks (corners in drawing
    // units) and the automatic connections of a drawn strip.
    virtual void CollegamentoMultiploGrClick(double X1, double Y1, double X2, double Y2,
                                             int& Numero);
    virtual void CancellazioneMultiplaGrClick(double X1, double Y1, double X2, double Y2);
    virtual void CollegaAutoDSerieGrClick(const QString& IDStriscia, int& Numero);
    virtual void CollegaAutoBSerieGrClick(const QString& IDStriscia, int& Numero);
    virtual void CollegaAutoBAbbinatiGrClick(const QString& IDStriscia, int& Numero);

    // The pipes attached to a node (an entity of the graphic database
    // named NomeDB, "DBCMain" or "DBCCalid").
    virtual bool EsisteTuboAlNodo(const QString& ID, const QString& NomeDB);
    virtual void AggiornaTuboAlNodo(const QString& ID, const QString& NomeDB, double VecchioX,
                                    double VecchioY, double NuovoX, double NuovoY);
    virtual void CancellaTubiAlNodo(const QString& ID, const QString& NomeDB);
};

} // namespace project
