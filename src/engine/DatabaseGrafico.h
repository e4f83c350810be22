#pragma once

#include "engine/CampiGrafici.h"
#include "engine/IndiceChiavi.h"
#include "engine/RigheCompatte.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class ScritturaFile;

// One graphic database: a ".dbf" of text records plus its ".ndx" key index.
// Records are numbered from 1 in physical order; a deleted record keeps its
// number (dBASE deletion flag) and is never reused. The whole database is
// held in memory; Salva writes the changed records and then the index, as
// one step: a failure leaves the files as they were. While a change of
// several stores is open (ModificaGrafica), a durable database that changes
// joins it and is written when the change is decided, not at its releases.
class DatabaseGrafico : public std::enable_shared_from_this<DatabaseGrafico>
{
public:
    // Opens an existing database (name = folder + base name, no extension);
    // an unfinished release found beside it is rolled back first. Throws
    // platform::Errore when the files are missing, unreadable or damaged.
    static std::shared_ptr<DatabaseGrafico> Apri(const QString& nome);
    // Makes a new empty database under the name, replacing an existing one.
    static std::shared_ptr<DatabaseGrafico> Crea(const QString& nome, bool durevole = true);
    // A database that is not durable may have been written since its files
    // were last synced (a mark beside it says so until the copy that wrote
    // it syncs them as it goes): after a power cut it may hold a mix of old
    // and new records.
    static bool ForseIncompleto(const QString& nome);
    ~DatabaseGrafico();

    const QString& Nome() const { return nome_; }
    QString FileDbf() const { return base_ + estDbf_; }
    QString FileNdx() const { return base_ + estNdx_; }

    void Salva();
    bool DaSalvare() const { return modificato_; }
    // Reads the files again in place of this copy (its unsaved changes go),
    // after settling a journal left beside them; every holder of the copy
    // sees the files' records. When the disk refuses the journal's roll-back,
    // the copy reads the files as rolled back in memory; the journal waits for
    // the next release or opening. When they cannot be read the copy is left
    // aside: it saves nothing and the next opening reads the files again.
    // `annullato`: the journal is the one of a change being undone, read
    // back as rolled back when whoever decides cannot be asked.
    void Ricarica(bool annullato = false);
    // A database that is not durable (one that holds nothing that cannot be
    // made again) is released without syncing its files: a failed release
    // is still rolled back, but a power cut may cost its last releases.
    // Salva does not raise for it: what a full disk refused stays in memory
    // and is written by the next release that succeeds.
    void ImpostaDurevole(bool durevole) { durevole_ = durevole; }
    bool Durevole() const { return durevole_; }
    // True when the files on disk are no longer the ones this copy was read from.
    bool CambiatoSuDisco() const;
    // Grows with every change; a view rebuilds what it cached when it differs.
    uint64_t Generazione() const { return generazione_; }
    // The records changed since generation g (with repeats); false when the
    // log no longer reaches back that far.
    bool ModificheDa(uint64_t g, std::vector<uint32_t>& records) const;

    // Records.
    uint32_t NumeroFisico() const { return static_cast<uint32_t>(cancellati_.size()); }
    uint32_t NumeroVivi() const { return static_cast<uint32_t>(indice_.Conta()); }
    bool Esiste(uint32_t n) const { return n >= 1 && n <= NumeroFisico(); }
    bool Cancellato(uint32_t n) const { return !Esiste(n) || cancellati_[n - 1]; }
    const TracciatoRecord& Tracciato() const { return tracciato_; }
    // A field's bytes without its trailing blanks.
    QByteArrayView CampoGrezzo(uint32_t n, int campo) const
    {
        return campo < 0 ? QByteArrayView() : righe_.Campo(n - 1, campo);
    }
    // The first character of the record's section (a blank when it has none).
    char Sezione(uint32_t n) const
    {
        const QByteArrayView s = CampoGrezzo(n, tracciato_.section);
        return s.isEmpty() ? ' ' : s.front();
    }
    QString Campo(uint32_t n, int campo) const;
    QString Campo(uint32_t n, const QString& nomeCampo) const;
    double Numero(uint32_t n, int campo) const { return NumeroCampo(Campo(n, campo)); }
    std::string Chiave(uint32_t n) const;
    // Writes a field of a live record; the key order follows SECTION and ID.
    void ImpostaCampo(uint32_t n, const QString& nomeCampo, const QString& valore);
    void ImpostaCampo(uint32_t n, int campo, const QString& valore);
    // Appends a blank record with the section and id; returns its number.
    uint32_t Aggiungi(const QString& sezione, const QString& id);
    void Cancella(uint32_t n);

