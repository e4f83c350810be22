// The stored networks as the floors write them: one plain prepared insert
// into DatiAnalisiReti, a row a segment (its parent's row id, the tree, the
// segment's 35 values, its drawn-line ids and bend counts as "*" texts).
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <array>

namespace righereti
{

constexpr int NumeroAngoli = 180;

inline bool PreparaInserimento(QSqlQuery& q)
{
    return q.prepare(QStringLiteral(
        "INSERT INTO DatiAnalisiReti (ID_Padre, QualeRete, ID_Tratto, ID_TrattoPADRE, XStart, "
        "YStart, XStop, YStop, Lunghezza, CorrezLungh, Curve, AltreCurve, TrattoTerminale, "
        "Tipologia, PortataAValle, DPAValle, DPBilanciamento, NodoIniziale, NodoFinale, "
        "Bilanciato, TuboImposto, IDTuboScelto, DPTubo, Velocita, NomeTubo, DNTubo, DITubo, "
        "DETubo, GiaAssegnato, IDUnivoco, TipoDiTratto, TipoNodoCollegato, "
        "IDGraficoNodoEstremo, DPAbbinamento, DPTerminale, NumeroEstremoCollegato, "
        "NumeroEstremoCollegatoBAbb, id_graficiLinee, AngoliLinee) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)"));
}

// The bend counts of a segment, each followed by "*".
inline QString TestoAngoli(const std::array<qint16, NumeroAngoli>& conteggi)
{
    QString testo;
    testo.reserve(2 * NumeroAngoli);
    for (qint16 n : conteggi) {
        if (n >= 0 && n <= 9)
            testo += QLatin1Char(char('0' + n));
        else
            testo += QString::number(n);
        testo += QLatin1Char('*');
    }
    return testo;
}

// The ids of a segment's drawn lines, each followed by "*".
inline QString TestoLinee(const QStringList& ids)
{
    QString testo;
    for (const QString& id : ids)
        testo += id + QLatin1Char('*');
    return testo;
}

} // namespace righereti
