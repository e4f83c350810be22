#pragma once

#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <array>

namespace righereti
{

constexpr int NumeroAngoli = 180;

// The floors' rows of DatiAnalisiReti, a row a segment, written as the
// program writes its stored networks: one INSERT text run through
// Database::Execute, which prepares it once and keeps it for the next rows.
// A row holds its number, its parent's, the tree, the segment's 35 values and
// its drawn-line ids and bend counts as "*" texts. The table numbers the first
// row (read back with last_insert_rowid()); each next row is given the number
// after the last, so a child can name its parent's row.
class Inserimento
{
public:
    explicit Inserimento(db::Database& d) : d_(d) {}

    // The values from ID_Padre on; the row's number.
    qint64 Inserisci(const QVariantList& valori)
    {
        d_.Execute(QStringLiteral("INSERT INTO DatiAnalisiReti (ID, ID_Padre, QualeRete, "
                                  "ID_Tratto, ID_TrattoPADRE, XStart, YStart, XStop, YStop, "
                                  "Lunghezza, CorrezLungh, Curve, AltreCurve, TrattoTerminale, "
                                  "Tipologia, PortataAValle, DPAValle, DPBilanciamento, "
                                  "NodoIniziale, NodoFinale, Bilanciato, TuboImposto, "
                                  "IDTuboScelto, DPTubo, Velocita, NomeTubo, DNTubo, DITubo, "
                                  "DETubo, GiaAssegnato, IDUnivoco, TipoDiTratto, "
                                  "TipoNodoCollegato, IDGraficoNodoEstremo, DPAbbinamento, "
                                  "DPTerminale, NumeroEstremoCollegato, "
                                  "NumeroEstremoCollegatoBAbb, id_graficiLinee, AngoliLinee) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?)"),
                   QVariantList{ultimo_ ? QVariant(ultimo_ + 1) : QVariant()} + valori);
        ultimo_ = ultimo_ ? ultimo_ + 1
                          : d_.Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        return ultimo_;
    }

private:
    db::Database& d_;
    qint64 ultimo_ = 0;
};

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