    // Key order.
    uint32_t Cerca(const QString& prefisso) const;
    uint32_t Primo() const { return indice_.Primo(); }
    uint32_t Successivo(uint32_t n) const;
    const IndiceChiavi& Indice() const { return indice_; }
    // First live record numbered n or later; 0 when none.
    uint32_t PrimoVivoDa(uint32_t n) const;

    // Ids: engine ids are decimal numbers, never given twice in one database.
    QString NuovoId();
    int NuovoIdLayer();
    // Looked up by trimmed name without regard to case; -1 / "" when absent.
    int IdLayer(const QString& nome) const;
    QString IdBlocco(const QString& nome) const;
    QString IdStile(const QString& nome) const;

private:
    friend class ModificaGrafica;
    DatabaseGrafico() = default;
    // Writes the changes; with a mark, the journal stays for the change
    // that marks it (ModificaGrafica) instead of going at the end. Returns
    // whether a journal was written.
    bool Rilascia(uint64_t segno);
    void CaricaDaFile();
    void CaricaRisolto(bool annullato);
    void ControllaLunghezza(qint64 dimensione, int n) const;
    void ControllaRecord(const char* r, uint32_t n) const;
    // Records primo to fine (not included) whole, as in the file.
    std::vector<char> Righe(uint32_t primo, uint32_t fine) const;
    bool RigheDaScrivere() const;
    void ScriviRighe(uint64_t segno);
    void ScriviTutto(ScritturaFile& dbf, uint64_t segno);
    enum class ScritturaNdx { Nessuna, Accodata, Intera };
    void ScriviIndice(bool righeScritte, ScritturaNdx& fatta);
    void AnnullaRilascio();
    void Marca();
    void AnnullaIndice(ScritturaNdx fatta, qint64 fine, size_t accodati);
    void CostruisciIndice();
    bool OrdineDaFile(const FileIndice& f, std::vector<IndiceChiavi::Voce>& voci) const;
    void NotaId(QByteArrayView sezione, QByteArrayView id);
    void Cambiato(uint32_t n);
    void CostruisciNomi() const;
    void LeggiIdentita();
    static void Controlla(bool ok, int numero, const QString& testo);

    QString nome_, base_, estDbf_ = ".dbf", estNdx_ = ".ndx";
    TracciatoRecord tracciato_;
    int lunghezza_ = 0;
    int intestazione_ = 0; // bytes before the first record
    // The records, each without the blanks that pad its fields.
    RigheCompatte righe_;
    std::vector<uint8_t> cancellati_;
    std::vector<uint8_t> sporchi_;
    std::vector<uint32_t> daScrivere_; // the records marked in sporchi_
    uint32_t righeSuDisco_ = 0;
    bool modificato_ = false;
    bool durevole_ = true;
    bool inModifica_ = false; // joined the open ModificaGrafica
    bool scartato_ = false;   // left aside by Ricarica
    bool marcato_ = false;    // wrote the mark of ForseIncompleto
    bool indiceDaScrivere_ = false;
    // Made anew inside an open change: its first release writes the whole
    // file over the old one, journalled, from this empty file's header.
    bool sostituisce_ = false;
    QByteArray testaNuova_;
    IndiceChiavi indice_;
    // Records whose place in the key order changed since the last release.
    std::vector<uint32_t> toccati_;
    qint64 fineNdx_ = -1;    // end of the ".ndx" as written; -1: write it whole
    size_t accodatiNdx_ = 0; // entries in its appended lists
    uint64_t generazione_ = 1;
    std::vector<uint32_t> registro_; // one entry per generation after registroBase_
    uint64_t registroBase_ = 1;
    uint64_t prossimoId_ = 1;
    int prossimoLayer_ = 0;

    struct Identita {
        bool esiste = false;
        qint64 dimensione = 0;
        qint64 modifica = 0;
        quint64 inode = 0;
        bool operator==(const Identita&) const = default;
    } identita_;

    mutable bool nomiValidi_ = false;
    mutable QHash<QString, int> layer_;
    mutable QHash<QString, QString> blocchi_;
    mutable QHash<QString, QString> stili_;
};

} // namespace engine
