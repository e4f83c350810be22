#include "engine/DatabaseGrafico.h"

#include "engine/GiornaleRipristino.h"
#include "engine/ModificaGrafica.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <shapefil.h>
#include <sys/stat.h>

namespace engine
{

namespace
{

constexpr int kFormatoNonValido = 321;
constexpr char kFineFile = 0x1A; // dBASE end-of-file mark

std::string Bytes(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

struct ChiudiDbf {
    DBFHandle h;
    ~ChiudiDbf()
    {
        if (h)
            DBFClose(h);
    }
};

// The absolute path of a graphic database without its ".dbf".
QString NomeBase(const QString& nome)
{
    QString base = QFileInfo(nome).absoluteFilePath();
    if (base.endsWith(".dbf", Qt::CaseInsensitive))
        base.chop(4);
    return base;
}
} // namespace

namespace
{
QString FileIncompleto(const QString& fileDbf)
{
    return fileDbf + QStringLiteral("-incompleto");
}
} // namespace

bool DatabaseGrafico::ForseIncompleto(const QString& nome)
{
    const QString base = NomeBase(nome);
    return QFileInfo::exists(FileIncompleto(base + ".dbf")) ||
           QFileInfo::exists(FileIncompleto(base + ".DBF"));
}

DatabaseGrafico::~DatabaseGrafico()
{
    if (!marcato_ || scartato_ || modificato_)
        return;
    // The files synced, the mark can go.
    try {
        for (const QString& file : {FileDbf(), FileNdx()})
            if (QFileInfo::exists(file))
                ScritturaFile(file, ScritturaFile::Modo::Esistente).Sincronizza();
        ScritturaFile::Rimuovi(FileIncompleto(FileDbf()));
        ScritturaFile::SincronizzaNomi(QFileInfo(FileDbf()).absolutePath());
    } catch (const platform::Errore& e) {
        qWarning() << "DatabaseGrafico:" << e.Descrizione();
    }
}

void DatabaseGrafico::Marca()
{
    const QString file = FileIncompleto(FileDbf());
    ScritturaFile(file, ScritturaFile::Modo::Nuovo).Sincronizza();
    ScritturaFile::SincronizzaNomi(QFileInfo(file).absolutePath());
    marcato_ = true;
}

void DatabaseGrafico::Controlla(bool ok, int numero, const QString& testo)
{
    if (!ok)
        throw platform::Errore(numero, testo);
}

std::shared_ptr<DatabaseGrafico> DatabaseGrafico::Apri(const QString& nome)
{
    std::shared_ptr<DatabaseGrafico> db(new DatabaseGrafico);
    db->nome_ = nome;
    const QString base = NomeBase(nome);
    db->base_ = base;
    if (!QFileInfo::exists(base + ".dbf") && QFileInfo::exists(base + ".DBF")) {
        db->estDbf_ = ".DBF";
        db->estNdx_ = ".NDX";
    }
    Controlla(QFileInfo(db->FileDbf()).isFile(), platform::codici::FileNonTrovato,
              platform::TestoMessaggio(939, "Graphic database not found: %1").arg(db->FileDbf()));
    GiornaleRipristino::Ripristina(db->FileDbf());
    db->CaricaDaFile();
    return db;
}

std::shared_ptr<DatabaseGrafico> DatabaseGrafico::Crea(const QString& nome, bool durevole)
{
    std::shared_ptr<DatabaseGrafico> db(new DatabaseGrafico);
    db->nome_ = nome;
    db->durevole_ = durevole;
    const QString base = NomeBase(nome);
    db->base_ = base;
    Controlla(
        QFileInfo(base).dir().exists(), platform::codici::PercorsoNonTrovato,
        platform::TestoMessaggio(947, "Folder not found: %1").arg(QFileInfo(base).absolutePath()));

    // The new file is made beside the old one, read back, synced and
    // renamed over it; the old pair stays until then.
    const QString nuovo = base + "~new.dbf";
    errno = 0;
    {
        ChiudiDbf h{DBFCreateEx(QFile::encodeName(nuovo).constData(), "LDID/87")};
        if (!h.h)
            ScritturaFile::Solleva(errno ? errno : EIO, nuovo);
        for (const auto& c : CampiStandard())
            Controlla(
                DBFAddField(h.h, c.nome, FTString, c.larghezza, 0) >= 0,
                platform::codici::ErroreInterno,
                platform::TestoMessaggio(948, "Cannot create the graphic database %1").arg(nuovo));
    }
    const int errnoChiusura = errno;
    // Inside an open change the old file stays until the change is
    // decided: the new one is written over it then, journalled.
    const bool inModifica =
        durevole && ModificaGrafica::Aperta() && QFileInfo::exists(base + ".dbf");
    try {
        db->base_ = base + "~new";
        try {
            db->CaricaDaFile();
            if (inModifica) {
                QFile f(nuovo);
                Controlla(f.open(QIODevice::ReadOnly), platform::codici::ErroreInterno,
                          platform::TestoMessaggio(894, "Cannot read %1").arg(nuovo));
                db->testaNuova_ = f.read(db->intestazione_);
            }
        } catch (const platform::Errore&) {
            // shapelib does not report a failed write of the header.
            ScritturaFile::Solleva(errnoChiusura ? errnoChiusura : EIO, nuovo);
        }
        if (inModifica) {
            QFile::remove(nuovo);
            db->base_ = base;
            db->sostituisce_ = true;
            db->indiceDaScrivere_ = true;
            db->modificato_ = true;
            db->LeggiIdentita();
            ModificaGrafica::Aperta()->Unisci(db);
            db->inModifica_ = true;
            return db;
        }
        if (durevole)
            ScritturaFile(nuovo, ScritturaFile::Modo::Esistente).Sincronizza();
        db->base_ = base;
        for (const char* est : {".dbf", ".DBF"})
            ScritturaFile::Rimuovi(GiornaleRipristino::Percorso(base + est));
        ScritturaFile::Rinomina(nuovo, base + ".dbf");
    } catch (...) {
        QFile::remove(nuovo);
        throw;
    }
    for (const char* est : {".ndx", ".DBF", ".NDX"})
        QFile::remove(base + est);
    db->LeggiIdentita();
    db->indiceDaScrivere_ = true;
    db->modificato_ = true;
    db->Salva();
    return db;
}

void DatabaseGrafico::CaricaDaFile()
{
    const QString file = FileDbf();
    const QByteArray locale = QFile::encodeName(file);
    ChiudiDbf h{DBFOpen(locale.constData(), "rb")};
    const QString illeggibile =
        platform::TestoMessaggio(949, "The graphic database %1 cannot be read").arg(file);
    Controlla(h.h != nullptr, kFormatoNonValido, illeggibile);

    const int campi = DBFGetFieldCount(h.h);
    for (int i = 0; i < campi; ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int larghezza = 0, decimali = 0;
        DBFGetFieldInfo(h.h, i, nome, &larghezza, &decimali);
        tracciato_.Aggiungi(QByteArray(nome), larghezza);
    }
    tracciato_.RisolviStandard();
    bool tracciato = tracciato_.Completo() && tracciato_.Lunghezza() == h.h->nRecordLength;
    for (int i : {tracciato_.section, tracciato_.id})
        tracciato = tracciato && DBFGetNativeFieldType(h.h, i) == 'C';
    Controlla(tracciato, kFormatoNonValido,
              platform::TestoMessaggio(955, "%1 is not a graphic database").arg(file));

    const int n = DBFGetRecordCount(h.h);
    lunghezza_ = tracciato_.Lunghezza();
    intestazione_ = h.h->nHeaderLength;
    Controlla(n >= 0, kFormatoNonValido, illeggibile);
    ControllaLunghezza(QFileInfo(file).size(), n);

    std::vector<int> larghezze;
    for (int c = 0; c < tracciato_.Conta(); ++c)
        larghezze.push_back(tracciato_[c].larghezza);
    righe_.Imposta(larghezze);
    cancellati_.assign(size_t(n), 0);
    sporchi_.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const char* t = DBFReadTuple(h.h, i);
        Controlla(t != nullptr, kFormatoNonValido, illeggibile);
        ControllaRecord(t, uint32_t(i) + 1);
        righe_.Aggiungi(t);
        cancellati_[size_t(i)] = t[0] == '*';
    }
    righe_.Stringi();
    righeSuDisco_ = uint32_t(n);
    for (uint32_t r = 1; r <= uint32_t(n); ++r)
        NotaId(CampoGrezzo(r, tracciato_.section), CampoGrezzo(r, tracciato_.id));
    CostruisciIndice();
    LeggiIdentita();
}

// The file ends after the records its header counts, but for the end mark.
void DatabaseGrafico::ControllaLunghezza(qint64 dimensione, int n) const
{
    const QString file = FileDbf();
    const qint64 fine = qint64(intestazione_) + qint64(n) * lunghezza_;
    if (dimensione < fine)
        throw platform::Errore(
            kFormatoNonValido,
            platform::TestoMessaggio(958, "The graphic database %1 is damaged: its header counts "
                                          "%2 records but the file ends after %3 of them")
                .arg(file)
                .arg(n)
                .arg(std::max<qint64>(0, dimensione - intestazione_) / lunghezza_));
    bool finale = dimensione == fine;
    if (dimensione == fine + 1) {
        QFile f(file);
        char c = 0;
        finale = f.open(QIODevice::ReadOnly) && f.seek(fine) && f.getChar(&c) && c == kFineFile;
    }
    if (!finale)
        throw platform::Errore(
            kFormatoNonValido,
            platform::TestoMessaggio(959, "The graphic database %1 is damaged: the file holds "
                                          "more than the %2 records its header counts")
                .arg(file)
                .arg(n));
}

// A record as the engine writes it: a deletion flag, then text (UTF-8,
// never a zero byte).
void DatabaseGrafico::ControllaRecord(const char* r, uint32_t n) const
{
    bool valido = r[0] == ' ' || r[0] == '*';
    // Eight bytes at a time: any zero byte, any byte above 127.
    constexpr uint64_t uni = 0x0101010101010101ull, alti = 0x8080808080808080ull;
    uint64_t zero = 0, alto = 0;
    int i = 1;
    for (; i + 8 <= lunghezza_; i += 8) {
        uint64_t v;
        std::memcpy(&v, r + i, 8);
        zero |= (v - uni) & ~v & alti;
        alto |= v;
    }
    for (; i < lunghezza_; ++i) {
        zero |= r[i] == 0;
        alto |= static_cast<unsigned char>(r[i]);
    }
    valido = valido && !zero;
    for (int c = 0; valido && (alto & alti) && c < tracciato_.Conta(); ++c)
        valido = QByteArrayView(r + tracciato_[c].inizio, tracciato_[c].larghezza).isValidUtf8();
    if (!valido) // the words only for a damaged record: this runs for every one
        throw platform::Errore(
            kFormatoNonValido,
            platform::TestoMessaggio(969, "The graphic database %1 is damaged: record %2 holds "
                                          "bytes that are not a record's text")
                .arg(FileDbf())
                .arg(n));
}

void DatabaseGrafico::CostruisciIndice()
{
    // The ".ndx" is used when the order it gives lists exactly the live
    // records in key order; otherwise the order is rebuilt from the records.
    FileIndice f;
    std::vector<IndiceChiavi::Voce> voci;
    if (FileIndice::Leggi(FileNdx(), f) && (!f.senzaListe || f.recordFisici == NumeroFisico()) &&
        OrdineDaFile(f, voci)) {
        indice_.CaricaOrdinato(std::move(voci));
        fineNdx_ = f.fine;
        accodatiNdx_ = f.toccati.size();
        return;
    }
    voci.clear();
    for (uint32_t n = 1; n <= NumeroFisico(); ++n)
        if (!cancellati_[n - 1])
            voci.push_back({Chiave(n), n});
    std::sort(voci.begin(), voci.end());
    indice_.CaricaOrdinato(std::move(voci));
    fineNdx_ = -1;
    indiceDaScrivere_ = true;
    modificato_ = true;
}

// The file's whole order without the records of its lists, merged with
// those of them that are live, sorted by key. False unless the result is
// every live record once, in key order.
bool DatabaseGrafico::OrdineDaFile(const FileIndice& f, std::vector<IndiceChiavi::Voce>& voci) const
{
    const uint32_t fisici = NumeroFisico();
    enum : uint8_t { Libero, Spostato, Fermo };
    std::vector<uint8_t> stato(fisici, Libero);
    std::vector<IndiceChiavi::Voce> spostati;
    for (uint32_t n : f.toccati) {
        if (n < 1 || n > fisici || stato[n - 1] != Libero)
            continue;
        stato[n - 1] = Spostato;
        if (!cancellati_[n - 1])
            spostati.push_back({Chiave(n), n});
    }
    std::sort(spostati.begin(), spostati.end());
    std::vector<IndiceChiavi::Voce> fermi;
    fermi.reserve(f.ordine.size());
    for (uint32_t n : f.ordine) {
        if (n < 1 || n > fisici)
            return false;
        if (stato[n - 1] == Spostato)
            continue;
        if (cancellati_[n - 1] || stato[n - 1] == Fermo)
            return false;
        stato[n - 1] = Fermo;
        fermi.push_back({Chiave(n), n});
    }
    voci.clear();
    voci.reserve(fermi.size() + spostati.size());
    std::merge(std::make_move_iterator(fermi.begin()), std::make_move_iterator(fermi.end()),
               std::make_move_iterator(spostati.begin()), std::make_move_iterator(spostati.end()),
               std::back_inserter(voci));
    for (size_t i = 1; i < voci.size(); ++i)
        if (!(voci[i - 1] < voci[i]))
            return false;
    const auto vivi = size_t(std::count(cancellati_.begin(), cancellati_.end(), uint8_t(0)));
    return voci.size() == vivi;
}

void DatabaseGrafico::LeggiIdentita()
{
    struct stat st {
    };
    Identita id;
    if (::stat(QFile::encodeName(FileDbf()).constData(), &st) == 0) {
        id.esiste = true;
        id.dimensione = st.st_size;
        id.modifica = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        id.inode = st.st_ino;
    }
    identita_ = id;
}

bool DatabaseGrafico::CambiatoSuDisco() const
{
    if (scartato_)
        return true;
    struct stat st {
    };
    Identita id;
    if (::stat(QFile::encodeName(FileDbf()).constData(), &st) == 0) {
        id.esiste = true;
        id.dimensione = st.st_size;
        id.modifica = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        id.inode = st.st_ino;
    }
    return !(id == identita_) || !QFileInfo::exists(FileNdx());
}

void DatabaseGrafico::Salva()
{
    // Written when the open change is decided.
    if (inModifica_ && ModificaGrafica::Aperta())
        return;
    if (durevole_) {
        Rilascia(0);
        return;
    }
    // Nothing here is the designer's: a release the disk refuses is rolled
    // back on disk, the changes wait in memory for the next one, and the
    // view goes on drawing from memory.
    try {
        Rilascia(0);
    } catch (const platform::Errore& e) {
        qWarning() << "DatabaseGrafico:" << e.Descrizione();
        // Even when the roll-back failed too and the files are left half
        // written, this copy stays the one served: reopened, the files
        // would have to be rolled back first, on the same full disk.
        LeggiIdentita();
    }
}

bool DatabaseGrafico::Rilascia(uint64_t segno)
{
    if (!modificato_ || scartato_)
        return false;
    // Written without syncs: marked until the files are synced.
    if (!durevole_ && !marcato_)
        Marca();
    // A journal left by a release whose roll-back failed too, or by a change
    // whose journal could not be removed.
    GiornaleRipristino::Ripristina(FileDbf());
    const bool righe = RigheDaScrivere();
    const qint64 fineNdx = fineNdx_;
    const size_t accodatiNdx = accodatiNdx_;
    ScritturaNdx fatta = ScritturaNdx::Nessuna;
    try {
        if (righe)
            ScriviRighe(segno);
        // An index that does not match the records is rebuilt at the next
        // opening.
        if (indiceDaScrivere_)
            ScriviIndice(righe, fatta);
        if (righe && segno == 0)
            GiornaleRipristino(FileDbf()).Chiudi(durevole_);
    } catch (const platform::Errore&) {
        if (righe) {
            AnnullaRilascio();
            AnnullaIndice(fatta, fineNdx, accodatiNdx);
        }
        throw;
    }
    for (uint32_t n : daScrivere_)
        sporchi_[n - 1] = 0;
    daScrivere_.clear();
    toccati_.clear();
    righeSuDisco_ = NumeroFisico();
    indiceDaScrivere_ = false;
    modificato_ = false;
    sostituisce_ = false;
    testaNuova_.clear();
    LeggiIdentita();
    return righe;
}

void DatabaseGrafico::Ricarica(bool annullato)
{
    const uint64_t generazione = generazione_ + 1;
    tracciato_ = TracciatoRecord();
    lunghezza_ = intestazione_ = 0;
    righe_.Svuota();
    cancellati_.clear();
    sporchi_.clear();
    daScrivere_.clear();
    toccati_.clear();
    righeSuDisco_ = 0;
    modificato_ = indiceDaScrivere_ = inModifica_ = sostituisce_ = false;
    testaNuova_.clear();
    fineNdx_ = -1;
    accodatiNdx_ = 0;
    prossimoId_ = 1;
    prossimoLayer_ = 0;
    nomiValidi_ = false;
    // Whatever a view cached of this copy is rebuilt.
    generazione_ = registroBase_ = generazione;
    registro_.clear();
    try {
        bool ripristinato = true;
        try {
            GiornaleRipristino::Ripristina(FileDbf());
        } catch (const platform::Errore& e) {
            qWarning() << "DatabaseGrafico:" << e.Descrizione();
            ripristinato = false;
        }
        if (ripristinato)
            CaricaDaFile();
        else
            CaricaRisolto(annullato);
        scartato_ = false;
    } catch (const platform::Errore& e) {
        qWarning() << "DatabaseGrafico:" << e.Descrizione();
        scartato_ = true;
        identita_ = Identita();
    }
}

bool DatabaseGrafico::RigheDaScrivere() const
{
    if (sostituisce_)
        return true;
    if (righeSuDisco_ != NumeroFisico())
        return true;
    return !daScrivere_.empty();
}

// The changed records, the new ones and the header's count, journalled.
void DatabaseGrafico::ScriviRighe(uint64_t segno)
{
    const QString file = FileDbf();
    ScritturaFile dbf(file, ScritturaFile::Modo::Esistente);
    if (sostituisce_) {
        ScriviTutto(dbf, segno);
        return;
    }
    char conta[4];
    dbf.Leggi(4, conta, 4);
    Controlla(
        qFromLittleEndian<quint32>(conta) == righeSuDisco_, kFormatoNonValido,
        platform::TestoMessaggio(989, "The graphic database %1 was changed by another program")
            .arg(file));

    auto posizione = [&](uint32_t n) { return intestazione_ + qint64(n - 1) * lunghezza_; };
    const qint64 fine = posizione(righeSuDisco_ + 1);
    const bool crescono = NumeroFisico() != righeSuDisco_;
    // Runs of consecutive changed records: [primo, ultimo).
    std::vector<std::pair<uint32_t, uint32_t>> tratti;
    std::sort(daScrivere_.begin(), daScrivere_.end());
    for (uint32_t n : daScrivere_) {
        if (n > righeSuDisco_)
            break;
        if (!tratti.empty() && tratti.back().second == n)
            ++tratti.back().second;
        else
            tratti.push_back({n, n + 1});
    }

    GiornaleRipristino giornale(file, segno);
    if (crescono)
        giornale.Conserva(4, 4);
    for (const auto& [primo, ultimo] : tratti)
        giornale.Conserva(posizione(primo), qint64(ultimo - primo) * lunghezza_);
    if (crescono)
        giornale.Conserva(fine, 1); // the end mark, overwritten by the first new record
    giornale.Scrivi(dbf, durevole_);

    for (const auto& [primo, ultimo] : tratti) {
        const std::vector<char> righe = Righe(primo, ultimo);
        dbf.Scrivi(posizione(primo), righe.data(), righe.size());
    }
    if (crescono) {
        std::vector<char> coda = Righe(righeSuDisco_ + 1, NumeroFisico() + 1);
        coda.push_back(kFineFile);
        dbf.Scrivi(fine, coda.data(), coda.size());
        qToLittleEndian<quint32>(NumeroFisico(), conta);
        dbf.Scrivi(4, conta, 4);
    }
    // On disk before the journal that could put it back goes.
    if (durevole_)
        dbf.Sincronizza();
}

// The whole file written over the old one, which the journal keeps.
void DatabaseGrafico::ScriviTutto(ScritturaFile& dbf, uint64_t segno)
{
    GiornaleRipristino giornale(FileDbf(), segno);
    giornale.Conserva(0, dbf.Dimensione());
    giornale.Scrivi(dbf, durevole_);
    QByteArray dati = testaNuova_;
    qToLittleEndian<quint32>(NumeroFisico(), dati.data() + 4);
    const std::vector<char> righe = Righe(1, NumeroFisico() + 1);
    dati.append(righe.data(), qsizetype(righe.size()));
    dati.append(kFineFile);
    dbf.Scrivi(0, dati.constData(), size_t(dati.size()));
    dbf.Tronca(dati.size());
    if (durevole_)
        dbf.Sincronizza();
}

// A few changes are appended to the ".ndx"; the whole order is written
// again (through a temporary file) when the file cannot take a list, is
// small, or its lists would hold more than half as many entries as it has.
void DatabaseGrafico::ScriviIndice(bool righeScritte, ScritturaNdx& fatta)
{
    constexpr size_t kIndicePiccolo = 1024;
    try {
        const size_t accodati = accodatiNdx_ + toccati_.size();
        if (fineNdx_ >= 0 && NumeroVivi() >= kIndicePiccolo && accodati <= NumeroVivi() / 2) {
            fatta = ScritturaNdx::Accodata;
            const qint64 fine = FileIndice::Accoda(FileNdx(), fineNdx_, toccati_);
            if (fine >= 0) {
                fineNdx_ = fine;
                accodatiNdx_ = accodati;
                return;
            }
        }
        fatta = ScritturaNdx::Intera;
        fineNdx_ = -1;
        fineNdx_ = FileIndice::Scrivi(FileNdx(), NumeroFisico(), indice_.Ordine(), durevole_);
        accodatiNdx_ = 0;
    } catch (const platform::Errore&) {
        // An index that only needed rebuilding is rebuilt again next time.
        if (righeScritte)
            throw;
        fineNdx_ = -1;
    }
}

// After a failed release the ".ndx" loses the list it may have got; when
// that fails too, the next release writes it whole.
void DatabaseGrafico::AnnullaIndice(ScritturaNdx fatta, qint64 fine, size_t accodati)
{
    if (fatta == ScritturaNdx::Nessuna)
        return;
    fineNdx_ = -1;
    if (fatta != ScritturaNdx::Accodata || fine < 0)
        return;
    try {
        ScritturaFile ndx(FileNdx(), ScritturaFile::Modo::Esistente);
        if (ndx.Dimensione() != fine)
            ndx.Tronca(fine);
        fineNdx_ = fine;
        accodatiNdx_ = accodati;
    } catch (const platform::Errore& e) {
        qWarning() << "DatabaseGrafico:" << e.Descrizione();
    }
}

// The failed release is rolled back; this copy keeps its changes for the
// next release. When even the roll-back fails, the journal stays and the
// next opening rolls it back.
void DatabaseGrafico::AnnullaRilascio()
{
    try {
        GiornaleRipristino::Annulla(FileDbf());
        LeggiIdentita();
    } catch (const platform::Errore& e) {
        qWarning() << "DatabaseGrafico:" << e.Descrizione();
    }
}

std::vector<char> DatabaseGrafico::Righe(uint32_t primo, uint32_t fine) const
{
    std::vector<char> righe(size_t(fine - primo) * size_t(lunghezza_));
    for (uint32_t n = primo; n < fine; ++n)
        righe_.Leggi(n - 1, righe.data() + size_t(n - primo) * size_t(lunghezza_));
    return righe;
}

QString DatabaseGrafico::Campo(uint32_t n, int campo) const
{
    if (!Esiste(n))
        return {};
    return LeggiValore(CampoGrezzo(n, campo), tracciato_, campo);
}

QString DatabaseGrafico::Campo(uint32_t n, const QString& nomeCampo) const
{
    return Campo(n, tracciato_.Indice(nomeCampo));
}

std::string DatabaseGrafico::Chiave(uint32_t n) const
{
    const QByteArrayView s = CampoGrezzo(n, tracciato_.section);
    const QByteArrayView i = CampoGrezzo(n, tracciato_.id);
    std::string k(s.constData(), size_t(s.size()));
    k.append(i.constData(), size_t(i.size()));
    return k;
}

void DatabaseGrafico::ImpostaCampo(uint32_t n, const QString& nomeCampo, const QString& valore)
{
    ImpostaCampo(n, tracciato_.Indice(nomeCampo), valore);
}

void DatabaseGrafico::ImpostaCampo(uint32_t n, int campo, const QString& valore)
{
    if (campo < 0 || Cancellato(n))
        return;
    std::vector<char> riga(static_cast<size_t>(lunghezza_));
    righe_.Leggi(n - 1, riga.data());
    const bool chiave = campo == tracciato_.section || campo == tracciato_.id;
    if (chiave)
        indice_.Rimuovi(Chiave(n), n);
    ScriviValore(riga.data(), tracciato_, campo, valore);
    righe_.Scrivi(n - 1, riga.data());
    if (chiave) {
        indice_.Inserisci(Chiave(n), n);
        toccati_.push_back(n);
        NotaId(CampoGrezzo(n, tracciato_.section), CampoGrezzo(n, tracciato_.id));
        indiceDaScrivere_ = true;
    }
    Cambiato(n);
}

uint32_t DatabaseGrafico::Aggiungi(const QString& sezione, const QString& id)
{
    std::vector<char> riga(size_t(lunghezza_), ' ');
    ScriviValore(riga.data(), tracciato_, tracciato_.section, sezione);
    ScriviValore(riga.data(), tracciato_, tracciato_.id, id);
    righe_.Aggiungi(riga.data());
    cancellati_.push_back(0);
    sporchi_.push_back(0);
    const uint32_t n = NumeroFisico();
    indice_.Inserisci(Chiave(n), n);
    toccati_.push_back(n);
    NotaId(CampoGrezzo(n, tracciato_.section), CampoGrezzo(n, tracciato_.id));
    indiceDaScrivere_ = true;
    Cambiato(n);
    return n;
}

void DatabaseGrafico::Cancella(uint32_t n)
{
    if (Cancellato(n))
        return;
    indice_.Rimuovi(Chiave(n), n);
    toccati_.push_back(n);
    indiceDaScrivere_ = true;
    cancellati_[n - 1] = 1;
    righe_.Segna(n - 1, '*');
    Cambiato(n);
}

void DatabaseGrafico::Cambiato(uint32_t n)
{
    if (!sporchi_[n - 1]) {
        sporchi_[n - 1] = 1;
        daScrivere_.push_back(n);
    }
    modificato_ = true;
    if (!inModifica_ && durevole_)
        if (ModificaGrafica* m = ModificaGrafica::Aperta()) {
            m->Unisci(shared_from_this());
            inModifica_ = true;
        }
    ++generazione_;
    registro_.push_back(n);
    // The log keeps the latest changes: its older half goes when it is full,
    // so that a reader that follows it closely never has to read everything.
    if (registro_.size() > 100000) {
        const size_t via = registro_.size() / 2;
        registro_.erase(registro_.begin(), registro_.begin() + ptrdiff_t(via));
        registroBase_ += via;
    }
    const char s = Sezione(n);
    if (s == 'L' || s == 'N' || s == 'S')
        nomiValidi_ = false;
}

bool DatabaseGrafico::ModificheDa(uint64_t g, std::vector<uint32_t>& records) const
{
    if (g < registroBase_ || g > generazione_)
        return false;
    records.assign(registro_.begin() + ptrdiff_t(g - registroBase_), registro_.end());
    return true;
}

uint32_t DatabaseGrafico::Cerca(const QString& prefisso) const
{
    return indice_.Cerca(Bytes(prefisso));
}

uint32_t DatabaseGrafico::Successivo(uint32_t n) const
{
    if (!Esiste(n))
        return 0;
    uint32_t successivo = 0;
    if (indice_.SuccessivoRapido(n, successivo))
        return successivo;
    return indice_.Successivo(Chiave(n), n);
}

uint32_t DatabaseGrafico::PrimoVivoDa(uint32_t n) const
{
    for (uint32_t i = std::max<uint32_t>(n, 1); i <= NumeroFisico(); ++i)
        if (!cancellati_[i - 1])
            return i;
    return 0;
}

} // namespace engine
