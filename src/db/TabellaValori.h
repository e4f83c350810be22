#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db::dettaglio
{

// The rows of a recordset, kept by column: a column whose values are all
// integers, all reals or all texts (or Null) keeps them in that type, any
// other column keeps QVariants. Values read back exactly as they were put.
class TabellaValori
{
public:
    void Reimposta(int colonne);
    int Righe() const { return righe_; }

    // A new row is made by adding one value to each column in turn.
    void Aggiungi(int colonna, QVariant&& valore);
    void AggiungiIntero(int colonna, qint64 valore) { colonne_[colonna].AggiungiIntero(valore); }
    void AggiungiReale(int colonna, double valore) { colonne_[colonna].AggiungiReale(valore); }
    void AggiungiTesto(int colonna, QString&& valore)
    {
        colonne_[colonna].AggiungiTesto(std::move(valore));
    }
    void AggiungiNullo(int colonna) { colonne_[colonna].AggiungiNullo(); }
    void FineRiga() { ++righe_; }

    QVariant Valore(int riga, int colonna) const { return colonne_[colonna].Valore(riga); }
    void Imposta(int riga, int colonna, const QVariant& valore);
    void EliminaRiga(int riga);

    // First row from `inizio` in steps of `passo` whose value is a number
    // equal to x (with `booleano`: whose truth equals x's); -1 when none.
    // `gestita` is false when the column does not hold numbers only.
    int TrovaNumero(int colonna, double x, bool booleano, int inizio, int passo,
                    bool& gestita) const;

    struct Colonna {
        enum class Tipo : unsigned char { Nessuno, Intero, Reale, Testo, Variante };
        Tipo tipo = Tipo::Nessuno;
        std::vector<qint64> interi;
        std::vector<double> reali;
        std::vector<QString> testi;
        std::vector<QVariant> varianti;
        std::vector<unsigned char> nulli;

        static Tipo TipoDi(const QVariant& v);
        void Dimensiona(std::size_t righe);
        void InVariante();
        void AccogliTipo(Tipo t);
        void Aggiungi(QVariant&& v);
        void AggiungiIntero(qint64 v);
        void AggiungiReale(double v);
        void AggiungiTesto(QString&& v);
        void AggiungiNullo();
        QVariant Valore(int riga) const;
        void Imposta(int riga, const QVariant& v);
        void Elimina(int riga);
    };

private:
    std::vector<Colonna> colonne_;
    int righe_ = 0;
};

} // namespace db::dettaglio
